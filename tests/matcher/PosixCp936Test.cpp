// How this system's code page 936 decoder replaces what it cannot read. Windows' own decoder
// has its own table for the pairs GBK leaves empty, so these rows hold here only.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/CodePages.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

struct InvalidRow {
  const char* name;
  std::string bytes;
  std::u16string text;
};
void PrintTo(const InvalidRow& row, std::ostream* out) {
  *out << row.name;
}

class Cp936Replacement : public testing::TestWithParam<InvalidRow> {};

TEST_P(Cp936Replacement, FollowsTheUnitShape) {
  EXPECT_EQ(platform::DecodeCp936(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Cp936Replacement,
    testing::Values(InvalidRow{"ByteFFIsInvalid", "a\xFF", u"a\uFFFD"},
                    InvalidRow{"LeadAtTheEnd", "a\xD6", u"a\uFFFD"},
                    InvalidRow{"LeadBeforeABlankKeepsTheBlank", "\xD6 x", u"\uFFFD x"},
                    InvalidRow{"LeadBeforeByte7FKeepsIt", "\x81\x7F", u"\uFFFD\u007F"},
                    InvalidRow{"UnmappedPairIsOneReplacement", "\xA2\xE3z", u"\uFFFDz"},
                    InvalidRow{"UnmappedPairWithAsciiTrail", "\xA1\x40z", u"\uFFFDz"},
                    InvalidRow{"ReplacementThenPair", "\xFF\xD6\xD0", u"\uFFFD\u4E2D"}),
    RowName);

}  // namespace

}  // namespace sorvane

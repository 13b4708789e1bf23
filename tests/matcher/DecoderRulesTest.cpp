#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/CodePages.h"
#include "platform/Utf8.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

struct DecodeRow {
  const char* name;
  std::string bytes;
  std::u16string text;
};
void PrintTo(const DecodeRow& row, std::ostream* out) {
  *out << row.name;
}

class Utf8Decoding : public testing::TestWithParam<DecodeRow> {};

TEST_P(Utf8Decoding, GivesTheWindowsText) {
  EXPECT_EQ(platform::DecodeUtf8(GetParam().bytes), GetParam().text);
}

// Each maximal invalid subsequence becomes one U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Rules, Utf8Decoding,
    testing::Values(DecodeRow{"Ascii", "abc", u"abc"},
                    DecodeRow{"Chinese", "\xE4\xB8\xAD", u"\u4E2D"},
                    DecodeRow{"FourBytesGiveASurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    DecodeRow{"TruncatedAtTheEndIsOneReplacement", "a\xE4\xB8", u"a\uFFFD"},
                    DecodeRow{"TruncatedBeforeAsciiKeepsTheAscii",
                              "\xE4\xB8"
                              "A",
                              u"\uFFFDA"},
                    DecodeRow{"LoneContinuationsEachReplaced", "\x80\xBF", u"\uFFFD\uFFFD"},
                    DecodeRow{"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    DecodeRow{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                    DecodeRow{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    DecodeRow{"AboveTheLastCodePoint", "\xF4\x90\x80\x80",
                              u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeRow{"BytesNeverInUtf8", "\xF5\xFF", u"\uFFFD\uFFFD"},
                    DecodeRow{"MixedInvalidSequences",
                              "a\xF1\x80\x80\xE1\x80\xC2"
                              "b\x80"
                              "c\x80\xBF"
                              "d",
                              u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
                    DecodeRow{"ByteOrderMarkIsLeftToTheCaller",
                              "\xEF\xBB\xBF"
                              "A",
                              u"\uFEFFA"}),
    RowName);

class Cp936Decoding : public testing::TestWithParam<DecodeRow> {};

TEST_P(Cp936Decoding, GivesTheWindowsText) {
  EXPECT_EQ(platform::DecodeCp936(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rules, Cp936Decoding,
                         testing::Values(DecodeRow{"Ascii", "abc", u"abc"},
                                         DecodeRow{"Chinese", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
                                         DecodeRow{"TrailByteInAsciiRange", "\x81\x40", u"\u4E02"},
                                         DecodeRow{"EuroSignIsOneByte", "\x80", u"\u20AC"}),
                         RowName);

TEST(Utf8Encoding, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(platform::EncodeUtf8(u"a\u4E2D\U0001F600"), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(platform::EncodeUtf8(std::u16string{u'x', char16_t{0xD800}, u'y'}), "x\xEF\xBF\xBDy");
  EXPECT_EQ(platform::EncodeUtf8(std::u16string{char16_t{0xDC00}}), "\xEF\xBF\xBD");
}

TEST(Cp936Encoding, GivesBytesOrNothing) {
  EXPECT_EQ(platform::EncodeCp936(u"a\u4E2D\u6587"),
            std::optional<std::string>("a\xD6\xD0\xCE\xC4"));
  EXPECT_EQ(platform::EncodeCp936(u"\u20AC"), std::optional<std::string>("\x80"));
  EXPECT_EQ(platform::EncodeCp936(u"\u0E01"), std::nullopt) << "Thai has no 936 form";
  EXPECT_EQ(platform::EncodeCp936(std::u16string{char16_t{0xD83D}}), std::nullopt);
}

}  // namespace

}  // namespace sorvane

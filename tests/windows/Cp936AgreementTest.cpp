// Code page 936 where the system's tables and other systems' decoders part: Windows gives
// user-defined and unassigned pairs (and the byte 0xFF) private-use characters. The decoder
// treats them as having no character, so these cases hold on every system.

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePages.h"

namespace sorvane::test {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

TEST(Cp936Agreement, PrivateUsePairsDecodeToReplacement) {
  const DecodeCase cases[] = {
      {"user-defined area AAA1", "a\xAA\xA1z", u"a\uFFFDz"},
      {"user-defined area F8A1", "\xF8\xA1", u"\uFFFD"},
      {"unassigned A140", "\xA1\x40", u"\uFFFD"},
      {"unassigned A2A0", "\xA2\xA0", u"\uFFFD"},
      {"byte FF",
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {"euro sign 80", "\x80", u"\u20AC"},
      {"assigned neighbours stay", "\xA1\xA1\xD6\xD0\xFE\x4F", u"\u3000\u4E2D\uFA29"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(platform::DecodeCp936(row.bytes), row.text);
  }
}

TEST(Cp936Agreement, PrivateUseCharactersHaveNoForm) {
  EXPECT_EQ(platform::EncodeCp936(u"\uE000"), std::nullopt);
  EXPECT_EQ(platform::EncodeCp936(u"中\uF8F5"), std::nullopt);
  EXPECT_EQ(platform::EncodeCp936(u"中\u20AC"), std::optional<std::string>("\xD6\xD0\x80"));
}

}  // namespace
}  // namespace sorvane::test

#include <gtest/gtest.h>

#include <string>

#include "MatcherFiles.h"
#include "search/TextMatcher.h"
#include "tests/common/RowName.h"

namespace {

struct EdgeRow {
  const char* name;
  std::string bytes;
  std::u16string text;
  bool matches;
  friend void PrintTo(const EdgeRow& row, std::ostream* out) { *out << row.name; }
};

class MatcherEdgeCase : public testing::TestWithParam<EdgeRow> {};

TEST_P(MatcherEdgeCase, AnswersAsFullDecodingDoes) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  for (std::size_t chunk : {std::size_t{4}, TextMatcher::kDefaultChunkSize}) {
    EXPECT_EQ(TextMatcher(GetParam().text, chunk).FileContainsText(file, KeepGoing),
              GetParam().matches)
        << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MatcherEdgeCase,
    testing::Values(
        EdgeRow{"Utf8ChineseWithoutMark", "ab\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587", true},
        EdgeRow{"Gb2312Chinese", "ab\xD6\xD0\xCE\xC4", u"\u4E2D\u6587", true},
        EdgeRow{"Utf16leWithMark", "\xFF\xFE\x2D\x4E\x87\x65", u"\u4E2D\u6587", true},
        EdgeRow{"Utf16leAtOddOffsetDoesNotMatch", std::string("xa\0b\0", 5), u"ab", false},
        EdgeRow{"Utf16beDoesNotMatch", std::string("\x4E\x2D\x65\x87", 4), u"\u4E2D\u6587", false},
        EdgeRow{"OtherLetterCaseDoesNotMatch", "Hello World", u"hello", false},
        EdgeRow{"EmptyFileNeverMatches", "", u" ", false},
        EdgeRow{"SingleBlank", "a b", u" ", true},
        EdgeRow{"EmptyTextIsInAnyFileWithText", "x", u"", true},
        EdgeRow{"EmptyTextIsNotInAnEmptyFile", "", u"", false},
        EdgeRow{"AsciiReadPairwiseAsUtf16", "\x2D\x4E", u"\u4E2D", true},
        EdgeRow{"Utf16MarkIsNotText", std::string("\xFF\xFE\x41\x00", 4), u"\uFEFFA", false},
        EdgeRow{"Utf8MarkIsNotText",
                "\xEF\xBB\xBF"
                "a",
                u"\uFEFFa", false},
        EdgeRow{"Utf8MarkIsNotTextWhenDecodingFully", "\xEF\xBB\xBF\xFF", u"\uFEFF\uFFFD", false},
        EdgeRow{"OddTrailingByteIsDropped", std::string("A\0B", 3), u"AB", false},
        EdgeRow{"LoneSurrogateInUtf16", std::string("\x3D\xD8\x41\x00", 4),
                std::u16string{char16_t{0xD83D}, u'A'}, true},
        EdgeRow{"HalfOfAUtf8SurrogatePair", "\xF0\x9F\x98\x80", std::u16string{char16_t{0xDE00}},
                true},
        EdgeRow{"Cp936LeadBeforeTheTextShiftsIt", "\xB0\xD6\xD0\xCE\xC4", u"\u4E2D\u6587", false},
        EdgeRow{"Cp936EuroByte",
                "price \x80"
                "5",
                u"\u20AC5", true},
        EdgeRow{"InvalidUtf8IsReplacement", "a\xC0z", u"a\uFFFDz", true},
        EdgeRow{"EncodedReplacementCharacter", "a\xEF\xBF\xBDz", u"a\uFFFDz", true}),
    RowName);

TEST(MatcherFailures, MissingFileOrFolderDoesNotMatch) {
  TempFolder files;
  const TextMatcher matcher(u"a");
  EXPECT_FALSE(matcher.FileContainsText(files.Root() / "missing.txt", KeepGoing));
  EXPECT_FALSE(matcher.FileContainsText(files.Root(), KeepGoing));
}

TEST(MatcherChunks, TextAcrossManyChunksOfALargeFile) {
  TempFolder files;
  std::string bytes(3 * 1024 * 1024, 'x');
  bytes.replace(TextMatcher::kDefaultChunkSize - 2, 4, "\xD6\xD0\xCE\xC4");
  const auto file = files.Write("large.txt", bytes);
  int asks = 0;
  const auto counting = [&] { return ++asks, true; };
  EXPECT_TRUE(TextMatcher(u"\u4E2D\u6587").FileContainsText(file, counting));
  EXPECT_EQ(asks, 3) << "asked between chunks while the rest of the file is read";
  EXPECT_FALSE(TextMatcher(u"\u4E2Dx").FileContainsText(file, KeepGoing));
}

TEST(MatcherChunks, StopBetweenChunksAbandonsTheFile) {
  TempFolder files;
  const auto file = files.Write("large.txt", std::string(100, 'x') + "needle");
  int asks = 0;
  const auto stop = [&] { return ++asks, false; };
  EXPECT_FALSE(TextMatcher(u"needle", 16).FileContainsText(file, stop));
  EXPECT_EQ(asks, 1);
}

TEST(MatcherChunks, StopAfterTheHitStillAbandonsTheFile) {
  TempFolder files;
  const auto file = files.Write("large.txt", "needle" + std::string(100, 'x'));
  EXPECT_FALSE(TextMatcher(u"needle", 16).FileContainsText(file, [] { return false; }));
}

}  // namespace

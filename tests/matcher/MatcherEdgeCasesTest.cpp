#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MatcherFiles.h"
#include "search/TextMatcher.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

struct EdgeRow {
  const char* name;
  std::string bytes;
  std::u16string text;
  std::optional<Decoding> decoding;  // the first decoding holding the text, if any
  friend void PrintTo(const EdgeRow& row, std::ostream* out) { *out << row.name; }
};

class MatcherEdgeCase : public testing::TestWithParam<EdgeRow> {};

std::optional<Decoding> DecodingOf(const std::optional<FileMatch>& match) {
  return match ? std::optional(match->decoding) : std::nullopt;
}

TEST_P(MatcherEdgeCase, AnswersAsFullDecodingDoes) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  for (std::size_t chunk : {std::size_t{4}, TextMatcher::kDefaultChunkSize}) {
    EXPECT_EQ(DecodingOf(TextMatcher(GetParam().text, chunk).FileContainsText(file, KeepGoing)),
              GetParam().decoding)
        << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MatcherEdgeCase,
    testing::Values(
        EdgeRow{"Utf8ChineseWithoutMark", "ab\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587",
                Decoding::Utf8},
        EdgeRow{"Gb2312Chinese", "ab\xD6\xD0\xCE\xC4", u"\u4E2D\u6587", Decoding::Cp936},
        EdgeRow{"Utf16leWithMark", "\xFF\xFE\x2D\x4E\x87\x65", u"\u4E2D\u6587", Decoding::Utf16le},
        EdgeRow{"Utf16leAtOddOffsetDoesNotMatch", std::string("xa\0b\0", 5), u"ab", std::nullopt},
        EdgeRow{"Utf16beDoesNotMatch", std::string("\x4E\x2D\x65\x87", 4), u"\u4E2D\u6587",
                std::nullopt},
        EdgeRow{"OtherLetterCaseDoesNotMatch", "Hello World", u"hello", std::nullopt},
        EdgeRow{"EmptyFileNeverMatches", "", u" ", std::nullopt},
        EdgeRow{"SingleBlank", "a b", u" ", Decoding::Utf8},
        EdgeRow{"EmptyTextIsInAnyFileWithText", "x", u"", Decoding::Utf8},
        EdgeRow{"EmptyTextIsNotInAnEmptyFile", "", u"", std::nullopt},
        EdgeRow{"AsciiReadPairwiseAsUtf16", "\x2D\x4E", u"\u4E2D", Decoding::Utf16le},
        EdgeRow{"Utf16MarkIsNotText", std::string("\xFF\xFE\x41\x00", 4), u"\uFEFFA", std::nullopt},
        EdgeRow{"Utf8MarkIsNotText",
                "\xEF\xBB\xBF"
                "a",
                u"\uFEFFa", std::nullopt},
        EdgeRow{"Utf8MarkIsNotTextWhenDecodingFully", "\xEF\xBB\xBF\xFF", u"\uFEFF\uFFFD",
                std::nullopt},
        EdgeRow{"OddTrailingByteIsDropped", std::string("A\0B", 3), u"AB", std::nullopt},
        EdgeRow{"LoneSurrogateInUtf16", std::string("\x3D\xD8\x41\x00", 4),
                std::u16string{char16_t{0xD83D}, u'A'}, Decoding::Utf16le},
        EdgeRow{"HalfOfAUtf8SurrogatePair", "\xF0\x9F\x98\x80", std::u16string{char16_t{0xDE00}},
                Decoding::Utf8},
        EdgeRow{"Cp936LeadBeforeTheTextShiftsIt", "\xB0\xD6\xD0\xCE\xC4", u"\u4E2D\u6587",
                std::nullopt},
        // A lead byte that no trail byte follows is a unit of its own, so the text after it is
        // read from its first byte.
        EdgeRow{"Cp936BlankAfterALoneLeadByte", "\x81 \xD6\xD0", u" \u4E2D", Decoding::Cp936},
        EdgeRow{"Cp936DigitAfterALoneLeadByte",
                "\xB0\xB0\xB0"
                "1\xBA\xC5",
                u"1\u53F7", Decoding::Cp936},
        EdgeRow{"Cp936LineFeedHasItsOwnForm", "\xD6\xD0\n", u"\u4E2D\n", Decoding::Cp936},
        EdgeRow{"Cp936EuroByte",
                "price \x80"
                "5",
                u"\u20AC5", Decoding::Cp936},
        EdgeRow{"InvalidUtf8IsReplacement", "a\xC0z", u"a\uFFFDz", Decoding::Utf8},
        EdgeRow{"EncodedReplacementCharacter", "a\xEF\xBF\xBDz", u"a\uFFFDz", Decoding::Utf8}),
    RowName);

// A file holding the text in several decodings reports the first tried, wherever the others
// sit in the file: the worse one always comes first here, chunks apart. Each UTF-16LE hit is
// followed by a UTF-16LE line feed, so it is no doubtful match.
class MatcherDecodingOrder : public testing::TestWithParam<EdgeRow> {};

TEST_P(MatcherDecodingOrder, ReportsTheFirstDecodingTried) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  for (std::size_t chunk : {std::size_t{4}, std::size_t{16}, TextMatcher::kDefaultChunkSize}) {
    EXPECT_EQ(DecodingOf(TextMatcher(GetParam().text, chunk).FileContainsText(file, KeepGoing)),
              GetParam().decoding)
        << "chunk " << chunk;
  }
}

const std::string kPadding(20, 'x');  // even, so UTF-16LE units keep their parity
const std::string kLineFeed("\n\0", 2);

INSTANTIATE_TEST_SUITE_P(
    Files, MatcherDecodingOrder,
    testing::Values(EdgeRow{"Utf16leAfterUtf8", "\xE4\xB8\xAD" + kPadding + "x\x2D\x4E" + kLineFeed,
                            u"\u4E2D", Decoding::Utf16le},
                    EdgeRow{"Utf16leAfterCp936", "\xD6\xD0" + kPadding + "\x2D\x4E" + kLineFeed,
                            u"\u4E2D", Decoding::Utf16le},
                    EdgeRow{"Utf8AfterCp936", "\xD6\xD0" + kPadding + "\xE4\xB8\xAD", u"\u4E2D",
                            Decoding::Utf8},
                    EdgeRow{"Utf16leAfterAllThree",
                            "\xD6\xD0\xE4\xB8\xAD" + kPadding + "x\x2D\x4E" + kLineFeed, u"\u4E2D",
                            Decoding::Utf16le},
                    EdgeRow{"Utf16leAfterDecodedUtf8",
                            "a\xC0z" + kPadding + std::string("xa\0\xFD\xFFz\0", 7), u"a\uFFFDz",
                            Decoding::Utf16le},
                    EdgeRow{"AsciiInUtf8AndCp936IsUtf8", "the needle", u"needle", Decoding::Utf8}),
    RowName);

TEST(MatcherFailures, MissingFileOrFolderDoesNotMatch) {
  TempFolder files;
  const TextMatcher matcher(u"a");
  EXPECT_FALSE(matcher.FileContainsText(files.Root() / "missing.txt", KeepGoing));
  EXPECT_FALSE(matcher.FileContainsText(files.Root(), KeepGoing));
}

TEST(MatcherChunks, TextAcrossManyChunksOfALargeFile) {
  TempFolder files;
  std::string bytes(3 * TextMatcher::kDefaultChunkSize, 'x');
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

}  // namespace sorvane

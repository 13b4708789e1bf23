#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MatcherFiles.h"
#include "search/DoubtfulMatch.h"
#include "search/TextMatcher.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

struct RuleRow {
  const char* name;
  DecodingHits hits;
  std::optional<FileMatch> reported;
  friend void PrintTo(const RuleRow& row, std::ostream* out) { *out << row.name; }
};

class DoubtfulRule : public testing::TestWithParam<RuleRow> {};

TEST_P(DoubtfulRule, ReportsAsTheRuleSays) {
  EXPECT_EQ(ReportedMatch(GetParam().hits), GetParam().reported);
}

constexpr FileMatch kUtf16le{Decoding::Utf16le, false};
constexpr FileMatch kDoubtful{Decoding::Utf16le, true};
constexpr FileMatch kUtf8{Decoding::Utf8, false};
constexpr FileMatch kCp936{Decoding::Cp936, false};

INSTANTIATE_TEST_SUITE_P(
    Hits, DoubtfulRule,
    testing::Values(
        RuleRow{"NothingFound", {false, std::nullopt, false, false}, std::nullopt},
        RuleRow{
            "Utf16leWithoutMarkOrZeroIsDoubtful", {true, std::nullopt, false, false}, kDoubtful},
        RuleRow{"MarkMakesUtf16leSure", {true, std::nullopt, true, false}, kUtf16le},
        RuleRow{"OddZeroMakesUtf16leSure", {true, std::nullopt, false, true}, kUtf16le},
        RuleRow{"DoubtfulGivesWayToUtf8", {true, Decoding::Utf8, false, false}, kUtf8},
        RuleRow{"DoubtfulGivesWayToGb2312", {true, Decoding::Cp936, false, false}, kCp936},
        RuleRow{"SureUtf16leKeepsItsPlace", {true, Decoding::Utf8, false, true}, kUtf16le},
        RuleRow{"Utf8AloneIsNeverDoubtful", {false, Decoding::Utf8, false, false}, kUtf8},
        RuleRow{"Gb2312AloneIsNeverDoubtful", {false, Decoding::Cp936, false, false}, kCp936}),
    RowName);

struct FileRow {
  const char* name;
  std::string bytes;
  std::u16string text;
  std::optional<FileMatch> reported;
  friend void PrintTo(const FileRow& row, std::ostream* out) { *out << row.name; }
};

class DoubtfulFile : public testing::TestWithParam<FileRow> {};

// Every chunk size, so that the hit, the zero byte and the other decoding's text fall in one
// window or in different ones, before or after the hit.
TEST_P(DoubtfulFile, MatcherFindsTheFactsAcrossChunks) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  for (std::size_t chunk : {std::size_t{4}, std::size_t{5}, std::size_t{64}, std::size_t{4096},
                            TextMatcher::kDefaultChunkSize}) {
    EXPECT_EQ(TextMatcher(GetParam().text, chunk).FileContainsText(file, KeepGoing),
              GetParam().reported)
        << "chunk " << chunk;
  }
}

// U+662F read as UTF-16LE is the ASCII pair "/f"; U+4E2D is "-N".
const std::string kAscii(5000, 'a');  // even, so what follows keeps its parity
const std::string kUtf16leLineFeed("\n\0", 2);

INSTANTIATE_TEST_SUITE_P(
    Files, DoubtfulFile,
    testing::Values(
        FileRow{"SlashFInJavaScriptIsDoubtful", "a = b /f;\n", u"\u662F", kDoubtful},
        FileRow{"HitFarIntoALongAsciiFile", kAscii + "/f" + kAscii, u"\u662F", kDoubtful},
        FileRow{"RealUtf16leWithMark", "\xFF\xFE\x2F\x66", u"\u662F", kUtf16le},
        FileRow{"RealUtf16leWithoutMark", std::string("\x2F\x66\n\0", 4), u"\u662F", kUtf16le},
        FileRow{"ZeroByteLongBeforeTheHit", kUtf16leLineFeed + kAscii + "/f", u"\u662F", kUtf16le},
        FileRow{"ZeroByteLongAfterTheHit", "/f" + kAscii + kUtf16leLineFeed, u"\u662F", kUtf16le},
        FileRow{"ZeroByteAtAnEvenOffsetOnly", std::string("\0a/f", 4), u"\u662F", kDoubtful},
        FileRow{"TextWithALatinLetterIsSureByItsHit", std::string("a\0/f", 4), u"a\u662F",
                kUtf16le},
        FileRow{"Utf8TextLaterInTheFile", "/f" + kAscii + "\xE6\x98\xAF", u"\u662F", kUtf8},
        FileRow{"Utf8TextEarlierInTheFile", "\xE6\x98\xAF" + kAscii + "x/f", u"\u662F", kUtf8},
        FileRow{"Gb2312TextLaterInTheFile", "-N" + kAscii + "\xD6\xD0", u"\u4E2D", kCp936},
        FileRow{"ZeroAfterUtf8KeepsUtf16le",
                "/f\xE6\x98\xAF" + std::string("x") + kAscii + kUtf16leLineFeed, u"\u662F",
                kUtf16le}),
    RowName);

}  // namespace

}  // namespace sorvane

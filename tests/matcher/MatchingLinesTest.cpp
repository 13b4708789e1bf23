// The lines window's reading: every line holding the text, in the decoding that matched.
#include "search/MatchingLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatcherFiles.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

struct Shown {
  std::int64_t lineNumber;
  std::u16string text;
  std::vector<std::size_t> matchStarts;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend void PrintTo(const Shown& s, std::ostream* out) {
    *out << s.lineNumber << ": " << testing::PrintToString(s.text) << " at "
         << testing::PrintToString(s.matchStarts);
  }
};

std::vector<Shown> AsShown(const std::vector<MatchingLine>& lines) {
  std::vector<Shown> shown;
  for (const MatchingLine& line : lines)
    shown.push_back({line.lineNumber, line.text, line.matchStarts});
  return shown;
}

struct Read {
  std::vector<MatchingLine> lines;
  MatchingLinesTotal total;
};

Read ReadAll(const std::filesystem::path& file, Decoding decoding, std::u16string_view text) {
  Read read;
  read.total = ReadMatchingLines(
      file, decoding, text,
      [&](std::vector<MatchingLine> lines) {
        read.lines.insert(read.lines.end(), lines.begin(), lines.end());
      },
      [] { return true; });
  return read;
}

struct LinesRow {
  const char* name;
  Decoding decoding;
  std::string bytes;
  std::vector<Shown> lines;  // for the text 中文
  friend void PrintTo(const LinesRow& row, std::ostream* out) { *out << row.name; }
};

class MatchingLinesInEachDecoding : public testing::TestWithParam<LinesRow> {};

TEST_P(MatchingLinesInEachDecoding, ListsEveryLineHoldingTheText) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  const Read read = ReadAll(file, GetParam().decoding, u"\u4E2D\u6587");
  EXPECT_EQ(read.total.end, LinesEnd::Read);
  EXPECT_EQ(read.total.moreLines, 0);
  EXPECT_EQ(AsShown(read.lines), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MatchingLinesInEachDecoding,
    testing::Values(
        LinesRow{"Utf8WithCrLf",
                 Decoding::Utf8,
                 "a\r\n\xE4\xB8\xAD\xE6\x96\x87\r\nb\r\nx\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6"
                 "\x96\x87\r\n",
                 {{2, u"\u4E2D\u6587", {0}}, {4, u"x\u4E2D\u6587\u4E2D\u6587", {1, 3}}}},
        LinesRow{"Gb2312LastLineWithoutLineFeed",
                 Decoding::Cp936,
                 "\xD6\xD0\n\tok \xD6\xD0\xCE\xC4",
                 {{2, u" ok \u4E2D\u6587", {4}}}},
        LinesRow{"Utf16leWithMark",
                 Decoding::Utf16le,
                 std::string("\xFF\xFE"
                             "a\0\n\0\x2D\x4E\x87\x65\n\0",
                             12),
                 {{2, u"\u4E2D\u6587", {0}}}},
        LinesRow{"NoLineHoldsTheText", Decoding::Utf8, "\xE4\xB8\xAD\n\xE6\x96\x87\n", {}},
        LinesRow{"EmptyFile", Decoding::Utf8, "", {}}),
    RowName);

TEST(MatchingLines, LongLineIsCutAroundItsFirstMatch) {
  TempFolder files;
  const std::string line = std::string(300000, 'a') + "needle" + std::string(300000, 'b');
  const auto file = files.Write("long.txt", "first needle\n" + line + "\nlast\n");
  const Read read = ReadAll(file, Decoding::Utf8, u"needle");
  ASSERT_EQ(read.lines.size(), 2u);
  const MatchingLine& cut = read.lines[1];
  EXPECT_EQ(cut.lineNumber, 2);
  ASSERT_EQ(cut.matchStarts.size(), 1u);
  EXPECT_EQ(cut.text.substr(cut.matchStarts[0], 6), u"needle");
  EXPECT_EQ(cut.text.front(), kEllipsis);
  EXPECT_EQ(cut.text.back(), kEllipsis);
  EXPECT_LE(cut.text.size(), kShownLineLength + 2);
  EXPECT_GT(cut.matchStarts[0], 50u) << "context before the match";
}

TEST(MatchingLines, MatchAfterALongStartOfLineIsFound) {
  TempFolder files;
  const auto file = files.Write("long.txt", std::string(1 << 20, 'a') + "needle");
  const Read read = ReadAll(file, Decoding::Utf8, u"needle");
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].text.front(), kEllipsis);
  EXPECT_TRUE(read.lines[0].text.ends_with(u"aneedle"));
}

TEST(MatchingLines, KeepsTheFirstTenThousandAndCountsTheRest) {
  TempFolder files;
  std::string bytes;
  for (std::size_t i = 0; i < kMaxShownLines + 25; ++i)
    bytes += "x needle\n-\n";
  const auto file = files.Write("many.txt", bytes);
  const Read read = ReadAll(file, Decoding::Utf8, u"needle");
  ASSERT_EQ(read.lines.size(), kMaxShownLines);
  EXPECT_EQ(read.lines.back().lineNumber, 2 * static_cast<std::int64_t>(kMaxShownLines) - 1);
  EXPECT_EQ(read.total.moreLines, 25);
}

// Pieces of every small size, so the text and the line feeds straddle them.
TEST(MatchingLines, PiecesGiveTheSameLinesAsTheWholeText) {
  const std::u16string text = u"one ab\r\nab ab\nno\nxa\nb ab";
  MatchingLinesCollector whole(u"ab");
  whole.Feed(text);
  whole.Finish();
  const std::vector<Shown> expected = AsShown(whole.TakeLines());
  ASSERT_EQ(expected.size(), 3u);
  for (std::size_t size = 1; size <= 7; ++size) {
    MatchingLinesCollector pieces(u"ab");
    for (std::size_t at = 0; at < text.size(); at += size)
      pieces.Feed(std::u16string_view(text).substr(at, size));
    pieces.Finish();
    EXPECT_EQ(AsShown(pieces.TakeLines()), expected) << "pieces of " << size;
  }
}

TEST(MatchingLines, MissingFileIsUnreadable) {
  TempFolder files;
  EXPECT_EQ(ReadAll(files.Root() / "gone.txt", Decoding::Utf8, u"x").total.end,
            LinesEnd::Unreadable);
}

TEST(MatchingLines, StopEndsTheReading) {
  TempFolder files;
  const auto file = files.Write("file.txt", std::string(1 << 20, 'a'));
  const MatchingLinesTotal total = ReadMatchingLines(
      file, Decoding::Utf8, u"a", [](std::vector<MatchingLine>) {}, [] { return false; });
  EXPECT_EQ(total.end, LinesEnd::Stopped);
}

}  // namespace

}  // namespace sorvane

// Finding again the line a listed file holds the text on, for the result's tip.
#include "search/MatchLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "MatcherFiles.h"
#include "ReferenceMatcher.h"
#include "search/DecodedStream.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

constexpr char16_t kEllipsis = u'\u2026';

struct LineRow {
  const char* name;
  Decoding decoding;
  std::string bytes;
  std::int64_t lineNumber;
  std::u16string excerpt;
  friend void PrintTo(const LineRow& row, std::ostream* out) { *out << row.name; }
};

class MatchLineInEachDecoding : public testing::TestWithParam<LineRow> {};

TEST_P(MatchLineInEachDecoding, FindsTheFirstLineHoldingTheText) {
  TempFolder files;
  const auto file = files.Write("file.txt", GetParam().bytes);
  const std::optional<MatchLine> line = FindMatchLine(file, GetParam().decoding, u"\u4E2D\u6587");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->lineNumber, GetParam().lineNumber);
  EXPECT_EQ(line->excerpt, GetParam().excerpt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MatchLineInEachDecoding,
    testing::Values(LineRow{"Utf16leWithMarkAndCrLf", Decoding::Utf16le,
                            std::string("\xFF\xFE"
                                        "a\0\r\0\n\0b\0\x2D\x4E\x87\x65\r\0\n\0\x2D\x4E\x87\x65\0",
                                        20),
                            2, u"b\u4E2D\u6587"},
                    LineRow{"Utf8ThirdLine", Decoding::Utf8,
                            "one\ntwo\n\tsay \xE4\xB8\xAD\xE6\x96\x87!\n\xE4\xB8\xAD\xE6\x96\x87\n",
                            3, u" say \u4E2D\u6587!"},
                    LineRow{"Gb2312SecondLine", Decoding::Cp936,
                            "x\r\n\xB0\xA1\xD6\xD0\xCE\xC4\r\n", 2, u"\u554A\u4E2D\u6587"},
                    LineRow{"Cp936LeadBeforeTheLineFeedEndsAtIt", Decoding::Cp936,
                            "\xD6\n\xD6\xD0\xCE\xC4", 2, u"\u4E2D\u6587"}),
    RowName);

TEST(MatchLine, LongLineIsCutAroundTheMatch) {
  const std::u16string line = std::u16string(500, u'a') + u"needle" + std::u16string(500, u'b');
  MatchLineSearch search(u"needle");
  search.Feed(line + u"\nnext");
  const std::optional<MatchLine> found = search.Finish();
  ASSERT_TRUE(found);
  const std::u16string expected =
      kEllipsis + std::u16string(57, u'a') + u"needle" + std::u16string(57, u'b') + kEllipsis;
  EXPECT_EQ(found->excerpt, expected);
}

TEST(MatchLine, MatchNearTheLineStartTakesMoreAfterIt) {
  MatchLineSearch search(u"needle");
  search.Feed(u"ab needle" + std::u16string(300, u'c'));
  const std::optional<MatchLine> found = search.Finish();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->excerpt, u"ab needle" + std::u16string(111, u'c') + kEllipsis);
}

TEST(MatchLine, MatchFarIntoAVeryLongLineIsFound) {
  TempFolder files;
  const std::string bytes =
      "first\n" + std::string(300000, 'x') + "needle" + std::string(10, 'y') + "\nlast needle";
  const auto file = files.Write("long.txt", bytes);
  const std::optional<MatchLine> found = FindMatchLine(file, Decoding::Utf8, u"needle");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->lineNumber, 2);
  EXPECT_EQ(found->excerpt,
            kEllipsis + std::u16string(104, u'x') + u"needle" + std::u16string(10, u'y'));
}

TEST(MatchLine, PiecesOfAnySizeGiveTheSameLine) {
  const std::u16string text = u"\u00E9t\u00E9 \U0001F600 x";
  const std::u16string decoded =
      u"l1\nl2 " + std::u16string(200, u'-') + text + u" end\nl3 " + text;
  MatchLineSearch whole(text);
  whole.Feed(decoded);
  const std::optional<MatchLine> expected = whole.Finish();
  ASSERT_TRUE(expected);
  EXPECT_EQ(expected->lineNumber, 2);
  for (std::size_t piece : {1, 2, 3, 7, 64}) {
    MatchLineSearch search(text);
    for (std::size_t at = 0; at < decoded.size(); at += piece)
      search.Feed(std::u16string_view(decoded).substr(at, piece));
    const std::optional<MatchLine> found = search.Finish();
    ASSERT_TRUE(found) << "pieces of " << piece;
    EXPECT_EQ(found->lineNumber, expected->lineNumber) << "pieces of " << piece;
    EXPECT_EQ(found->excerpt, expected->excerpt) << "pieces of " << piece;
  }
}

TEST(MatchLine, FileThatNoLongerHoldsTheTextOrIsGoneHasNoLine) {
  TempFolder files;
  const auto file = files.Write("changed.txt", "the needle");
  ASSERT_TRUE(FindMatchLine(file, Decoding::Utf8, u"needle"));
  WriteBytes(file, "the hay");
  EXPECT_FALSE(FindMatchLine(file, Decoding::Utf8, u"needle"));
  EXPECT_FALSE(FindMatchLine(files.Root() / "gone.txt", Decoding::Utf8, u"needle"));
  EXPECT_FALSE(FindMatchLine(file, Decoding::Utf8, u""));
  EXPECT_FALSE(FindMatchLine(file, Decoding::Utf8, u"the\nhay")) << "no one line holds it";
}

// The stream must end with the text the whole-file decoders give, however the bytes arrive.
TEST(DecodedStream, PiecesDecodeAsTheWholeFile) {
  std::mt19937 random(20260107);
  const std::string alphabet("\xFF\xFE\xEF\xBB\xBF\xE4\xB8\xAD\xD6\xD0\x80\x0A\x41\xF0\x9F\x98",
                             16);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(std::uniform_int_distribution(0, 12)(random), ' ');
    for (char& b : bytes)
      b = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    const std::pair<Decoding, std::u16string> wholes[] = {
        {Decoding::Utf16le, reference::DecodeUtf16le(bytes)},
        {Decoding::Utf8, reference::DecodeUtf8File(bytes)},
        {Decoding::Cp936, platform::DecodeCp936(bytes)}};
    for (const auto& [decoding, whole] : wholes) {
      for (std::size_t piece : {1, 2, 3, 5}) {
        DecodedStream stream(decoding);
        std::u16string text;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
          text += stream.Feed(std::string_view(bytes).substr(at, piece), false);
        text += stream.Feed({}, true);
        ASSERT_EQ(text, whole) << Hex(bytes) << ", pieces of " << piece << ", decoding "
                               << static_cast<int>(decoding);
      }
    }
  }
}

}  // namespace

}  // namespace sorvane

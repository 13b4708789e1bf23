// The fast matcher against the whole-file reference on generated files built to trip it up:
// byte-order marks, UTF-16 text at odd offsets and in big-endian order, 936 lead bytes and
// invalid UTF-8 right before and after the text, and texts cut by chunk boundaries.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "MatcherFiles.h"
#include "ReferenceMatcher.h"
#include "platform/CodePages.h"
#include "platform/Utf8.h"
#include "search/TextMatcher.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Builds files from pieces chosen at random: forms of the text, pieces of them, and the
// bytes that sit badly next to them.
class FileMaker {
 public:
  FileMaker(std::u16string_view text, unsigned seed) : random_(seed) {
    forms_ = {Utf16Bytes(text, false), Utf16Bytes(text, true), platform::EncodeUtf8(text)};
    if (auto cp936 = platform::EncodeCp936(text))
      forms_.push_back(*cp936);
    // Bytes that the text's own decodings are made of, so near misses are common.
    for (const std::string& form : forms_)
      alphabet_ += form;
  }

  std::string Make() {
    std::string bytes = Pick({"", "", "\xFF\xFE", "\xEF\xBB\xBF"});
    const int pieces = Between(0, 8);
    for (int i = 0; i < pieces; ++i)
      bytes += Piece();
    return bytes;
  }

 private:
  std::string Piece() {
    switch (Between(0, 9)) {
      case 0:
      case 1:
        return forms_[Between(0, static_cast<int>(forms_.size()) - 1)];
      case 2: {  // the start of a form
        const std::string& form = forms_[Between(0, static_cast<int>(forms_.size()) - 1)];
        return form.substr(0, Between(0, static_cast<int>(form.size())));
      }
      case 3:
        return std::string(Between(1, 3), static_cast<char>(Between(0x81, 0xFE)));
      case 4:
        return std::string(1, static_cast<char>(Between(0x80, 0xFF)));
      case 5:
        return Pick({"\xEF\xBF\xBD", "\xE4\xB8", "\xF0\x9F", "\xED\xA0\x80", "\x80"});
      case 6:
        return Pick({"\xD6\xD0", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\x2D\x4E", "\x3D\xD8",
                     std::string_view("\0", 1)});
      case 7:
        return std::string(1, alphabet_[Between(0, static_cast<int>(alphabet_.size()) - 1)]);
      case 8:
        return std::string(Between(1, 3), static_cast<char>(Between(0x20, 0x7E)));
      default:
        return std::string(Between(0, 40), 'x');
    }
  }

  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  std::string Pick(std::initializer_list<std::string_view> choices) {
    return std::string(choices.begin()[Between(0, static_cast<int>(choices.size()) - 1)]);
  }

  std::mt19937 random_;
  std::vector<std::string> forms_;
  std::string alphabet_;
};

struct TextRow {
  const char* name;
  std::u16string text;
  friend void PrintTo(const TextRow& row, std::ostream* out) { *out << row.name; }
};

class MatcherAgreement : public testing::TestWithParam<TextRow> {};

// Agreement covers the decoding reported too, and whether the match is doubtful.
TEST_P(MatcherAgreement, FastMatcherAgreesWithFullDecoding) {
  const std::u16string& text = GetParam().text;
  // Chunks from the smallest allowed up, so that texts and 936 pairs straddle boundaries.
  std::vector<TextMatcher> matchers;
  for (std::size_t chunk : {1, 4, 5, 7, 16, 64})
    matchers.emplace_back(text, chunk);
  matchers.emplace_back(text);
  TempFolder files;
  FileMaker maker(text, 20261222);
  int matches = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string bytes = maker.Make();
    const auto file = files.Write("case", bytes);
    const std::optional<FileMatch> expected = reference::Match(bytes, text);
    matches += expected.has_value();
    for (std::size_t m = 0; m < matchers.size(); ++m) {
      ASSERT_EQ(matchers[m].FileContainsText(file, KeepGoing), expected)
          << "case " << i << ", matcher " << m << ", bytes " << Hex(bytes);
    }
  }
  // Both answers must be common, or the cases test little.
  EXPECT_GT(matches, 75);
  EXPECT_LT(matches, 1425);
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedFiles, MatcherAgreement,
    testing::Values(TextRow{"Ascii", u"abc"}, TextRow{"SingleBlank", u" "},
                    TextRow{"Chinese", u"\u4E2D\u6587"}, TextRow{"ChineseAndAscii", u"a\u4E2Db"},
                    TextRow{"EuroSign", u"\u20AC1"}, TextRow{"Replacement", u"\uFFFD"},
                    TextRow{"ReplacementInsideAscii", u"a\uFFFDb"},
                    TextRow{"LoneHighSurrogate", std::u16string{char16_t{0xD83D}}},
                    TextRow{"SurrogatePair", u"\U0001F600"}, TextRow{"NoCp936Form", u"\u0E01a"},
                    TextRow{"ByteOrderMarkCharacter", u"\uFEFFx"},
                    TextRow{"NulCharacter", std::u16string(1, u'\0')},
                    // 936 forms that start below 0x40, a byte no lead byte takes as its trail.
                    TextRow{"BlankThenChinese", u" \u4E2D"},
                    TextRow{"DigitThenChinese", u"1\u53F7"},
                    TextRow{"TagAroundChinese", u"<\u6807\u9898>"}),
    RowName);

}  // namespace

}  // namespace sorvane

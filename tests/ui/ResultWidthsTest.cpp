#include "ui/qt/ResultWidths.h"

#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include "tests/common/RowName.h"

namespace {

struct TextRow {
  const char* name;
  std::u16string text;
};

// Texts whose drawing differs from their characters' own advances, one way or the other.
const TextRow kTexts[] = {
    {"KernedPairs", u"/tmp/AVAVAVAV/WAWA To Ty Yo.txt"},
    {"PairsKernedApart", u"/tmp/-J-J-J-J-J-J-J-J.txt"},
    {"Ligatures", u"/srv/office/affiliate-fluff.txt"},
    {"Chinese", u"/home/用户/网站/模板/首页.txt"},
    {"KanaAndCyrillicAndGreek", u"/data/カタカナ/ひらがな/Русский/Ελληνικά.txt"},
    {"CombiningMarks", u"/data/e\u0301e\u0301e\u0301\u0300\u0300\u0300.txt"},
    {"Devanagari", u"/data/\u0928\u092E\u0938\u094D\u0924\u0947/\u0915\u094D\u0937.txt"},
    {"Arabic",
     u"/data/\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645.txt"},
    {"Emoji", u"/data/\U0001F600\U0001F600\U0001F600.txt"},
    {"Tabs", u"/data/a\tb\tc\td.txt"},
    {"LoneSurrogate", u"/data/\xD800x.txt"},
};

class ResultWidthsTest : public testing::TestWithParam<TextRow> {};

TEST_P(ResultWidthsTest, EstimateIsNeverNarrowerThanTheDrawnText) {
  ResultWidths widths{QApplication::font()};
  const std::u16string& text = GetParam().text;
  EXPECT_GE(widths.estimate(text), widths.exact(text));
  // A second time, from the advances kept the first time.
  EXPECT_GE(widths.estimate(text), widths.exact(text));
}

INSTANTIATE_TEST_SUITE_P(Texts, ResultWidthsTest, testing::ValuesIn(kTexts), RowName);

TEST(ResultWidths, OnlyRowsEstimatedAboveTheThresholdAreMeasured) {
  ResultWidths widths{QApplication::font()};
  const std::u16string narrow = u"/a/short.txt";
  const std::u16string wide = u"/a/" + std::u16string(80, u'w') + u".txt";
  const int narrowEstimate = widths.estimate(narrow);
  std::vector<std::u16string> batch;
  auto settle = [&] {
    widths.settle(narrowEstimate, [&](std::size_t row) { return std::u16string_view(batch[row]); });
    batch.clear();
  };
  auto add = [&](const std::u16string& text) {
    batch.push_back(text);
    widths.add(text);
  };

  add(narrow);
  EXPECT_EQ(widths.widest(), 0) << "a row counts once it is settled";
  settle();
  EXPECT_EQ(widths.widestMeasured(), 0) << "an estimate at the threshold is not above it";
  EXPECT_EQ(widths.widest(), narrowEstimate);

  add(wide);
  add(narrow);
  settle();
  EXPECT_EQ(widths.widestMeasured(), widths.exact(wide));
  EXPECT_EQ(widths.widest(), widths.estimate(wide));

  add(wide);
  widths.clear();
  settle();
  EXPECT_EQ(widths.widest(), 0) << "rows added before a clear belong to the last run";
  EXPECT_EQ(widths.widestMeasured(), 0);
}

}  // namespace

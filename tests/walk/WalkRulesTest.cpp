#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "search/CurrentFileText.h"
#include "search/ExtensionFilter.h"

namespace {

struct ExtensionCase {
  const char* name;
  std::u16string fileName;
  std::u16string extList;  // as typed, split at commas
  bool wanted;
};
void PrintTo(const ExtensionCase& row, std::ostream* out) {
  *out << row.name;
}

class ExtensionRule : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRule, DecidesWhetherTheFileIsSearched) {
  const ExtensionCase& row = GetParam();
  EXPECT_EQ(IsWantedExtension(FileExtension(row.fileName), SplitExtensionList(row.extList)),
            row.wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExtensionRule,
    testing::Values(
        ExtensionCase{"listed_extension", u"index.php", u"php,js,css,tpl", true},
        ExtensionCase{"last_element_of_list", u"main.tpl", u"php,js,css,tpl", true},
        ExtensionCase{"upper_case_does_not_pass", u"INDEX.PHP", u"php,js,css,tpl", false},
        ExtensionCase{"only_after_last_dot", u"lib.php.bak", u"php", false},
        ExtensionCase{"dot_file_extension_is_its_name", u".htaccess", u"htaccess", true},
        ExtensionCase{"name_without_dot_is_its_own_extension", u"README", u"README", true},
        ExtensionCase{"star_takes_names_without_dot", u"Makefile", u"txt,*", true},
        ExtensionCase{"star_takes_empty_extension", u"notes.", u"*", true},
        ExtensionCase{"trailing_comma_admits_names_ending_in_dot", u"notes.", u"txt,", true},
        ExtensionCase{"empty_extension_needs_empty_element", u"notes.", u"txt", false},
        ExtensionCase{"piece_with_leading_blank_does_not_match", u"a.php", u", php", false},
        ExtensionCase{"piece_with_blank_matches_blank_extension", u"a. php", u", php", true},
        ExtensionCase{"star_must_stand_alone", u"a.txt", u"*.txt", false}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

TEST(SplitExtensionList, KeepsBlanksAndEmptyPieces) {
  using List = std::vector<std::u16string>;
  EXPECT_EQ(SplitExtensionList(u"php"), List{u"php"});
  EXPECT_EQ(SplitExtensionList(u" php ,js"), (List{u" php ", u"js"}));
  EXPECT_EQ(SplitExtensionList(u",,"), (List{u"", u"", u""}));
}

struct ShorteningCase {
  const char* name;
  std::size_t length;
  std::size_t shownLength;
};
void PrintTo(const ShorteningCase& row, std::ostream* out) {
  *out << row.name;
}

class CurrentFileShortening : public testing::TestWithParam<ShorteningCase> {};

// Each code unit of the path is distinct, so the test sees exactly which ones are kept.
TEST_P(CurrentFileShortening, KeepsHeadAndTail) {
  std::u16string path;
  for (std::size_t i = 0; i < GetParam().length; ++i)
    path += static_cast<char16_t>(u'\u4E00' + i);
  const std::u16string shown = CurrentFileText(path);
  ASSERT_EQ(shown.size(), GetParam().shownLength);
  if (shown.size() == path.size()) {
    EXPECT_EQ(shown, path);
    return;
  }
  EXPECT_EQ(shown, path.substr(0, 14) + u"..." + path.substr(path.size() - 75));
}

INSTANTIATE_TEST_SUITE_P(Lengths, CurrentFileShortening,
                         testing::Values(ShorteningCase{"empty", 0, 0},
                                         ShorteningCase{"short", 20, 20},
                                         ShorteningCase{"ninety_three_whole", 93, 93},
                                         ShorteningCase{"ninety_four_shortened", 94, 92},
                                         ShorteningCase{"long_shortened", 500, 92}),
                         [](const testing::TestParamInfo<ShorteningCase>& info) {
                           return info.param.name;
                         });

}  // namespace

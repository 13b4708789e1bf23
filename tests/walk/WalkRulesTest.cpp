#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "search/CurrentFileText.h"
#include "search/ExtensionFilter.h"
#include "tests/common/RowName.h"

namespace sorvane {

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
    testing::Values(ExtensionCase{"ListedExtension", u"index.php", u"php,js,css,tpl", true},
                    ExtensionCase{"LastElementOfList", u"main.tpl", u"php,js,css,tpl", true},
                    ExtensionCase{"UpperCaseDoesNotPass", u"INDEX.PHP", u"php,js,css,tpl", false},
                    ExtensionCase{"OnlyAfterLastDot", u"lib.php.bak", u"php", false},
                    ExtensionCase{"DotFileExtensionIsItsName", u".htaccess", u"htaccess", true},
                    ExtensionCase{"NameWithoutDotIsItsOwnExtension", u"README", u"README", true},
                    ExtensionCase{"StarTakesNamesWithoutDot", u"Makefile", u"txt,*", true},
                    ExtensionCase{"StarTakesEmptyExtension", u"notes.", u"*", true},
                    ExtensionCase{"TrailingCommaAdmitsNamesEndingInDot", u"notes.", u"txt,", true},
                    ExtensionCase{"EmptyExtensionNeedsEmptyElement", u"notes.", u"txt", false},
                    ExtensionCase{"PieceWithLeadingBlankDoesNotMatch", u"a.php", u", php", false},
                    ExtensionCase{"PieceWithBlankMatchesBlankExtension", u"a. php", u", php", true},
                    ExtensionCase{"StarMustStandAlone", u"a.txt", u"*.txt", false}),
    RowName);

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
                         testing::Values(ShorteningCase{"Empty", 0, 0},
                                         ShorteningCase{"Short", 20, 20},
                                         ShorteningCase{"NinetyThreeWhole", 93, 93},
                                         ShorteningCase{"NinetyFourShortened", 94, 92},
                                         ShorteningCase{"LongShortened", 500, 92}),
                         RowName);

}  // namespace

}  // namespace sorvane

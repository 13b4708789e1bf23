#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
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

struct SkipCase {
  const char* name;
  std::u16string entryName;
  std::u16string extList;
  bool fileWanted;
  bool folderSkipped;
};
void PrintTo(const SkipCase& row, std::ostream* out) {
  *out << row.name;
}

class SkipElement : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipElement, NamesFilesAndFoldersToLeaveOut) {
  const SkipCase& row = GetParam();
  const ExtensionFilter filter(SplitExtensionList(row.extList));
  EXPECT_EQ(filter.WantsFile(row.entryName), row.fileWanted);
  const std::filesystem::path listed(row.entryName);
  EXPECT_EQ(filter.WantsListedFile(listed), row.fileWanted);
  EXPECT_EQ(filter.SkipsFolder(listed), row.folderSkipped);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SkipElement,
    testing::Values(
        SkipCase{"PlainListSkipsNoFolder", u"vendor", u"php,js", false, false},
        SkipCase{"PlainListWantsItsExtension", u"index.php", u"php,!vendor", true, false},
        SkipCase{"NamedFolderIsSkipped", u"node_modules", u"php,!node_modules", false, true},
        SkipCase{"DotFolderIsSkipped", u".git", u"php,!.git", false, true},
        SkipCase{"NamedFileIsNotExamined", u"vendor.php", u"php,!vendor.php", false, true},
        SkipCase{"WholeNameOnly", u"vendors", u"!vendor,*", true, false},
        SkipCase{"CaseSensitive", u"Vendor", u"!vendor,*", true, false},
        SkipCase{"BlankIsPartOfTheName", u"vendor", u"php, !vendor", false, false},
        SkipCase{"StarPattern", u"app.min.js", u"js,!*.min.js", false, true},
        SkipCase{"StarPatternLeavesOthers", u"app.js", u"js,!*.min.js", true, false},
        SkipCase{"StarMatchesEmptyRun", u".min.js", u"js,!*.min.js", false, true},
        SkipCase{"QuestionMarkIsOneCodeUnit", u"cache1", u"*,!cache?", false, true},
        SkipCase{"QuestionMarkIsNotZero", u"cache", u"*,!cache?", true, false},
        SkipCase{"StarInTheMiddleBacktracks", u"a.b.c.tmp", u"*,!a*.tmp", false, true},
        SkipCase{"StarAloneSkipsEverything", u"index.php", u"php,!*", false, true},
        SkipCase{"MarkAloneSkipsNothing", u"index.php", u"php,!", true, false},
        SkipCase{"ChineseName", u"模板缓存", u"*,!模板缓存", false, true},
        SkipCase{"SkipElementIsNoExtension", u"a.!vendor", u"!vendor", false, false},
        SkipCase{"StarExtensionStillTestsSkips", u"templates_c", u"*,!templates_c", false, true}),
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

// A label as wide as so many code units.
std::function<bool(std::u16string_view)> LabelOf(std::size_t units) {
  return [units](std::u16string_view text) { return text.size() <= units; };
}

std::u16string DistinctUnits(std::size_t length) {
  std::u16string path;
  for (std::size_t i = 0; i < length; ++i)
    path += static_cast<char16_t>(u'\u4E00' + i);
  return path;
}

TEST(CurrentFileFit, TextThatFitsIsShownAsTheCoreCutIt) {
  const std::u16string cut = CurrentFileText(DistinctUnits(300));
  EXPECT_EQ(FitCurrentFileText(cut, LabelOf(92)), cut);
  EXPECT_EQ(FitCurrentFileText(u"/a/b.txt", LabelOf(3)), u"/a/b.txt") << "nothing to cut";
}

TEST(CurrentFileFit, NarrowerLabelWidensTheOneCutAndKeepsTheEnd) {
  const std::u16string path = DistinctUnits(300);
  const std::u16string cut = CurrentFileText(path);
  EXPECT_EQ(FitCurrentFileText(cut, LabelOf(60)),
            path.substr(0, 14) + u"..." + path.substr(path.size() - 43));
  const std::u16string whole = DistinctUnits(80);  // under 94: the core did not cut it
  EXPECT_EQ(FitCurrentFileText(whole, LabelOf(50)),
            whole.substr(0, 14) + u"..." + whole.substr(whole.size() - 33));
  EXPECT_EQ(FitCurrentFileText(whole, LabelOf(10)), whole.substr(0, 14) + u"...");
}

TEST(CurrentFileFit, EndNeverStartsInsideASurrogatePair) {
  std::u16string path = DistinctUnits(40);
  for (int i = 0; i < 20; ++i)
    path += u"\U0001F600";
  const std::u16string shown = FitCurrentFileText(path, LabelOf(30));
  EXPECT_EQ(shown, path.substr(0, 14) + u"..." + path.substr(path.size() - 12));
}

}  // namespace

}  // namespace sorvane

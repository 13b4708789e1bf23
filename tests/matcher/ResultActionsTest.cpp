// What both windows show and do for a result: its tip, the menu's actions, a dropped folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "MatcherFiles.h"
#include "platform/PathText.h"
#include "search/DroppedFolder.h"
#include "search/ResultActions.h"
#include "search/ResultExport.h"
#include "search/ResultTip.h"
#include "search/StartFolder.h"

namespace sorvane {

namespace {

TEST(ResultTip, NamesTheDecodingAndShowsTheLine) {
  EXPECT_EQ(ResultTipText(Decoding::Utf16le, MatchLine{12, u"a needle"}),
            u"编码：UTF-16LE\n第 12 行：a needle");
  EXPECT_EQ(ResultTipText(Decoding::Utf8, std::nullopt), u"编码：UTF-8");
  EXPECT_EQ(ResultTipText(Decoding::Cp936, std::nullopt), u"编码：GB2312");
  EXPECT_EQ(ResultTipText(Decoding::Utf16le, MatchLine{1, u"\u662F"}, true),
            u"编码：UTF-16LE\n可能是误判：按 UTF-16LE 读出的文字\n第 1 行：\u662F");
}

TEST(ResultTip, ReadsTheFileAgainInTheResultsDecoding) {
  TempFolder files;
  const SearchResult result{files.Write("a.txt", "x\n\xD6\xD0\xCE\xC4"), u"a.txt", Decoding::Cp936};
  EXPECT_EQ(ResultTip(result, u"\u4E2D\u6587"), u"编码：GB2312\n第 2 行：\u4E2D\u6587");
  WriteBytes(result.nativePath, "x\n");
  EXPECT_EQ(ResultTip(result, u"\u4E2D\u6587"), u"编码：GB2312") << "changed since the search";
}

TEST(ResultActions, MenuOrderTextsAndWhenEachCanBeChosen) {
  std::u16string texts;
  for (ResultAction action : kResultActions)
    texts += ResultActionText(action) + u"|";
  EXPECT_EQ(texts, u"打开|显示匹配行|打开所在目录|复制路径|复制全部结果|导出结果...|");
  EXPECT_TRUE(ResultActionEnabled(ResultAction::Open, true, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::CopyPath, false, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::ShowLines, false, true));
  EXPECT_TRUE(ResultActionEnabled(ResultAction::CopyAllResults, false, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::CopyAllResults, false, false));
  EXPECT_TRUE(ResultActionEnabled(ResultAction::ExportResults, false, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::ExportResults, false, false));
}

TEST(ResultExport, Utf8WithMarkTabSeparatedOneRowPerResult) {
  TempFolder files;
  const std::vector<SearchResult> results{
      {files.Write("gb.php", "x\n\xD6\xD0\xCE\xC4\tend\n"), u"C:\\site\\gb.php", Decoding::Cp936},
      {files.Write("slash.js", "a = b /f-N"), u"slash.js", Decoding::Utf16le, true},
      {files.Write("gone.txt", "changed"), u"gone.txt", Decoding::Utf8}};
  EXPECT_EQ(ResultExportText(results, u"\u4E2D\u6587"),
            "\xEF\xBB\xBF"
            "路径\t编码\t可能误判\t行号\t行\r\n"
            "C:\\site\\gb.php\tGB2312\t否\t2\t中文 end\r\n"
            "slash.js\tUTF-16LE\t是\t\t\r\n"
            "gone.txt\tUTF-8\t否\t\t\r\n");
}

TEST(ResultActions, AllResultsAreOneALineInListOrder) {
  EXPECT_EQ(ResultListText({u"/b/2.txt", u"/a/1.txt", u"/c/3.txt"}, u"\n"),
            u"/b/2.txt\n/a/1.txt\n/c/3.txt");
  EXPECT_EQ(ResultListText({u"C:\\a.txt", u"C:\\b.txt"}, u"\r\n"), u"C:\\a.txt\r\nC:\\b.txt");
  EXPECT_EQ(ResultListText({}, u"\n"), u"");
}

TEST(DroppedFolder, FolderItselfFileItsFolderNothingForAMissingPath) {
  TempFolder files;
  const auto folder = files.Folder("sub dir");
  const auto file = files.Write("sub dir/a.txt", "x");
  EXPECT_EQ(DroppedFolder(folder), folder);
  EXPECT_EQ(DroppedFolder(file), folder);
  EXPECT_EQ(DroppedFolder(folder / "gone.txt"), std::nullopt);
}

TEST(StartFolder, ArgumentNamesTheFolderBoxsTextAtStart) {
  TempFolder files;
  const auto folder = files.Folder("sub dir");
  const auto file = files.Write("sub dir/a.txt", "x");
  const std::u16string appDir = u"/program/";
  const std::u16string shown = platform::DisplayText(folder);
  EXPECT_EQ(StartFolderText(std::nullopt, appDir), appDir);
  EXPECT_EQ(StartFolderText(std::filesystem::path(), appDir), appDir);
  EXPECT_EQ(StartFolderText(folder, appDir), shown);
  EXPECT_EQ(StartFolderText(folder / "", appDir), shown) << "a final separator";
  EXPECT_EQ(StartFolderText(folder / "." / ".." / "sub dir", appDir), shown);
  EXPECT_EQ(StartFolderText(file, appDir), shown) << "a file names its folder";
  EXPECT_EQ(StartFolderText(folder / "gone", appDir), platform::DisplayText(folder / "gone"))
      << "a missing path is kept for the search to report";
  const std::filesystem::path root = folder.root_path();
  EXPECT_EQ(StartFolderText(root, appDir), platform::DisplayText(root));

  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::u16string fromHere = StartFolderText(std::filesystem::path("."), appDir);
  const std::u16string fromFile = StartFolderText(std::filesystem::path("a.txt"), appDir);
  std::filesystem::current_path(before);
  EXPECT_EQ(fromHere, shown) << "relative to the working folder";
  EXPECT_EQ(fromFile, shown);
}

}  // namespace

}  // namespace sorvane

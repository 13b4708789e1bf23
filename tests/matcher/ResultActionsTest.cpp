// What both windows show and do for a result: its tip, the menu's actions, a dropped folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "MatcherFiles.h"
#include "platform/PathText.h"
#include "search/DroppedFolder.h"
#include "search/ResultActions.h"
#include "search/ResultTip.h"
#include "search/StartFolder.h"

namespace sorvane {

namespace {

TEST(ResultTip, NamesTheDecodingAndShowsTheLine) {
  EXPECT_EQ(ResultTipText(Decoding::Utf16le, MatchLine{12, u"a needle"}),
            u"编码：UTF-16LE\n第 12 行：a needle");
  EXPECT_EQ(ResultTipText(Decoding::Utf8, std::nullopt), u"编码：UTF-8");
  EXPECT_EQ(ResultTipText(Decoding::Cp936, std::nullopt), u"编码：GB2312");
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
  EXPECT_EQ(texts, u"打开|打开所在目录|复制路径|复制全部结果|");
  EXPECT_TRUE(ResultActionEnabled(ResultAction::Open, true, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::CopyPath, false, true));
  EXPECT_TRUE(ResultActionEnabled(ResultAction::CopyAllResults, false, true));
  EXPECT_FALSE(ResultActionEnabled(ResultAction::CopyAllResults, false, false));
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

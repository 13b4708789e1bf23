// Searches through the window: results, labels after a run, the flash, a stop and a close.

#include <algorithm>
#include <string>

#include "WindowFixture.h"
#include "settings/iniFile.h"

using sorvane::ReadIniValue;

namespace {

std::vector<std::u16string> Sorted(std::vector<std::u16string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::u16string PathText(const std::filesystem::path& path) {
  return U16(path.native());
}

// "你好" in each of the three decodings, and in none.
const std::string kGbk = "\xC4\xE3\xBA\xC3";
const std::string kUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";
const std::string kUtf16 = std::string("\xFF\xFE\x60\x4F\x7D\x59", 6);

TEST_F(WindowTest, SearchListsTheFilesOfEveryDecodingAndShowsTheCountsAfterTheRun) {
  const auto gbk = writeFile(L"gbk.txt", "a " + kGbk + " b");
  const auto utf8 = writeFile(L"utf8.txt", kUtf8);
  const auto utf16 = writeFile(L"utf16.txt", kUtf16);
  writeFile(L"other.txt", "nothing here");
  writeFile(L"skipped.bin", kUtf8);

  search(treeText(), u"txt", u"你好");

  EXPECT_EQ(Sorted(results()), Sorted({PathText(gbk), PathText(utf8), PathText(utf16)}));
  EXPECT_EQ(text(ControlId::folderNumLbl), u"1");
  EXPECT_EQ(text(ControlId::fileNumLbl), u"4");
  EXPECT_EQ(text(ControlId::findFileNumLbl), u"3");
  EXPECT_EQ(text(ControlId::SorvaneCmd), u"查找");
  const std::u16string time = text(ControlId::runTimeLbl);
  ASSERT_GE(time.size(), 6u);
  EXPECT_EQ(time.back(), u'秒');
  EXPECT_EQ(time[time.size() - 5], window->DecimalSeparator()) << "three decimals";
  EXPECT_EQ(text(ControlId::curFileLbl).substr(0, treeText().size()), treeText());
  EXPECT_TRUE(window->state().Idle);
  EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, SearchSavesTheHistoriesToTheSettingsFileBesideTheProgram) {
  setText(ControlId::editorCmb, u"C:\\editor.exe");  // with a blank editor nothing is saved
  search(treeText(), u"txt", u"needle");
  const std::filesystem::path ini = programFolder() / L"sorvane.ini";
  EXPECT_EQ(window->iniPath(), ini);
  EXPECT_EQ(ReadIniValue(u"Directory", u"01", u"", ini), treeText());
  EXPECT_EQ(ReadIniValue(u"Filter", u"01", u"", ini), u"txt");
  EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"", ini), u"needle");
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", ini), u"C:\\editor.exe");
  EXPECT_EQ(SendMessageW(control(ControlId::sorvaneCmb), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(WindowTest, SubfolderBoxAddsTheFoldersBelow) {
  const auto top = writeFile(L"top.txt", "needle");
  const auto below = writeFile(L"sub\\deeper\\below.txt", "needle");
  search(treeText(), u"txt", u"needle");
  EXPECT_EQ(results(), std::vector<std::u16string>{PathText(top)});

  click(ControlId::AllFolderChk);
  EXPECT_EQ(SendMessageW(control(ControlId::AllFolderChk), BM_GETCHECK, 0, 0), BST_CHECKED);
  click(ControlId::SorvaneCmd);
  EXPECT_EQ(results(), (std::vector<std::u16string>{PathText(top), PathText(below)}));
  EXPECT_EQ(text(ControlId::folderNumLbl), u"3");
}

TEST_F(WindowTest, ManyResultsAreAllListedInOrderWithTheLastInView) {
  for (int i = 0; i < 400; ++i)
    writeFile(L"f" + std::to_wstring(1000 + i) + L".txt", "needle");
  search(treeText(), u"txt", u"needle");

  const std::vector<std::u16string> rows = results();
  ASSERT_EQ(rows.size(), 400u);
  EXPECT_EQ(Sorted(rows).front(), PathText(tree() / L"f1000.txt"));
  EXPECT_EQ(text(ControlId::findFileNumLbl), u"400");
  HWND list = control(ControlId::resultLst);
  RECT client{};
  GetClientRect(list, &client);
  const auto rowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  const auto visible = client.bottom / std::max<LRESULT>(rowHeight, 1);
  EXPECT_GE(SendMessageW(list, LB_GETTOPINDEX, 0, 0) + visible, 400);
}

// 5 pixels a code unit: a path wider than the list sets the extent, a shorter one never does.
TEST_F(WindowTest, HorizontalExtentFollowsTheWidestPathOnceItIsWiderThanTheList) {
  const auto shortPath = writeFile(L"a.txt", "needle");
  search(treeText(), u"txt", u"needle");
  HWND list = control(ControlId::resultLst);
  EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);

  const std::size_t units = static_cast<std::size_t>(window->ResultListWidth()) / 5 + 1;
  const std::wstring name =
      std::wstring(units - PathText(tree()).size() - 5, L'n') + L".txt";  // with the separator
  const auto longPath = writeFile(name, "needle");
  ASSERT_EQ(PathText(longPath).size(), units);
  click(ControlId::SorvaneCmd);
  EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), static_cast<LRESULT>(units * 5));
  EXPECT_EQ(window->state().MaxExtent, static_cast<std::int16_t>(units * 5));

  std::filesystem::remove(longPath);
  click(ControlId::SorvaneCmd);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 0)
      << "a run starts without the last run's extent";
  (void)shortPath;
}

// What a timer sees while the flash waits: the box's colour and the focus.
struct FlashSample {
  COLORREF colour = 0;
  HWND focus = nullptr;
  bool taken = false;
};
FlashSample sample;
frmMain* sampledWindow = nullptr;
ControlId sampledBox = ControlId::folderCmb;

void CALLBACK SampleFlash(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  sample.colour = sampledWindow->editBackground(sampledBox);
  sample.focus = GetFocus();
  sample.taken = true;
}

TEST_F(WindowTest, BlankFolderFlashesItsBoxOrangeThenTheWindowColourAndSearchesNothing) {
  window->setFlashSecondLength(200);
  sample = {};
  sampledWindow = window.get();
  sampledBox = ControlId::folderCmb;
  SetTimer(nullptr, 0, 100, SampleFlash);
  search(u"   ", u"txt", u"needle");

  ASSERT_TRUE(sample.taken) << "the flash handles messages while it waits";
  EXPECT_EQ(sample.colour, RGB(255, 128, 0));
  EXPECT_EQ(GetParent(sample.focus), control(ControlId::folderCmb));
  EXPECT_EQ(window->editBackground(ControlId::folderCmb), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(text(ControlId::fileNumLbl), u"0");
  EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"", window->iniPath()), u"") << "nothing saved";
}

TEST_F(WindowTest, EmptyFilterAndEmptyTextFlashTheirBoxes) {
  window->setFlashSecondLength(200);
  for (auto [filter, pattern, box] : {std::tuple{u"  ", u"x", ControlId::fileCmb},
                                      std::tuple{u"txt", u"", ControlId::sorvaneCmb}}) {
    sample = {};
    sampledWindow = window.get();
    sampledBox = box;
    SetTimer(nullptr, 0, 100, SampleFlash);
    search(treeText(), filter, pattern);
    ASSERT_TRUE(sample.taken);
    EXPECT_EQ(sample.colour, RGB(255, 128, 0)) << IdOf(box);
    EXPECT_EQ(GetParent(sample.focus), control(box));
  }
}

TEST_F(WindowTest, SecondPressDuringARunStopsIt) {
  const std::u16string folder = writeSlowFolder(50);
  onceAFileIsCounted([this] { PostMessageW(control(ControlId::SorvaneCmd), BM_CLICK, 0, 0); });
  search(folder, u"txt", u"needle");

  EXPECT_EQ(text(ControlId::fileNumLbl), u"1");
  EXPECT_TRUE(results().empty());
  EXPECT_EQ(text(ControlId::SorvaneCmd), u"查找");
  EXPECT_EQ(text(ControlId::runTimeLbl).back(), u'秒');
  EXPECT_TRUE(window->state().Idle);
}

TEST_F(WindowTest, CloseDuringARunEndsItAtOnceWithoutSaving) {
  const std::u16string folder = writeSlowFolder(50);
  setText(ControlId::editorCmb, u"C:\\editor.exe");
  onceAFileIsCounted([this] { PostMessageW(window->hwnd(), WM_CLOSE, 0, 0); });
  search(folder, u"txt", u"needle");

  EXPECT_EQ(quitCalls, 1);
  EXPECT_EQ(window->state().FileCount, 1);
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
  // A press still delivered to the closed window starts nothing and saves nothing.
  setText(ControlId::sorvaneCmb, u"another");
  click(ControlId::SorvaneCmd);
  EXPECT_EQ(window->state().FileCount, 1);
  EXPECT_EQ(ReadIniValue(u"Pattern", u"01", u"", window->iniPath()), u"needle");
}

TEST_F(WindowTest, CloseDuringAFlashEndsTheWait) {
  window->setFlashSecondLength(20000);
  PostMessageW(window->hwnd(), WM_CLOSE, 0, 0);
  const ULONGLONG start = GetTickCount64();
  search(u"", u"txt", u"needle");
  EXPECT_EQ(quitCalls, 1);
  EXPECT_LT(GetTickCount64() - start, 10000u) << "the flash went on after the close";
}

// The program's own end: the close posts a quit, which no nested loop keeps for itself.
TEST_F(WindowTest, ClosedWindowLeavesTheQuitForTheOutermostLoop) {
  makeWindow(WindowServices{&folderBrowser, &fileChooser, &launcher, {}, {}});
  const std::u16string folder = writeSlowFolder(20);
  onceAFileIsCounted([this] { PostMessageW(window->hwnd(), WM_CLOSE, 0, 0); });
  search(folder, u"txt", u"needle");
  EXPECT_EQ(window->state().FileCount, 1);
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A settings file that cannot be written (here a folder in its place) is told in one message
// naming it, at the first save of the run; the search still runs, and later saves stay quiet.
TEST_F(WindowTest, TheFirstFailedSaveOfARunIsToldOnce) {
  writeFile(L"a.txt", "needle");
  const std::filesystem::path ini = window->iniPath();
  ASSERT_TRUE(DeleteFileW(ini.c_str()));
  ASSERT_TRUE(CreateDirectoryW(ini.c_str(), nullptr));
  setText(ControlId::editorCmb, u"C:\\editor.exe");
  search(treeText(), u"txt", u"needle");
  EXPECT_EQ(results().size(), 1u);
  search(treeText(), u"txt", u"other");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(PathText(ini)), std::u16string::npos);
  RemoveDirectoryW(ini.c_str());
}

// The previous run's file is not this run's: the label is empty from the run's start, while
// the message is up too.
TEST_F(WindowTest, MissingFolderIsReportedInAMessageWithNoCurrentFile) {
  writeFile(L"a.txt", "needle");
  search(treeText(), u"txt", u"needle");
  ASSERT_NE(text(ControlId::curFileLbl), u"");
  std::u16string duringMessage = u"no message";
  onMessage = [&] { duringMessage = text(ControlId::curFileLbl); };
  search(treeText() + u"\\missing", u"txt", u"needle");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(text(ControlId::folderNumLbl), u"0");
  EXPECT_EQ(duringMessage, u"");
  EXPECT_EQ(text(ControlId::curFileLbl), u"");
}

}  // namespace

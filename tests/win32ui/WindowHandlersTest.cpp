// The result list's double-click and the two "..." buttons, through their seams and for real.

#include "Recorder.h"
#include "WindowFixture.h"
#include "settings/iniFile.h"
#include "ui/win32/BrowseDirectorysOnly.h"
#include "ui/win32/OpenFileDialog.h"
#include "ui/win32/WideText.h"

using sorvane::ReadIniValue;

namespace {

LPARAM RowPoint(HWND list, int row) {
  RECT rect{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A click on a row, as the mouse sends it.
void ClickRow(HWND list, int row) {
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(list, row));
  SendMessageW(list, WM_LBUTTONUP, 0, RowPoint(list, row));
}

// A double-click as the mouse sends it: a click, then the second press.
void DoubleClickRow(HWND list, int row) {
  ClickRow(list, row);
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(list, row));
  SendMessageW(list, WM_LBUTTONUP, 0, RowPoint(list, row));
}

TEST_F(WindowTest, DoubleClickOpensTheSelectedResultInTheTrimmedEditor) {
  const auto editor = writeFile(L"tools\\editor.exe", "MZ");
  const auto found = writeFile(L"files\\with blank.txt", "needle");
  setText(ControlId::editorCmb, u"  " + U16(editor.native()));
  search(U16((tree() / L"files").native()), u"txt", u"needle");
  ASSERT_EQ(results().size(), 1u);

  ClickRow(control(ControlId::resultLst), 0);
  EXPECT_TRUE(launcher.launches.empty()) << "a single click opens nothing";
  DoubleClickRow(control(ControlId::resultLst), 0);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].file, found);
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", window->iniPath()), u"  " + U16(editor.native()))
      << "the history keeps the box's untrimmed text";
}

TEST_F(WindowTest, DoubleClickWithAMissingEditorFlashesTheEditorBoxAndSavesNothing) {
  writeFile(L"needle.txt", "needle");
  search(treeText(), u"txt", u"needle");
  for (const std::u16string& editor :
       {std::u16string(u"   "), treeText() + u"\\missing.exe", treeText()}) {
    setText(ControlId::editorCmb, editor);
    DoubleClickRow(control(ControlId::resultLst), 0);
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_EQ(GetParent(GetFocus()), control(ControlId::editorCmb));
  }
  EXPECT_EQ(ReadIniValue(u"Editor", u"02", u"", window->iniPath()), u"")
      << "the histories were saved by the search only";
}

TEST_F(WindowTest, DoubleClickStartsTheRealEditorWithThePathAsOneArgument) {
  makeWindow(WindowServices{&folderBrowser, &fileChooser, nullptr, {}, [this] { ++quitCalls; }});
  const auto found = writeFile(L"项目 文件\\a b.txt", "needle");
  const std::filesystem::path recorder = CopyRecorderTo(temp.path());
  setText(ControlId::editorCmb, U16(recorder.native()));
  search(U16(found.parent_path().native()), u"txt", u"needle");
  ASSERT_EQ(results().size(), 1u);

  DoubleClickRow(control(ControlId::resultLst), 0);
  const auto recorded = RecordedArguments(recorder);
  ASSERT_TRUE(recorded) << "the editor was not started";
  EXPECT_EQ(*recorded, std::vector<std::wstring>{found.native()});
}

TEST_F(WindowTest, FolderButtonOpensTheBrowserOnTheBoxAndTakesTheChoice) {
  setText(ControlId::folderCmb, u"D:\\start");
  folderBrowser.answer = u"C:\\chosen\\folder";
  click(ControlId::BrosweCmd);
  ASSERT_EQ(folderBrowser.calls.size(), 1u);
  EXPECT_EQ(folderBrowser.calls[0].owner, window->hwnd());
  EXPECT_EQ(folderBrowser.calls[0].title, u"选择一个目录：");
  EXPECT_EQ(folderBrowser.calls[0].initialDir, u"D:\\start");
  EXPECT_EQ(text(ControlId::folderCmb), u"C:\\chosen\\folder");
  EXPECT_EQ(SendMessageW(control(ControlId::folderCmb), CB_GETCOUNT, 0, 0), 1)
      << "the history lists stay as they were";
}

TEST_F(WindowTest, CancelledFolderBrowserLeavesTheBoxOrGivesTheProgramFolder) {
  setText(ControlId::folderCmb, u"D:\\kept");
  click(ControlId::BrosweCmd);
  EXPECT_EQ(text(ControlId::folderCmb), u"D:\\kept");

  setText(ControlId::folderCmb, u"  ");
  click(ControlId::BrosweCmd);
  EXPECT_EQ(folderBrowser.calls.back().initialDir, U16(programFolder().native()));
  EXPECT_EQ(text(ControlId::folderCmb), U16(programFolder().native()))
      << "the program's folder without a final backslash";
}

TEST_F(WindowTest, EditorButtonSetsTheEditorAndSavesTheHistoriesAtOnce) {
  fileChooser.answer = u"C:\\Tools\\picked.exe";
  click(ControlId::BrowseEditorCmd);
  ASSERT_EQ(fileChooser.calls.size(), 1u);
  EXPECT_EQ(fileChooser.calls[0].title, u"选择编辑器");
  EXPECT_EQ(fileChooser.calls[0].filter, std::u16string(u"程序\0*.exe\0所有文件\0*.*\0", 18));
  EXPECT_EQ(text(ControlId::editorCmb), u"C:\\Tools\\picked.exe");
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", window->iniPath()), u"C:\\Tools\\picked.exe");

  fileChooser.answer.clear();
  setText(ControlId::editorCmb, u"typed");
  click(ControlId::BrowseEditorCmd);
  EXPECT_EQ(text(ControlId::editorCmb), u"typed") << "a cancel leaves the box";
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", window->iniPath()), u"C:\\Tools\\picked.exe");
}

// The real dialogs, found and closed by a timer that runs inside their modal loops. A dialog
// still open after its OK, or any box it shows then, is cancelled, so a test never hangs.
struct DialogVisit {
  std::wstring caption;             // of the dialog to find; empty: any dialog of the thread
  std::vector<std::wstring> texts;  // of the dialog's controls
  std::vector<std::wstring> filterNames;
  std::wstring fileName;  // typed into the open-file dialog's name box before OK
  std::wstring awaited;   // a text the dialog shows once it is ready; OK waits for it a while
  int ticks = 0;
  bool found = false;
  int cancelled = 0;
} visit;

HWND ThreadDialog(const std::wstring& caption) {
  struct Search {
    const std::wstring& caption;
    HWND found = nullptr;
  } search{caption};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        wchar_t className[16] = {};
        GetClassNameW(candidate, className, 16);
        if (IsWindowVisible(candidate) && std::wstring(className) == L"#32770" &&
            (wanted.caption.empty() || W(WindowText(candidate)) == wanted.caption)) {
          wanted.found = candidate;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void NoteDialog(HWND dialog) {
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM) -> BOOL {
        visit.texts.push_back(W(WindowText(child)));
        return TRUE;
      },
      0);
  HWND filters = GetDlgItem(dialog, 0x470);  // cmb1
  for (LRESULT i = 0; filters && i < SendMessageW(filters, CB_GETCOUNT, 0, 0); ++i) {
    wchar_t name[64] = {};
    SendMessageW(filters, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    visit.filterNames.push_back(name);
  }
}

void CALLBACK VisitDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (visit.found) {
    if (HWND left = ThreadDialog(L"")) {
      ++visit.cancelled;
      PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
    }
    return;
  }
  HWND dialog = ThreadDialog(visit.caption);
  if (dialog == nullptr)
    return;  // not up yet
  visit.texts.clear();
  visit.filterNames.clear();
  NoteDialog(dialog);
  const bool ready = visit.awaited.empty() || std::find(visit.texts.begin(), visit.texts.end(),
                                                        visit.awaited) != visit.texts.end();
  if (!ready && ++visit.ticks < 40)
    return;  // the dialog fills itself in after it appears
  visit.found = true;
  if (!visit.fileName.empty()) {
    // The name box is edt1 in some versions of the dialog and the combo box cmb13 in others.
    for (int nameBox : {0x480, 0x47c})
      SetDlgItemTextW(dialog, nameBox, visit.fileName.c_str());
  }
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

// Runs show with the visiting timer; the timer ends with it.
template <typename Show>
auto WithDialogVisit(Show show) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 250, VisitDialog);
  auto result = show();
  KillTimer(nullptr, timer);
  return result;
}

TEST_F(WindowTest, RealFolderBrowserOpensOnTheInitialFolderAndShowsItsPath) {
  visit = {};
  visit.awaited = tree().native();
  const std::u16string chosen = WithDialogVisit(
      [&] { return BrowseForFolder(window->hwnd(), u"选择一个目录：", treeText()); });
  ASSERT_TRUE(visit.found);
  EXPECT_EQ(visit.cancelled, 0);
  EXPECT_EQ(chosen, treeText()) << "OK on the preselected folder";
  EXPECT_NE(std::find(visit.texts.begin(), visit.texts.end(), L"选择一个目录："),
            visit.texts.end());
  EXPECT_NE(std::find(visit.texts.begin(), visit.texts.end(), tree().native()), visit.texts.end())
      << "the status line shows the selected folder";
}

TEST_F(WindowTest, RealOpenFileDialogOffersBothFiltersAndReturnsTheChosenFile) {
  const auto editor = writeFile(L"editor.exe", "MZ");
  visit = {};
  visit.caption = L"选择编辑器";
  visit.fileName = editor.native();
  const std::u16string chosen = WithDialogVisit(
      [&] { return ShowOpenFileDialog(window->hwnd(), EditorFilter(), u"选择编辑器"); });
  ASSERT_TRUE(visit.found);
  EXPECT_EQ(visit.cancelled, 0);
  EXPECT_EQ(visit.filterNames, (std::vector<std::wstring>{L"程序", L"所有文件"}));
  EXPECT_EQ(chosen, U16(editor.native()));
}

}  // namespace

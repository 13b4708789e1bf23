// The result list beyond the double-click: Enter, the context menu's actions, Ctrl+C, drops on
// the window and the row tips.

#include "WindowFixture.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "search/CurrentFileText.h"
#include "search/ResultActions.h"
#include "settings/iniFile.h"
#include "ui/win32/WideText.h"

using sorvane::ResultAction;

namespace {

POINT RowCentre(HWND list, int row) {
  RECT rect{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A point of the list in screen coordinates, as WM_CONTEXTMENU carries it.
LPARAM ScreenPosition(HWND list, POINT client) {
  ClientToScreen(list, &client);
  return MAKELPARAM(client.x, client.y);
}

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr))
    return u"<clipboard busy>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = reinterpret_cast<const char16_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void ClearClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// A drop of one path, as Explorer hands it over; the window frees it.
HGLOBAL DropOf(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  const std::size_t bytes = sizeof(DROPFILES) + (text.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), text.c_str(),
              text.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

struct MenuItem {
  std::u16string text;
  bool enabled;
  UINT command;
};

std::vector<MenuItem> ItemsOf(HMENU menu) {
  std::vector<MenuItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({U16(text), (state & (MF_GRAYED | MF_DISABLED)) == 0, GetMenuItemID(menu, i)});
  }
  DestroyMenu(menu);
  return items;
}

std::vector<bool> EnabledOf(const std::vector<MenuItem>& items) {
  std::vector<bool> enabled;
  for (const MenuItem& item : items)
    enabled.push_back(item.enabled);
  return enabled;
}

}  // namespace

class ResultActionsTest : public WindowTest {
 protected:
  // Two results, a.txt above b.txt, and an editor that exists.
  void searchTwoFiles() {
    editor = writeFile(L"tools\\editor.exe", "MZ");
    first = writeFile(L"files\\a.txt", "needle");
    second = writeFile(L"files\\b.txt", "needle");
    setText(ControlId::editorCmb, U16(editor.native()));
    search(U16((tree() / L"files").native()), u"txt", u"needle");
    ASSERT_EQ(results().size(), 2u);
    ASSERT_EQ(results()[1], U16(second.native()));
  }
  HWND list() const { return control(ControlId::resultLst); }
  void select(int row) { SendMessageW(list(), LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
  void choose(ResultAction action) {
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ResultMenuCommand(action), 0), 0);
  }
  // A key pressed while the list has the focus, through the dialog handling of the message
  // loop, which would press the default button 查找 for an Enter it keeps.
  void pressKey(WPARAM key) {
    SetFocus(list());
    MSG message{list(), WM_KEYDOWN, key, 1, GetTickCount(), {}};
    if (!IsDialogMessageW(window->hwnd(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    handlePendingMessages();
  }

  std::filesystem::path editor, first, second;
};

TEST_F(ResultActionsTest, EnterOnTheListOpensTheSelectedResultAsADoubleClickDoes) {
  searchTwoFiles();
  select(1);
  pressKey(VK_RETURN);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].file, second);
  EXPECT_EQ(text(ControlId::SorvaneCmd), u"查找") << "Enter did not start another search";
  EXPECT_EQ(results().size(), 2u);
  EXPECT_EQ(sorvane::ReadIniValue(u"Editor", u"01", u"", window->iniPath()), U16(editor.native()));

  setText(ControlId::editorCmb, u"  ");
  pressKey(VK_RETURN);
  EXPECT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(GetParent(GetFocus()), control(ControlId::editorCmb))
      << "a missing editor flashes its box, as for a double-click";
}

TEST_F(ResultActionsTest, MenuOnARowSelectsItAndBesideTheRowsOffersOnlyTheWholeList) {
  searchTwoFiles();
  select(0);
  const auto onRow =
      ItemsOf(window->prepareResultMenu(ScreenPosition(list(), RowCentre(list(), 1))));
  EXPECT_EQ(SendMessageW(list(), LB_GETCURSEL, 0, 0), 1) << "the right-click selects its row";
  ASSERT_EQ(onRow.size(), 6u);
  const std::u16string texts[] = {u"打开",     u"显示匹配行",   u"打开所在目录",
                                  u"复制路径", u"复制全部结果", u"导出结果..."};
  for (std::size_t i = 0; i < onRow.size(); ++i) {
    EXPECT_EQ(onRow[i].text, texts[i]);
    EXPECT_EQ(onRow[i].command, static_cast<UINT>(ResultMenuCommand(sorvane::kResultActions[i])));
  }
  EXPECT_EQ(EnabledOf(onRow), (std::vector<bool>{true, true, true, true, true, true}));

  RECT client{};
  GetClientRect(list(), &client);
  const POINT belowRows{client.right / 2, client.bottom - 2};
  const auto beside = ItemsOf(window->prepareResultMenu(ScreenPosition(list(), belowRows)));
  EXPECT_EQ(EnabledOf(beside), (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_EQ(EnabledOf(ItemsOf(window->prepareResultMenu(-1))),
            (std::vector<bool>{true, true, true, true, true, true}))
      << "from the keyboard the menu is on the selected row";

  search(treeText(), u"txt", u"absent");
  EXPECT_EQ(EnabledOf(ItemsOf(window->prepareResultMenu(-1))),
            (std::vector<bool>{false, false, false, false, false, false}));
}

TEST_F(ResultActionsTest, MenuActionsOpenShowTheFolderAndCopyPaths) {
  searchTwoFiles();
  select(1);
  choose(ResultAction::Open);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].file, second);

  choose(ResultAction::ShowInFolder);
  EXPECT_EQ(fileManager.shown, std::vector<std::filesystem::path>{second});

  choose(ResultAction::CopyPath);
  EXPECT_EQ(ClipboardText(), U16(second.native()));
  choose(ResultAction::CopyAllResults);
  EXPECT_EQ(ClipboardText(), U16(first.native()) + u"\r\n" + U16(second.native()));

  ClearClipboard();
  select(0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  pressKey('C');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(ClipboardText(), U16(first.native())) << "Ctrl+C copies the selected path";
  EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(ResultActionsTest, ActionsThatNeedARowDoNothingWithoutOne) {
  searchTwoFiles();
  select(-1);
  ClearClipboard();
  choose(ResultAction::ShowInFolder);
  choose(ResultAction::CopyPath);
  EXPECT_TRUE(fileManager.shown.empty());
  EXPECT_EQ(ClipboardText(), u"");
}

TEST_F(ResultActionsTest, DroppedFolderOrFileNamesTheFolderAndLeavesTheHistories) {
  const auto file = writeFile(L"项目\\dropped.txt", "x");
  const auto countBefore = SendMessageW(control(ControlId::folderCmb), CB_GETCOUNT, 0, 0);
  const auto savedBefore = sorvane::ReadIniValue(u"Folder", u"01", u"", window->iniPath());
  const struct {
    std::filesystem::path dropped;
    std::filesystem::path folderBox;
  } cases[] = {{file.parent_path(), file.parent_path()},
               {file, file.parent_path()},
               {tree(), tree()},
               {tree() / L"gone", tree()}};  // nothing there: the box keeps its text
  for (const auto& drop : cases) {
    SendMessageW(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(drop.dropped)), 0);
    EXPECT_EQ(text(ControlId::folderCmb), U16(drop.folderBox.native())) << drop.dropped;
  }
  EXPECT_EQ(SendMessageW(control(ControlId::folderCmb), CB_GETCOUNT, 0, 0), countBefore);
  EXPECT_EQ(sorvane::ReadIniValue(u"Folder", u"01", u"", window->iniPath()), savedBefore)
      << "nothing was saved";
  EXPECT_TRUE(GetWindowLongW(window->hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(ResultActionsTest, TipNamesTheDecodingAndTheLineAndOnlyTheDecodingOnceTheFileChanged) {
  // "你好" on the second line, in each decoding.
  writeFile(L"1 utf16.txt", std::string("\xFF\xFE"
                                        "a\0\n\0b\0 \0\x60\x4F\x7D\x59",
                                        14));
  const auto utf8 = writeFile(L"2 utf8.txt", "first\nsecond \xE4\xBD\xA0\xE5\xA5\xBD end");
  writeFile(L"3 gbk.txt", "x\r\ny \xC4\xE3\xBA\xC3");
  search(treeText(), u"txt", u"你好");
  ASSERT_EQ(results().size(), 3u);
  std::vector<std::u16string> tips;
  for (int row = 0; row < 3; ++row)
    tips.push_back(window->resultTipText(row));
  std::sort(tips.begin(), tips.end());
  EXPECT_EQ(tips, (std::vector<std::u16string>{u"编码：GB2312\n第 2 行：y 你好",
                                               u"编码：UTF-16LE\n第 2 行：b 你好",
                                               u"编码：UTF-8\n第 2 行：second 你好 end"}));

  writeFile(L"2 utf8.txt", "changed");
  int utf8Row = 0;
  while (results()[static_cast<std::size_t>(utf8Row)] != U16(utf8.native()))
    ++utf8Row;
  EXPECT_EQ(window->resultTipText(utf8Row), u"编码：UTF-8");

  // The tip control asks the window for the text of the row under the pointer.
  HWND tip = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM found) {
        wchar_t name[32] = {};
        GetClassNameW(candidate, name, 32);
        if (std::wstring(name) == TOOLTIPS_CLASSW)
          *reinterpret_cast<HWND*>(found) = candidate;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tip));
  ASSERT_NE(tip, nullptr);
  const POINT centre = RowCentre(list(), utf8Row == 0 ? 1 : 0);
  SendMessageW(list(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
  NMTTDISPINFOW info{};
  info.hdr = {tip, reinterpret_cast<UINT_PTR>(list()), TTN_GETDISPINFOW};
  info.uFlags = TTF_IDISHWND;
  SendMessageW(window->hwnd(), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(U16(info.lpszText), window->resultTipText(utf8Row == 0 ? 1 : 0));
  EXPECT_NE(U16(info.lpszText).find(u"第 2 行："), std::u16string::npos);
}

// Paths the core cuts and paths it shows whole, both wider than the label: one cut each.
TEST_F(ResultActionsTest, CurrentFileLabelCutsOnceAndKeepsTheFileNameInView) {
  HWND label = control(ControlId::curFileLbl);
  EXPECT_EQ(GetWindowLongW(label, GWL_STYLE) & SS_ELLIPSISMASK, 0) << "no ellipsis of its own";
  for (int folders : {12, 6}) {
    std::u16string path = u"C:";
    for (int i = 0; i < folders; ++i)
      path += u"\\很长的目录名字";
    path += u"\\最后的文件名.txt";
    SCOPED_TRACE(path.size());
    window->ShowCurrentFile(sorvane::CurrentFileText(path));
    window->RunEnded();
    const std::u16string shown = text(ControlId::curFileLbl);
    EXPECT_TRUE(shown.ends_with(u"最后的文件名.txt"));
    EXPECT_TRUE(shown.starts_with(u"C:\\很长"));
    EXPECT_EQ(shown.find(u"..."), shown.rfind(u"..."));
    EXPECT_NE(shown.find(u"..."), std::u16string::npos);
    RECT client{};
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, W(shown).c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    EXPECT_LE(size.cx, client.right);
  }
}

namespace {

// Records each popup menu as it opens, then closes it, so a test can go on; the window's menu
// mode, which F10 alone enters, is recorded and ended too.
struct MenuWatch {
  static BOOL CALLBACK FindShownMenu(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32768") != 0 || !IsWindowVisible(window))
      return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownMenu, reinterpret_cast<LPARAM>(&popup));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const bool inMenuMode =
        GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE);
    if (popup) {
      // A menu seen here is a new one: the last one ended before its loop handed on a tick.
      ++opened;
      const auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
      items = menu ? GetMenuItemCount(menu) : -1;
      EndMenu();
    } else if (inMenuMode) {
      ++menuModes;
      EndMenu();
    }
  }
  static inline int opened = 0;
  static inline int menuModes = 0;
  static inline int items = 0;
};

}  // namespace

TEST_F(ResultActionsTest, ShiftF10OpensTheMenuOnTheSelectedRowAsTheMenuKeyDoes) {
  searchTwoFiles();
  select(1);
  SetFocus(list());
  MenuWatch::opened = 0;
  MenuWatch::menuModes = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &MenuWatch::Tick);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  for (UINT message : {WM_SYSKEYDOWN, WM_SYSKEYUP}) {
    MSG key{list(), message, VK_F10, message == WM_SYSKEYUP ? 0xC0000001 : 1, GetTickCount(), {}};
    if (!IsDialogMessageW(window->hwnd(), &key)) {
      TranslateMessage(&key);
      DispatchMessageW(&key);
    }
  }
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  const DWORD until = GetTickCount() + 200;
  while (GetTickCount() < until) {
    handlePendingMessages();
    Sleep(5);
  }
  KillTimer(nullptr, timer);
  EXPECT_EQ(MenuWatch::opened, 1);
  EXPECT_EQ(MenuWatch::menuModes, 0) << "the key's release enters no menu mode";
  EXPECT_EQ(MenuWatch::items, static_cast<int>(sorvane::kResultActions.size()));
  EXPECT_EQ(SendMessageW(list(), LB_GETCURSEL, 0, 0), 1);
}

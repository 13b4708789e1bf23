// The result list beyond the double-click: Enter, Ctrl+C, the context menu and the row tips.

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>

#include "search/ResultTip.h"
#include "ui/win32/ExplorerFileManager.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

namespace {

constexpr UINT_PTR kResultListSubclass = 1;
// Wide enough for a tip's excerpt of about 120 characters on one line.
constexpr int kTipWidthTwips = 12000;

// WM_CONTEXTMENU's position when the menu key or Shift+F10 asked for the menu.
bool FromKeyboard(LPARAM position) {
  return GET_X_LPARAM(position) == -1 && GET_Y_LPARAM(position) == -1;
}

bool ControlDown() {
  return GetKeyState(VK_CONTROL) < 0;
}

// Shift+F10, the menu key's other form. F10 is a system key, so it comes as WM_SYSKEYDOWN.
bool IsShiftF10(WPARAM key) {
  return key == VK_F10 && GetKeyState(VK_SHIFT) < 0;
}

}  // namespace

// Enter belongs to the list while it has the focus; the dialog handling would otherwise press
// the default button 查找. The tip follows the row under the pointer.
void frmMain::connectResultActions() {
  if (!services_.fileManager) {
    ownFileManager_ = std::make_unique<ExplorerFileManager>();
    services_.fileManager = ownFileManager_.get();
  }
  HWND list = control(ControlId::resultLst);
  SetWindowSubclass(list, &frmMain::ResultListProc, kResultListSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  DragAcceptFiles(hwnd_, TRUE);

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  resultTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(resultTip_, TTM_SETMAXTIPWIDTH, 0, scale_.Pixels(kTipWidthTwips));
}

LRESULT CALLBACK frmMain::ResultListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(list, &frmMain::ResultListProc, kResultListSubclass);
  LRESULT result = 0;
  if (reinterpret_cast<frmMain*>(self)->onResultListMessage(message, wParam, lParam, result))
    return result;
  return DefSubclassProc(list, message, wParam, lParam);
}

bool frmMain::onResultListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND list = control(ControlId::resultLst);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      result = DefSubclassProc(list, message, wParam, lParam);
      if (asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN)
        result |= DLGC_WANTALLKEYS;
      return true;
    }
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      if (IsShiftF10(wParam)) {
        showResultMenu(MAKELPARAM(-1, -1));
        return true;
      }
      if (message == WM_SYSKEYDOWN)
        return false;
      if (wParam == VK_RETURN && !ControlDown()) {
        resultLstDblClick();
        return true;
      }
      if (wParam == 'C' && ControlDown()) {
        runResultAction(sorvane::ResultAction::CopyPath);
        return true;
      }
      if (wParam == 'L' && ControlDown()) {
        showLinesWindow();
        return true;
      }
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Its release would otherwise enter the window's menu mode, as F10 alone does.
      return IsShiftF10(wParam);
    case WM_CHAR:
      // The Enter, Ctrl+C and Ctrl+L handled above; the list would search its rows for them.
      return wParam == L'\r' || wParam == 0x03 || wParam == 0x0C;
    case WM_CONTEXTMENU:
      showResultMenu(lParam);
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      relayToResultTip(message, wParam, lParam);
      return false;
    default:
      return false;
  }
}

// The row under a point of the list's client area, or -1 beside the rows.
int frmMain::resultRowAt(POINT client) const {
  const LRESULT hit = SendMessageW(control(ControlId::resultLst), LB_ITEMFROMPOINT, 0,
                                   MAKELPARAM(client.x, client.y));
  if (HIWORD(hit) != 0 || static_cast<std::size_t>(LOWORD(hit)) >= rows_.size())
    return -1;
  return LOWORD(hit);
}

// One tool covers the list; it is made anew whenever the pointer reaches another row, so that
// the tip hides and shows the new row's text after the usual delay.
void frmMain::relayToResultTip(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND list = control(ControlId::resultLst);
  if (message == WM_MOUSEMOVE) {
    const int row = resultRowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (row != tipRow_) {
      tipRow_ = row;
      TTTOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      tool.uFlags = TTF_IDISHWND;
      tool.hwnd = hwnd_;
      tool.uId = reinterpret_cast<UINT_PTR>(list);
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(resultTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
      if (row >= 0)
        SendMessageW(resultTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  MSG relayed{list, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
  SendMessageW(resultTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT frmMain::onNotify(const NMHDR& header) {
  if (header.hwndFrom == resultTip_ && header.code == TTN_GETDISPINFOW) {
    auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
    tipText_ = resultTipText(tipRow_);
    info.lpszText = const_cast<wchar_t*>(Wide(tipText_));
    info.hinst = nullptr;
  }
  return 0;
}

// The run's text, not the box's: the box may have changed since the results were found.
std::u16string frmMain::resultTipText(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
    return {};
  return sorvane::ResultTip(rows_[static_cast<std::size_t>(row)], state_.FindText);
}

const sorvane::SearchResult* frmMain::selectedResult() const {
  const LRESULT row = SendMessageW(control(ControlId::resultLst), LB_GETCURSEL, 0, 0);
  if (row == LB_ERR || static_cast<std::size_t>(row) >= rows_.size())
    return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

// A menu on a row selects that row first; beside the rows only 复制全部结果 can be chosen.
HMENU frmMain::prepareResultMenu(LPARAM position) {
  HWND list = control(ControlId::resultLst);
  bool onResult = false;
  if (FromKeyboard(position)) {
    onResult = selectedResult() != nullptr;
  } else {
    POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ScreenToClient(list, &point);
    const int row = resultRowAt(point);
    onResult = row >= 0;
    if (onResult)
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
  HMENU menu = CreatePopupMenu();
  for (sorvane::ResultAction action : sorvane::kResultActions) {
    const bool enabled = sorvane::ResultActionEnabled(action, onResult, !rows_.empty());
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                static_cast<UINT_PTR>(ResultMenuCommand(action)),
                Wide(sorvane::ResultActionText(action)));
  }
  return menu;
}

// From the keyboard the menu opens at the selected row, or at the list's corner.
void frmMain::showResultMenu(LPARAM position) {
  HWND list = control(ControlId::resultLst);
  HMENU menu = prepareResultMenu(position);
  POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (FromKeyboard(position)) {
    RECT row{};
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR)
      SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                   reinterpret_cast<LPARAM>(&row));
    at = POINT{row.left, row.bottom};
    ClientToScreen(list, &at);
  }
  const int chosen =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  if (chosen != 0)
    onCommand(chosen, 0);
}

void frmMain::runResultAction(sorvane::ResultAction action) {
  if (action == sorvane::ResultAction::Open) {
    resultLstDblClick();
    return;
  }
  if (action == sorvane::ResultAction::ShowLines) {
    showLinesWindow();
    return;
  }
  if (action == sorvane::ResultAction::ExportResults) {
    if (!rows_.empty())
      exportResults();
    return;
  }
  if (action == sorvane::ResultAction::CopyAllResults) {
    std::vector<std::u16string> paths;
    paths.reserve(rows_.size());
    for (const sorvane::SearchResult& row : rows_)
      paths.push_back(row.displayPath);
    if (!paths.empty())
      copyText(sorvane::ResultListText(paths, u"\r\n"));
    return;
  }
  const sorvane::SearchResult* selected = selectedResult();
  if (!selected)
    return;
  if (action == sorvane::ResultAction::ShowInFolder)
    services_.fileManager->ShowInFolder(selected->nativePath);
  else
    copyText(selected->displayPath);
}

// Another program holding the clipboard open leaves it as it was.
void frmMain::copyText(const std::u16string& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory)
    return;
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(hwnd_)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory))
    GlobalFree(memory);
  CloseClipboard();
}

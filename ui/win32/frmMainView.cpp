// The window as the view that a search run reports to.

#include <string>

#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

using sorvane::InputBox;

namespace {

std::u16string Decimal(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

void ShowText(HWND control, const std::u16string& text) {
  if (WindowText(control) != text)
    SetText(control, text);
}

std::size_t BoxIndex(InputBox box) {
  return static_cast<std::size_t>(box);
}

}  // namespace

void frmMain::AppendResult(const sorvane::SearchResult& result) {
  pendingResults_.push_back(result);
}

// The list box's outer width, as the layout gives it; the window's size is fixed, and the
// core asks at every match.
int frmMain::ResultListWidth() const {
  return resultListWidth_;
}

void frmMain::SetHorizontalExtent(int pixels) {
  SendMessageW(control(ControlId::resultLst), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels),
               0);
}

// A quit posted by the close is left for the outermost loop, which ends the program.
void frmMain::handleEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      beginClosing();
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (!IsDialogMessageW(hwnd_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void frmMain::showPendingLabels() {
  if (const auto counts = TakeCounts()) {
    ShowText(control(ControlId::folderNumLbl), Decimal(counts->folders));
    ShowText(control(ControlId::fileNumLbl), Decimal(counts->files));
    ShowText(control(ControlId::findFileNumLbl), Decimal(counts->found));
  }
  if (const auto currentFile = TakeCurrentFile())
    SetText(control(ControlId::curFileLbl), *currentFile);
}

// Results reach the list in batches with its drawing suspended, then the last one is scrolled
// into view and the list is drawn once.
void frmMain::showPendingResults() {
  if (pendingResults_.empty())
    return;
  HWND list = control(ControlId::resultLst);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (sorvane::SearchResult& result : pendingResults_) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(result.displayPath)));
    rows_.push_back(std::move(result));
  }
  pendingResults_.clear();
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void frmMain::ShowCriticalMessage(const std::u16string& text) {
  showPendingUpdates();
  if (services_.criticalMessage) {
    services_.criticalMessage(text);
    return;
  }
  MessageBoxW(hwnd_, Wide(text), L"Sorvane", MB_OK | MB_ICONERROR);
}

HWND frmMain::comboFor(InputBox box) const {
  switch (box) {
    case InputBox::Folder:
      return control(ControlId::folderCmb);
    case InputBox::Filter:
      return control(ControlId::fileCmb);
    case InputBox::Pattern:
      return control(ControlId::sorvaneCmb);
    case InputBox::Editor:
      return control(ControlId::editorCmb);
  }
  return control(ControlId::sorvaneCmb);
}

std::u16string frmMain::InputText(InputBox box) const {
  return WindowText(comboFor(box));
}

// The wait sleeps until a message arrives or the time is up, so the window stays responsive
// without keeping a processor busy. A close ends it at once.
void frmMain::FlashControl(InputBox box, std::int16_t seconds) {
  const DWORD t0 = GetTickCount();
  HWND combo = comboFor(box);
  SetFocus(combo);
  ++flashing_[BoxIndex(box)];
  repaintEdit(combo);
  const DWORD length = flashSecond_ * static_cast<DWORD>(std::max<std::int16_t>(seconds, 0));
  for (DWORD elapsed = GetTickCount() - t0; !closing_ && elapsed < length;
       elapsed = GetTickCount() - t0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, length - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    handleEvents();
  }
  --flashing_[BoxIndex(box)];
  repaintEdit(combo);
}

void frmMain::repaintEdit(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(combo, &info)) {
    InvalidateRect(info.hwndItem, nullptr, TRUE);
    UpdateWindow(info.hwndItem);
  }
}

// A combo box passes its edit field's colour message on to the window.
LRESULT frmMain::onEditColour(HDC dc, HWND edit) {
  for (InputBox box : sorvane::kInputBoxes) {
    if (flashing_[BoxIndex(box)] > 0 && GetParent(edit) == comboFor(box)) {
      SetBkColor(dc, kFlashBackground);
      return reinterpret_cast<LRESULT>(flashBrush_);
    }
  }
  return DefWindowProcW(hwnd_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(edit));
}

COLORREF frmMain::editBackground(ControlId box) const {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(control(box), &info);
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(hwnd_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(info.hwndItem));
  const COLORREF colour = GetBkColor(dc);
  DeleteDC(dc);
  return colour;
}

// The result list has the tooltip colours.
LRESULT frmMain::onListColour(HDC dc) {
  SetBkColor(dc, GetSysColor(COLOR_INFOBK));
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
}

// Labels, frames and the check box stand on the window's own face colour.
LRESULT frmMain::onStaticColour(HDC dc) {
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void frmMain::SetSearchCaption(const std::u16string& caption) {
  SetText(control(ControlId::SorvaneCmd), caption);
}

void frmMain::ShowRunTime(const std::u16string& text) {
  SetText(control(ControlId::runTimeLbl), text);
}

// An emptied list has no horizontal extent left from the last run.
void frmMain::ClearResults() {
  pendingResults_.clear();
  rows_.clear();
  tipRow_ = -1;
  HWND list = control(ControlId::resultLst);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 0, 0);
}

char16_t frmMain::DecimalSeparator() const {
  wchar_t separator[4] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) < 2)
    return u'.';
  return static_cast<char16_t>(separator[0]);
}

sorvane::HistoryBoxes frmMain::historyBoxes() {
  auto of = [this](InputBox box) -> sorvane::HistoryBox& { return historyBoxes_[BoxIndex(box)]; };
  return {of(InputBox::Folder), of(InputBox::Filter), of(InputBox::Pattern), of(InputBox::Editor)};
}

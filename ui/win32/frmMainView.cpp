// The window as the view that a search run reports to.

#include <string>

#include "settings/History.h"
#include "ui/win32/ComboHistoryBox.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

using sorvane::InputBox;

namespace {

// Repainting is what a pump costs, so messages are handled at most once a frame, and new
// results, whose list repaints as it scrolls, are shown a few times a second.
constexpr DWORD kFrameMilliseconds = 15;
constexpr DWORD kResultsMilliseconds = 100;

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

// The list box's outer width, as the design measures it; the window's size is fixed, and the
// core asks at every match.
int frmMain::ResultListWidth() const {
  return resultListWidth_;
}

// The core asks at every match once a path is wider than the list; the list learns the extent
// with the batch that holds the row.
void frmMain::SetHorizontalExtent(int pixels) {
  horizontalExtent_ = pixels;
}

// A stop press and a close both leave Idle set, so Idle alone says whether the run goes on.
bool frmMain::PumpEvents() {
  const DWORD now = GetTickCount();
  if (pumpedThisRun_ && now - lastPump_ < kFrameMilliseconds)
    return !state_.Idle;
  showPendingLabels();
  if (!resultsShownThisRun_ || now - lastResults_ >= kResultsMilliseconds)
    showPendingResults();
  handleMessages();
  pumpedThisRun_ = true;
  lastPump_ = GetTickCount();
  return !state_.Idle;
}

// The window's messages, with Tab, Enter and the default button handled as in a dialog. A quit
// posted by the close is left for the outermost loop, which ends the program.
void frmMain::handleMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      closing_ = true;
      state_.Idle = true;
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (!IsDialogMessageW(hwnd_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void frmMain::showPendingUpdates() {
  showPendingLabels();
  showPendingResults();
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

// Results reach the list in batches with its drawing suspended, its storage grown once for the
// batch (a list box grows it by a few rows at a time otherwise), then the last one is scrolled
// into view and the list is drawn once.
void frmMain::showPendingResults() {
  resultsShownThisRun_ = true;
  lastResults_ = GetTickCount();
  if (pendingResults_.empty())
    return;
  HWND list = control(ControlId::resultLst);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  std::size_t textBytes = 0;
  for (const sorvane::SearchResult& result : pendingResults_)
    textBytes += (result.displayPath.size() + 1) * sizeof(wchar_t);
  SendMessageW(list, LB_INITSTORAGE, pendingResults_.size(), static_cast<LPARAM>(textBytes));
  for (sorvane::SearchResult& result : pendingResults_) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(result.displayPath)));
    rows_.push_back(std::move(result));
  }
  pendingResults_.clear();
  if (SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0) != horizontalExtent_)
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(horizontalExtent_), 0);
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
    handleMessages();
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
      SetBkColor(dc, RGB(255, 128, 0));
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

// The first pump of a run handles messages at once, whatever the last run did.
void frmMain::RunStarted() {
  showPendingUpdates();
  pumpedThisRun_ = false;
  resultsShownThisRun_ = false;
}

void frmMain::RunEnded() {
  showPendingUpdates();
  pumpedThisRun_ = false;
  resultsShownThisRun_ = false;
}

void frmMain::ShowRunTime(const std::u16string& text) {
  SetText(control(ControlId::runTimeLbl), text);
}

// An emptied list has no horizontal extent left from the last run.
void frmMain::ClearResults() {
  pendingResults_.clear();
  horizontalExtent_ = 0;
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

void frmMain::SaveHistory() {
  ComboHistoryBox folder(control(ControlId::folderCmb)), filter(control(ControlId::fileCmb)),
      pattern(control(ControlId::sorvaneCmb)), editor(control(ControlId::editorCmb));
  sorvane::SaveHistory(sorvane::HistoryBoxes{folder, filter, pattern, editor}, IniPath, HistoryMax);
}

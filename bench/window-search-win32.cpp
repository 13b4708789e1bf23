// Runs one search through the real, shown Windows window (under Wine, or on Windows) and reports
// what it found and how long it took, from the press of the search button until the run's last
// row and its time label have been painted:
//   sorvane-window-search FOLDER EXTLIST TEXT [--subfolders]
// It prints "press=S" (the press handler alone), "shown=S" (the time label's own figure) and,
// last, "folders=N files=N found=N seconds=S" as the headless tool does, with S the time to the
// last paint.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/XPTheme.h"
#include "ui/win32/WideText.h"
#include "ui/win32/frmMain.h"

namespace {

int Usage() {
  std::fputs("usage: sorvane-window-search FOLDER EXTLIST TEXT [--subfolders]\n", stderr);
  return 2;
}

std::string Narrow(const std::u16string& text) {
  return std::string(text.begin(), text.end());  // digits and a separator only
}

// Watches the paints that show a run's end: the time label's, and the result list's that cover
// its last row (the list scrolls it into view). Armed once the press has returned.
class EndPaintWatch {
 public:
  EndPaintWatch(HWND list, HWND timeLabel) : list_(list), timeLabel_(timeLabel) {
    SetWindowSubclass(list_, &EndPaintWatch::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(timeLabel_, &EndPaintWatch::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~EndPaintWatch() {
    RemoveWindowSubclass(list_, &EndPaintWatch::Proc, 1);
    RemoveWindowSubclass(timeLabel_, &EndPaintWatch::Proc, 1);
  }
  EndPaintWatch(const EndPaintWatch&) = delete;
  EndPaintWatch& operator=(const EndPaintWatch&) = delete;

  void arm() {
    armed_ = true;
    labelPainted_ = false;
    lastRowPainted_ = SendMessageW(list_, LB_GETCOUNT, 0, 0) <= 0;
  }
  bool done() const { return labelPainted_ && lastRowPainted_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR self) {
    if (message == WM_PAINT)
      reinterpret_cast<EndPaintWatch*>(self)->seePaint(window);
    return DefSubclassProc(window, message, wParam, lParam);
  }

  void seePaint(HWND window) {
    if (!armed_)
      return;
    if (window == timeLabel_) {
      labelPainted_ = true;
      return;
    }
    const LRESULT rows = SendMessageW(list_, LB_GETCOUNT, 0, 0);
    RECT last{}, update{}, client{}, both{};
    GetClientRect(list_, &client);
    if (rows > 0 && GetUpdateRect(list_, &update, FALSE) &&
        SendMessageW(list_, LB_GETITEMRECT, static_cast<WPARAM>(rows - 1),
                     reinterpret_cast<LPARAM>(&last)) != LB_ERR &&
        IntersectRect(&last, &last, &client) && IntersectRect(&both, &last, &update))
      lastRowPainted_ = true;
  }

  HWND list_;
  HWND timeLabel_;
  bool armed_ = false;
  bool labelPainted_ = false;
  bool lastRowPainted_ = false;
};

// Handles the window's pending messages until the run's end has been painted; where nothing
// more is pending, the window is painted at once.
bool WaitForEndPaint(HWND window, const EndPaintWatch& watch) {
  const DWORD start = GetTickCount();
  while (!watch.done() && GetTickCount() - start < 10000) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!watch.done())
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  return watch.done();
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool subfolders = count == 5 && std::wstring(arguments[4]) == L"--subfolders";
  if (count != 4 && !subfolders)
    return Usage();
  EnableVisualStyles();

  // The settings file goes to a throwaway program folder.
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::filesystem::path programFolder =
      std::filesystem::path(temp) /
      (L"sorvane-window-search-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(programFolder);
  WindowServices services;
  services.criticalMessage = [](const std::u16string& text) {
    std::fwprintf(stderr, L"%ls\n", Wide(text));
  };
  frmMain window(services);
  ProgramFacts facts;
  facts.programFolder = programFolder;
  window.Load(facts);
  window.Show();

  SetText(window.control(ControlId::folderCmb), FromWide(arguments[1]));
  SetText(window.control(ControlId::fileCmb), FromWide(arguments[2]));
  SetText(window.control(ControlId::sorvaneCmb), FromWide(arguments[3]));
  if (subfolders)
    SendMessageW(window.control(ControlId::AllFolderChk), BM_CLICK, 0, 0);
  EndPaintWatch watch(window.control(ControlId::resultLst), window.control(ControlId::runTimeLbl));
  LARGE_INTEGER frequency, start, end, painted;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  SendMessageW(window.control(ControlId::SorvaneCmd), BM_CLICK, 0, 0);
  QueryPerformanceCounter(&end);
  watch.arm();
  if (!WaitForEndPaint(window.hwnd(), watch)) {
    std::fputs("the run's end was not painted\n", stderr);
    return 1;
  }
  QueryPerformanceCounter(&painted);
  const auto seconds = [&](const LARGE_INTEGER& to) {
    return double(to.QuadPart - start.QuadPart) / double(frequency.QuadPart);
  };

  // The run's own time, as the time label shows it and as the headless tool measures it.
  std::u16string shown = WindowText(window.control(ControlId::runTimeLbl));
  shown.pop_back();  // the unit
  for (char16_t& c : shown)
    if (c == window.DecimalSeparator())
      c = u'.';
  const sorvane::SearchState& state = window.state();
  std::printf("press=%.3f\n", seconds(end));
  std::printf("shown=%s\n", Narrow(shown).c_str());
  std::printf("folders=%d files=%d found=%d seconds=%.3f\n", state.FolderCount, state.FileCount,
              state.FoundCount, seconds(painted));
  LocalFree(arguments);
  std::filesystem::remove_all(programFolder);
  return 0;
}

// Runs one search through the real, shown Windows window (under Wine, or on Windows) and reports
// what it found and how long it took, as the headless tool does:
//   sorvane-window-search FOLDER EXTLIST TEXT [--subfolders]
// The last line is "folders=N files=N found=N seconds=S".

#include <windows.h>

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
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  SendMessageW(window.control(ControlId::SorvaneCmd), BM_CLICK, 0, 0);
  QueryPerformanceCounter(&end);

  // The run's own time, as the time label shows it and as the headless tool measures it.
  std::u16string shown = WindowText(window.control(ControlId::runTimeLbl));
  shown.pop_back();  // the unit
  for (char16_t& c : shown)
    if (c == window.DecimalSeparator())
      c = u'.';
  const sorvane::SearchState& state = window.state();
  std::printf("press=%.3f\n", double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart));
  std::printf("folders=%d files=%d found=%d seconds=%s\n", state.FolderCount, state.FileCount,
              state.FoundCount, Narrow(shown).c_str());
  LocalFree(arguments);
  std::filesystem::remove_all(programFolder);
  return 0;
}

#include "app/Common.h"

#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>

#include "app/XPTheme.h"
#include "app/win32/TrueColorIcon.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/frmMain.h"

namespace {

// The first argument as the system holds it, in UTF-16, so a folder named outside the ANSI
// code page arrives whole; main's argv would have it converted.
std::optional<std::filesystem::path> StartArgument() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::optional<std::filesystem::path> first;
  if (arguments && count > 1)
    first = std::filesystem::path(arguments[1]);
  LocalFree(arguments);
  return first;
}

}  // namespace

// The folder browser is a shell dialog and needs COM in a single-threaded apartment.
int Main(int /*argc*/, char** /*argv*/) {
  EnableVisualStyles();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  frmMain window;
  ProgramFacts facts;
  facts.setIcon = [](HWND shown) { SetTrueColorIcon(shown, u"", 0); };
  facts.startArgument = StartArgument();
  window.Load(facts);
  window.Show();
  const int status = RunMessageLoop(window.hwnd());
  CoUninitialize();
  return status;
}

#include "app/Common.h"

#include <objbase.h>

#include "app/XPTheme.h"
#include "app/win32/TrueColorIcon.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/frmMain.h"

// The folder browser is a shell dialog and needs COM in a single-threaded apartment.
int Main(int /*argc*/, char** /*argv*/) {
  EnableVisualStyles();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  frmMain window;
  ProgramFacts facts;
  facts.setIcon = [](HWND shown) { SetTrueColorIcon(shown, u"", 0); };
  window.Load(facts);
  window.Show();
  const int status = RunMessageLoop(window.hwnd());
  CoUninitialize();
  return status;
}

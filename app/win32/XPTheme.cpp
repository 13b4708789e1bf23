#include "app/XPTheme.h"

#include <windows.h>

#include <commctrl.h>

bool EnableVisualStyles() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = 8;
  controls.dwICC = ICC_USEREX_CLASSES;  // 0x200
  return InitCommonControlsEx(&controls) != FALSE;
}

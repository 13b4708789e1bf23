#pragma once

#include <windows.h>

// Runs the thread's messages until the program is told to quit, with Tab, Enter and the
// default button handled for window as in a dialog. Returns the quit's exit code.
inline int RunMessageLoop(HWND window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

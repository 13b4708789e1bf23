// The window tests create real windows in this process: the common controls and COM are set
// up as the program's start-up does.

#include <objbase.h>

#include <gtest/gtest.h>

#include "app/XPTheme.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  EnableVisualStyles();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int status = RUN_ALL_TESTS();
  CoUninitialize();
  return status;
}

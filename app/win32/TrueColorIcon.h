#pragma once

#include <windows.h>

#include <string>

// Gives window the small icon at iconIndex of an icon file or executable (WM_SETICON with
// ICON_SMALL). An empty or missing file means the program's own executable, whose icon group
// is the program's icon.
void SetTrueColorIcon(HWND window, const std::u16string& file, int iconIndex);

#pragma once

#include <windows.h>

#include <string>

// The system's folder browser (SHBrowseForFolderW) over owner, opening on initialDir, with the
// selected folder's path on its status line. Returns the chosen file-system folder, or "" when
// the user cancels.
std::u16string BrowseForFolder(HWND owner, const std::u16string& title,
                               const std::u16string& initialDir);

// The folder browser's callback: preselects the initial folder (data points at it) once the
// dialog is up and shows each newly selected folder's path as the status text. Returns 0.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);

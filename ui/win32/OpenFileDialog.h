#pragma once

#include <windows.h>

#include <string>

// The editor dialog's filters: "程序" for *.exe, then "所有文件" for *.*, each name and
// pattern followed by a NUL.
std::u16string EditorFilter();

// The system's open-file dialog (GetOpenFileNameW) over owner. Returns the chosen file's full
// path, or "" when the user cancels or the dialog fails; the editor button's click trims it
// (sorvane::BrowseEditorCmdClick). The file is not checked to exist.
std::u16string ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                  const std::u16string& title);

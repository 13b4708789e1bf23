#include "app/win32/TrueColorIcon.h"

#include <shellapi.h>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsFile.h"

namespace {

std::u16string IconSource(const std::u16string& file) {
  if (!file.empty() && platform::PathExists(platform::NativePath(file)))
    return file;
  return sorvane::AppDirFrom(platform::ProgramFolder()) + platform::ExecutableName() + u".exe";
}

}  // namespace

// The wide-character calls take any path the file system allows, not only ANSI ones.
void SetTrueColorIcon(HWND window, const std::u16string& file, int iconIndex) {
  const std::u16string path = IconSource(file);
  const std::wstring source(path.begin(), path.end());
  HINSTANCE module = GetModuleHandleW(source.c_str());
  HICON icon = ExtractIconW(module, source.c_str(), static_cast<UINT>(iconIndex));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

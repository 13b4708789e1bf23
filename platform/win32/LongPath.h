#pragma once

// Paths in the "\\?\" form, which lifts the MAX_PATH limit of the wide file functions. Used by
// the Win32 file-system code only.

#include <windows.h>

#include <filesystem>
#include <string>

namespace platform::win32 {

// The "\\?\" form of path ("\\?\UNC\server\share\..." for a UNC path). A relative path is made
// absolute against the current folder, and "." and ".." are resolved first, since the long
// form is passed to the file system as it stands. A path already in the "\\?\" or "\\.\" form
// is returned unchanged; an empty path stays empty.
inline std::wstring LongPath(const std::filesystem::path& path) {
  std::wstring given = path.native();
  if (given.empty())
    return given;
  if (given.starts_with(LR"(\\?\)") || given.starts_with(LR"(\\.\)"))
    return given;

  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {  // too small: length is the size needed, NUL included
    full.resize(length);
    length = GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
  }
  if (length == 0 || length >= full.size())
    return given;
  full.resize(length);

  if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)"))
    return full;
  if (full.starts_with(LR"(\\)"))
    return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

}  // namespace platform::win32

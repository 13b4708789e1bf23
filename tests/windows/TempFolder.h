#pragma once

// Helpers for the Windows tests that work on paths of any length.

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/LongPath.h"
#include "tests/common/TempFolder.h"

namespace sorvane::test {

// The shared temporary folder, emptied with the wide long-path calls: a tree deeper than
// MAX_PATH is more than std::filesystem::remove_all can remove there.
class TempFolder : public ::TempFolder {
 public:
  ~TempFolder() { RemoveTree(platform::win32::LongPath(Root())); }

  const std::filesystem::path& path() const { return Root(); }

  static bool MakeFolder(const std::filesystem::path& folder) {
    return CreateDirectoryW(platform::win32::LongPath(folder).c_str(), nullptr) != 0;
  }

  static bool WriteFile(const std::filesystem::path& file, const std::string& bytes,
                        DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE handle = CreateFileW(platform::win32::LongPath(file).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
      return false;
    DWORD written = 0;
    bool ok =
        ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(handle);
    return ok;
  }

 private:
  // Removes a tree given in the long form; links are removed, never followed.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
          continue;
        const std::wstring path = folder + L"\\" + name;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool isLink = entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (isFolder && !isLink) {
          RemoveTree(path);
        } else if (!DeleteFileW(path.c_str())) {
          RemoveDirectoryW(path.c_str());
        }
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }
};

}  // namespace sorvane::test

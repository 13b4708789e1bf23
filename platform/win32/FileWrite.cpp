#include "platform/FileWrite.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/LongPath.h"

namespace platform {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Writes, flushes and closes file; false when any step failed.
bool WriteAndClose(HANDLE file, std::string_view bytes) {
  const bool done = WriteAll(file, bytes) && FlushFileBuffers(file);
  return CloseHandle(file) && done;
}

}  // namespace

NewFileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::wstring name = win32::LongPath(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileStatus::NameTaken
                                                                       : NewFileStatus::Failed;
  }
  if (WriteAndClose(file, bytes))
    return NewFileStatus::Created;
  DeleteFileW(name.c_str());
  return NewFileStatus::Failed;
}

ReplaceStatus RenameOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (MoveFileExW(win32::LongPath(source).c_str(), win32::LongPath(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ReplaceStatus::Replaced;
  // A target held open without delete sharing: Windows reports a sharing violation, Wine
  // access denied. The caller has already made sure the file is not read-only.
  const DWORD error = GetLastError();
  const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                     error == ERROR_LOCK_VIOLATION;
  return inUse ? ReplaceStatus::TargetInUse : ReplaceStatus::Failed;
}

bool OverwriteFile(const std::filesystem::path& path, std::string_view bytes) {
  HANDLE file =
      CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file != INVALID_HANDLE_VALUE && WriteAndClose(file, bytes);
}

}  // namespace platform

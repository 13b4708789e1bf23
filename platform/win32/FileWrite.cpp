#include "platform/FileWrite.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/Handle.h"
#include "platform/win32/LongPath.h"

namespace platform {
namespace {

using win32::Handle;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Writes from the start of file, sets its length to that of bytes and flushes.
bool PutWhole(HANDLE file, std::string_view bytes) {
  LARGE_INTEGER start{}, length{};
  length.QuadPart = static_cast<LONGLONG>(bytes.size());
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
         SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
         FlushFileBuffers(file);
}

bool ReadAll(HANDLE file, std::string& bytes) {
  char buffer[64 * 1024];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
    if (got == 0)
      return true;
    bytes.append(buffer, got);
  }
  return false;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A "\\?\" path in the usual form when it fits in MAX_PATH, as messages show paths.
std::wstring ShortForm(const std::wstring& longPath) {
  std::wstring usual = longPath;
  if (longPath.starts_with(LR"(\\?\UNC\)"))
    usual = LR"(\\)" + longPath.substr(8);
  else if (longPath.starts_with(LR"(\\?\)") && longPath.size() >= 7 && longPath[5] == L':')
    usual = longPath.substr(4);
  return usual.size() < MAX_PATH ? usual : longPath;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::u16string SystemErrorText(int error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string result;
  if (length != 0 && text != nullptr)
    result.assign(reinterpret_cast<const char16_t*>(text), length);
  LocalFree(text);
  while (!result.empty() && (result.back() == u'\r' || result.back() == u'\n'))
    result.pop_back();
  if (result.empty())
    result = u"error " + std::u16string(reinterpret_cast<const char16_t*>(
                             std::to_wstring(static_cast<DWORD>(error)).c_str()));
  return result;
}

int WriteRefusal(const std::filesystem::path& path) {
  const std::wstring name = win32::LongPath(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return IsMissing(error) ? 0 : static_cast<int>(error);
  }
  // What CreateFileW answers for a folder or a read-only file opened for writing.
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  Handle probe(CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe.IsValid()) {
    const DWORD error = GetLastError();
    return IsMissing(error) ? 0 : static_cast<int>(error);
  }
  return 0;
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  const std::wstring name = win32::LongPath(path);
  Handle file(CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsValid())
    return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(),
                                           static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  if (length >= final.size()) {
    final.resize(length);
    length = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED);
  }
  if (length == 0 || length >= final.size())
    return path;
  final.resize(length);
  // The same name spelled otherwise is the same file: keep the caller's spelling.
  const bool same =
      CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), name.c_str(),
                           static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
  return same ? path : std::filesystem::path(ShortForm(final));
}

// Windows files have no permissions of their own beyond the read-only attribute, and a file
// with it is never replaced, so model has nothing to give.
NewFileResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                           const std::filesystem::path&) {
  const std::wstring name = win32::LongPath(path);
  Handle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    const DWORD error = GetLastError();
    const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return {taken ? NewFileStatus::NameTaken : NewFileStatus::Failed, static_cast<int>(error)};
  }
  const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  const DWORD error = written ? ERROR_SUCCESS : GetLastError();
  if (file.Close() && written)
    return {NewFileStatus::Created};
  DeleteFileW(name.c_str());
  return {NewFileStatus::Failed, static_cast<int>(error != ERROR_SUCCESS ? error : GetLastError())};
}

ReplaceResult RenameOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (MoveFileExW(win32::LongPath(source).c_str(), win32::LongPath(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {ReplaceStatus::Replaced};
  // A target held open without delete sharing: Windows reports a sharing violation, Wine
  // access denied. The caller has already made sure the file is not read-only.
  const DWORD error = GetLastError();
  const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                     error == ERROR_LOCK_VIOLATION;
  return {inUse ? ReplaceStatus::TargetInUse : ReplaceStatus::Failed, static_cast<int>(error)};
}

int OverwriteFile(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string old;
  if (!file.IsValid() || !ReadAll(file.get(), old))
    return static_cast<int>(GetLastError());
  if (PutWhole(file.get(), bytes))
    return 0;
  const DWORD error = GetLastError();
  PutWhole(file.get(), old);
  return static_cast<int>(error);
}

bool IsDanglingLink(const std::filesystem::path& path) {
  const std::wstring name = win32::LongPath(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      return false;
    Handle named(CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !named.IsValid() && IsMissing(GetLastError());
  }
  if (GetLastError() != ERROR_FILE_NOT_FOUND)
    return false;
  // Nothing is seen there; a name that is taken all the same is a link Wine hides.
  Handle probe(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (probe.IsValid())
    return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int CreateThroughLink(const std::filesystem::path& path, std::string_view bytes) {
  Handle file(CreateFileW(win32::LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid())
    return static_cast<int>(GetLastError());
  const bool written = PutWhole(file.get(), bytes);
  const DWORD error = written ? ERROR_SUCCESS : GetLastError();
  const bool closed = file.Close();
  return written && closed ? 0 : static_cast<int>(error != ERROR_SUCCESS ? error : GetLastError());
}

unsigned long CurrentProcessId() {
  return GetCurrentProcessId();
}

bool ProcessIsRunning(unsigned long id) {
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
  if (!process.IsValid())
    return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  return GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
}

}  // namespace platform

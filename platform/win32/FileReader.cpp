#include <windows.h>

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/win32/LongPath.h"

namespace platform {
namespace {

const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

// Opens a regular file for reading. Sharing read, write and delete lets an editor that holds
// the file open keep saving it while it is searched. A folder, a device or a pipe is refused.
HANDLE OpenRegularFile(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return file;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    SetLastError(ERROR_SUCCESS);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

}  // namespace

// The file's kind is checked on the handle's own information whatever the origin.
FileReader::FileReader(const NativeString& path, FileOrigin /*origin*/)
    : handle_(reinterpret_cast<std::intptr_t>(OpenRegularFile(path))) {
  if (handle_ == kClosed)
    error_ = GetLastError();
}

FileReader::~FileReader() {
  if (IsOpen())
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::IsOpen() const {
  return handle_ != kClosed;
}

// The file is opened for a sequential scan, which has the cache manager read ahead of each
// read; Windows has no hint for a whole file to come.
void FileReader::WillRead() {}

// ReadFile cannot be asked for the cache's part alone, so a miss is never seen.
void FileReader::ReportCacheMiss(CacheMissListener& /*listener*/) {}

std::ptrdiff_t FileReader::Read(char* buffer, std::size_t size) {
  if (!IsOpen())
    return -1;
  // ReadFile takes a 32-bit count; a shorter read is allowed by the contract.
  DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, wanted, &got, nullptr)) {
    error_ = GetLastError();
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

bool FileReader::Rewind() {
  LARGE_INTEGER start{};
  return IsOpen() &&
         SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), start, nullptr, FILE_BEGIN) != 0;
}

}  // namespace platform

#include "platform/FileSystem.h"

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/Handle.h"
#include "platform/win32/LongPath.h"

namespace platform {
namespace {

using win32::Handle;
using win32::LongPath;

// Opens a file or folder for its attributes only, following links; backup semantics is what
// lets CreateFileW open a folder.
Handle OpenForQuery(const std::wstring& longPath) {
  return Handle(CreateFileW(longPath.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// On failure the last error is still the one that made it fail.
std::optional<BY_HANDLE_FILE_INFORMATION> TargetInformation(const std::wstring& longPath) {
  BY_HANDLE_FILE_INFORMATION info{};
  DWORD error = ERROR_SUCCESS;
  {
    Handle handle = OpenForQuery(longPath);
    if (!handle.IsValid() || !GetFileInformationByHandle(handle.get(), &info))
      error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return std::nullopt;
  }
  return info;
}

// The attributes of what path finally names: a link (reparse point) is followed to its
// target, and a link whose target is missing counts as nothing.
std::optional<DWORD> TargetAttributes(const std::wstring& longPath, DWORD ownAttributes) {
  if (!(ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return ownAttributes;
  auto info = TargetInformation(longPath);
  if (!info)
    return std::nullopt;
  return info->dwFileAttributes;
}

std::optional<DWORD> TargetAttributes(const std::wstring& longPath) {
  DWORD own = GetFileAttributesW(longPath.c_str());
  if (own == INVALID_FILE_ATTRIBUTES)
    return std::nullopt;
  return TargetAttributes(longPath, own);
}

bool IsFolder(DWORD attributes) {
  return attributes & FILE_ATTRIBUTE_DIRECTORY;
}

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

std::wstring WithSeparator(std::wstring folder) {
  if (!folder.ends_with(L'\\'))
    folder += L'\\';
  return folder;
}

// Files the entry under files or subfolders by what it names; a dangling link is left out.
void AddEntry(const std::wstring& folder, const WIN32_FIND_DATAW& entry, FolderListing& listing) {
  if (IsDotEntry(entry.cFileName))
    return;
  auto attributes = TargetAttributes(folder + entry.cFileName, entry.dwFileAttributes);
  if (!attributes)
    return;
  (IsFolder(*attributes) ? listing.subfolders : listing.files).emplace_back(entry.cFileName);
}

// A long listing asks whether to go on this often: a few hundred entries take well under a
// frame to list, and asking costs next to nothing beside them.
constexpr std::size_t kEntriesBetweenAsks = 256;

}  // namespace

FolderListing ListFolder(const NativeString& folder, const std::function<bool()>& goOn) {
  FolderListing listing;
  const std::wstring base = WithSeparator(LongPath(folder));
  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileExW((base + L'*').c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A drive's root has no "." entry, so an empty root reports that nothing matched.
    if (error != ERROR_FILE_NOT_FOUND || !FolderExists(folder)) {
      listing.status = ListStatus::Failed;
      listing.error = error;
    }
    return listing;
  }
  std::size_t entries = 0;
  bool brokenOff = false;
  do {
    AddEntry(base, entry, listing);
    if (++entries % kEntriesBetweenAsks == 0 && goOn && !goOn()) {
      brokenOff = true;
      break;
    }
  } while (FindNextFileW(find, &entry));
  DWORD error = brokenOff ? ERROR_CANCELLED : GetLastError();
  if (error != ERROR_NO_MORE_FILES) {
    listing.status = ListStatus::Failed;  // the entries so far stay
    listing.error = error;
  }
  FindClose(find);
  return listing;
}

bool FolderExists(const std::filesystem::path& path) {
  auto attributes = TargetAttributes(LongPath(path));
  return attributes && IsFolder(*attributes);
}

bool IsOrdinaryFile(const std::filesystem::path& path) {
  const std::wstring longPath = LongPath(path);
  DWORD own = GetFileAttributesW(longPath.c_str());
  if (own == INVALID_FILE_ATTRIBUTES || (own & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
    return false;
  }
  auto target = TargetAttributes(longPath, own);
  return target && !IsFolder(*target);
}

bool PathExists(const std::filesystem::path& path) {
  return TargetAttributes(LongPath(path)).has_value();
}

FolderLookup LookUpFolder(const NativeString& folder) {
  auto info = TargetInformation(LongPath(folder));
  if (!info) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED)
      return {FolderLookup::Result::Refused, {}, error};
    return {};
  }
  if (!IsFolder(info->dwFileAttributes))
    return {};
  return {FolderLookup::Result::Found,
          {info->dwVolumeSerialNumber,
           static_cast<std::uint64_t>(info->nFileIndexHigh) << 32 | info->nFileIndexLow}};
}

FolderRead ReadFolder(const NativeString& folder, const std::function<bool()>& goOn) {
  FolderRead read{LookUpFolder(folder), {}};
  if (read.lookup.result == FolderLookup::Result::Found)
    read.listing = ListFolder(folder, goOn);
  return read;
}

}  // namespace platform

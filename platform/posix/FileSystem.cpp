#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/posix/LongPath.h"

namespace platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A long listing asks whether to go on this often: a few hundred entries take well under a
// frame to list, and asking costs next to nothing beside them.
constexpr std::size_t kEntriesBetweenAsks = 256;

using posix::OpenLongPath;
using posix::StatLongPath;

// The kind of an entry, with links resolved; 0 for a dangling link or an entry that vanished.
mode_t EntryKind(int dirFd, const dirent& entry) {
  if (entry.d_type == DT_DIR)
    return S_IFDIR;
  if (entry.d_type == DT_REG)
    return S_IFREG;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
    return S_IFIFO;  // FIFO, socket or device: never listed
  struct stat info {};
  if (fstatat(dirFd, entry.d_name, &info, 0) != 0)
    return 0;
  return info.st_mode & S_IFMT;
}

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

}  // namespace

FolderListing ListFolder(const NativeString& folder, const std::function<bool()>& goOn) {
  FolderListing listing;
  const int fd = OpenLongPath(folder, kFolderFlags);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    listing.status = ListStatus::Failed;
    listing.error = static_cast<unsigned long>(errno);
    if (fd >= 0)
      close(fd);
    return listing;
  }
  for (std::size_t entries = 1;; ++entries) {
    if (entries % kEntriesBetweenAsks == 0 && goOn && !goOn()) {
      listing.status = ListStatus::Failed;
      break;
    }
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) {
        listing.status = ListStatus::Failed;  // what was listed before the failure is kept
        listing.error = static_cast<unsigned long>(errno);
      }
      break;
    }
    if (IsDotEntry(entry->d_name))
      continue;
    const mode_t kind = EntryKind(dirfd(dir), *entry);
    if (kind == S_IFDIR)
      listing.subfolders.emplace_back(entry->d_name);
    else if (kind == S_IFREG)
      listing.files.emplace_back(entry->d_name);
  }
  closedir(dir);
  return listing;
}

bool FolderExists(const std::filesystem::path& path) {
  struct stat info {};
  return StatLongPath(path.native(), info) && S_ISDIR(info.st_mode);
}

bool IsOrdinaryFile(const std::filesystem::path& path) {
  struct stat info {};
  if (!StatLongPath(path.native(), info) || !S_ISREG(info.st_mode))
    return false;
  const std::string name = path.filename().native();
  return !name.empty() && name[0] != '.';
}

bool PathExists(const std::filesystem::path& path) {
  struct stat info {};
  return StatLongPath(path.native(), info);
}

FolderLookup LookUpFolder(const NativeString& folder) {
  struct stat info {};
  if (!StatLongPath(folder, info)) {
    if (errno == EACCES || errno == EPERM)
      return {FolderLookup::Result::Refused, {}, static_cast<unsigned long>(errno)};
    return {};
  }
  if (!S_ISDIR(info.st_mode))
    return {};
  return {FolderLookup::Result::Found,
          {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

}  // namespace platform

#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

#ifdef O_PATH
constexpr int kLookupFlags = O_PATH | O_CLOEXEC;
#else
constexpr int kLookupFlags = O_RDONLY | O_CLOEXEC;
#endif
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Closes a descriptor without disturbing errno, which the caller still has to read.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// The end of the next piece of path starting at pos: the whole rest when it is shorter than
// PATH_MAX, otherwise the last separator that keeps the piece below it. npos when one name
// alone is too long.
std::size_t PieceEnd(const std::string& path, std::size_t pos) {
  if (path.size() - pos < PATH_MAX)
    return path.size();
  const std::size_t slash = path.rfind('/', pos + PATH_MAX - 1);
  return (slash == std::string::npos || slash <= pos) ? std::string::npos : slash;
}

// Opens a path of any length: the system refuses paths of PATH_MAX bytes or more, so a long
// one is opened piece by piece, each piece relative to the folder the previous one reached.
// Returns a descriptor, or -1 with errno set.
int OpenLong(const std::string& path, int flags) {
  if (path.size() < PATH_MAX)
    return open(path.c_str(), flags);
  int dir = AT_FDCWD;
  std::size_t pos = 0;
  if (path[0] == '/') {
    dir = open("/", kLookupFlags | O_DIRECTORY);
    pos = path.find_first_not_of('/');
  }
  while (true) {
    const std::size_t end = PieceEnd(path, pos);
    if (end == std::string::npos) {
      if (dir != AT_FDCWD)
        close(dir);
      errno = ENAMETOOLONG;
      return -1;
    }
    // Separators alone after the piece still leave it the last one: it is opened as asked.
    const std::size_t following = path.find_first_not_of('/', end);
    const bool last = following == std::string::npos;
    const std::string piece = path.substr(pos, end - pos);
    const int next = openat(dir, piece.c_str(), last ? flags : kLookupFlags | O_DIRECTORY);
    if (dir != AT_FDCWD)
      CloseKeepingErrno(dir);
    if (next < 0 || last)
      return next;
    dir = next;
    pos = following;
  }
}

// stat() for a path of any length, following links.
bool StatLong(const std::string& path, struct stat& info) {
  if (path.size() < PATH_MAX)
    return stat(path.c_str(), &info) == 0;
  const int fd = OpenLong(path, kLookupFlags);
  if (fd < 0)
    return false;
  const bool ok = fstat(fd, &info) == 0;
  close(fd);
  return ok;
}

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

FolderListing ListFolder(const std::filesystem::path& folder) {
  FolderListing listing;
  const int fd = OpenLong(folder.native(), kFolderFlags);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    listing.status = ListStatus::Failed;
    if (fd >= 0)
      close(fd);
    return listing;
  }
  while (true) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0)
        listing.status = ListStatus::Failed;  // what was listed before the failure is kept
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
  return StatLong(path.native(), info) && S_ISDIR(info.st_mode);
}

bool IsOrdinaryFile(const std::filesystem::path& path) {
  struct stat info {};
  if (!StatLong(path.native(), info) || !S_ISREG(info.st_mode))
    return false;
  const std::string name = path.filename().native();
  return !name.empty() && name[0] != '.';
}

bool PathExists(const std::filesystem::path& path) {
  struct stat info {};
  return StatLong(path.native(), info);
}

std::optional<FolderId> IdentifyFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (!StatLong(folder.native(), info) || !S_ISDIR(info.st_mode))
    return std::nullopt;
  return FolderId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace platform

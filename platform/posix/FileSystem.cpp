#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// What one call lists at most: a few hundred entries of common names.
constexpr std::size_t kListingBuffer = 32 * 1024;

using posix::OpenLongPath;
using posix::StatLongPath;

// The kind of an entry, with links resolved; 0 for a dangling link or an entry that vanished.
mode_t EntryKind(int dirFd, unsigned char type, const char* name) {
  if (type == DT_DIR)
    return S_IFDIR;
  if (type == DT_REG)
    return S_IFREG;
  if (type != DT_LNK && type != DT_UNKNOWN)
    return S_IFIFO;  // FIFO, socket or device: never listed
  struct stat info {};
  if (fstatat(dirFd, name, &info, 0) != 0)
    return 0;
  return info.st_mode & S_IFMT;
}

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Makes room at least twice as large as the last, so that a folder of many reads still
// costs few steps in all.
void Reserve(std::vector<std::filesystem::path>& names, std::size_t count) {
  if (count > names.capacity())
    names.reserve(std::max(count, 2 * names.capacity()));
}

// Makes room for the files and subfolders among a read of entries at once, rather than an
// allocation and a copy for each step of growing lists. An entry of unknown kind or a link may
// be either.
void ReserveFor(FolderListing& listing, const char* entries, long bytes) {
  std::size_t files = listing.files.size();
  std::size_t subfolders = listing.subfolders.size();
  for (long offset = 0; offset < bytes;) {
    const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
    offset += entry->d_reclen;
    if (IsDotEntry(entry->d_name))
      continue;
    const bool either = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    files += either || entry->d_type == DT_REG;
    subfolders += either || entry->d_type == DT_DIR;
  }
  Reserve(listing.files, files);
  Reserve(listing.subfolders, subfolders);
}

// Lists an open folder straight from its descriptor: fdopendir would look at the descriptor
// twice more for each folder.
FolderListing ListOpenFolder(int fd, const std::function<bool()>& goOn) {
  FolderListing listing;
  alignas(dirent64) char buffer[kListingBuffer];
  std::size_t entries = 0;
  for (;;) {
    const long bytes = getdents64(fd, buffer, sizeof buffer);
    if (bytes <= 0) {
      if (bytes < 0 && errno != EINTR) {
        listing.status = ListStatus::Failed;  // what was listed before the failure is kept
        listing.error = static_cast<unsigned long>(errno);
      }
      if (bytes == 0 || errno != EINTR)
        return listing;
      continue;
    }
    ReserveFor(listing, buffer, bytes);
    for (long offset = 0; offset < bytes;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      offset += entry->d_reclen;
      if (++entries % kEntriesBetweenAsks == 0 && goOn && !goOn()) {
        listing.status = ListStatus::Failed;
        return listing;
      }
      if (IsDotEntry(entry->d_name))
        continue;
      const mode_t kind = EntryKind(fd, entry->d_type, entry->d_name);
      if (kind == S_IFDIR)
        listing.subfolders.emplace_back(entry->d_name);
      else if (kind == S_IFREG)
        listing.files.emplace_back(entry->d_name);
    }
  }
}

FolderId IdOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

FolderListing ListFolder(const NativeString& folder, const std::function<bool()>& goOn) {
  const int fd = OpenLongPath(folder, kFolderFlags);
  if (fd < 0)
    return {ListStatus::Failed, {}, {}, static_cast<unsigned long>(errno)};
  FolderListing listing = ListOpenFolder(fd, goOn);
  close(fd);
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
  return {FolderLookup::Result::Found, IdOf(info)};
}

FolderRead ReadFolder(const NativeString& folder, const std::function<bool()>& goOn) {
  const int fd = OpenLongPath(folder, kFolderFlags);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0) {
    FolderRead read{{FolderLookup::Result::Found, IdOf(info)}, ListOpenFolder(fd, goOn)};
    close(fd);
    return read;
  }
  // Seldom: only a look-up by path tells a missing folder from one that may not be entered
  // and from one that may be entered but not listed.
  const unsigned long error = static_cast<unsigned long>(errno);
  if (fd >= 0)
    close(fd);
  FolderRead read{LookUpFolder(folder), {}};
  if (read.lookup.result == FolderLookup::Result::Found)
    read.listing = {ListStatus::Failed, {}, {}, error};
  return read;
}

}  // namespace platform

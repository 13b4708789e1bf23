#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/posix/LongPath.h"

namespace platform {
namespace {

constexpr int kClosed = -1;
// Without blocking, so that a FIFO cannot hang the reader before it is refused.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

// What was opened, if it is a regular file; else closed, with errno kept from a failed look
// and 0 for a file of another kind. On an open descriptor the look costs next to nothing, and
// it tells the file's size, which saves the call that would only find the end.
int KeepIfRegular(int fd, struct stat& info) {
  if (fd == kClosed)
    return kClosed;
  const bool statFailed = fstat(fd, &info) != 0;
  if (statFailed || !S_ISREG(info.st_mode)) {
    const int error = statFailed ? errno : 0;
    close(fd);
    errno = error;
    return kClosed;
  }
  // O_NONBLOCK stays: on a regular file it has no effect, and clearing it costs a call.
  return fd;
}

int OpenRegularFile(const std::string& path, struct stat& info) {
  return KeepIfRegular(posix::OpenLongPath(path, kReadFlags), info);
}

// A file listed as regular, not followed if a link has taken its place since (ELOOP): the link
// is then opened the checked way. What was opened is still checked, since a device or a FIFO
// may have been put in the file's place too.
int OpenListedFile(const std::string& path, struct stat& info) {
  const int fd = posix::OpenLongPath(path, kReadFlags | O_NOFOLLOW);
  if (fd == kClosed && errno == ELOOP)
    return OpenRegularFile(path, info);
  return KeepIfRegular(fd, info);
}

int OpenFile(const std::string& path, FileOrigin origin, struct stat& info) {
  return origin == FileOrigin::Listed ? OpenListedFile(path, info) : OpenRegularFile(path, info);
}

ssize_t ReadFromCache(int fd, char* buffer, std::size_t size) {
  iovec piece{buffer, size};
  // Offset -1: from the file's own position, which the read moves on, as read does.
  return preadv2(fd, &piece, 1, -1, RWF_NOWAIT);
}

}  // namespace

FileReader::FileReader(const NativeString& path, FileOrigin origin) {
  struct stat info {};
  handle_ = OpenFile(path, origin, info);
  if (handle_ == kClosed)
    error_ = static_cast<unsigned long>(errno);
  else
    openedSize_ = static_cast<std::uint64_t>(info.st_size);
}

FileReader::~FileReader() {
  if (IsOpen())
    close(static_cast<int>(handle_));
}

bool FileReader::IsOpen() const {
  return handle_ != kClosed;
}

void FileReader::WillRead() {
  if (IsOpen())
    (void)posix_fadvise(static_cast<int>(handle_), 0, 0, POSIX_FADV_WILLNEED);
}

void FileReader::ReportCacheMiss(CacheMissListener& listener) {
  cacheMissListener_ = &listener;
}

std::ptrdiff_t FileReader::Read(char* buffer, std::size_t size) {
  if (!IsOpen())
    return -1;
  if (ended_ || size == 0)
    return 0;
  if (size > SSIZE_MAX)
    size = SSIZE_MAX;
  const int fd = static_cast<int>(handle_);
  ssize_t count = -1;
  CacheMissListener* const listener = std::exchange(cacheMissListener_, nullptr);
  if (listener != nullptr && position_ == 0) {
    // Short of what the file held at opening, or refused (not in the cache, or a file system
    // that cannot tell): the rest comes from the disk. What did come is kept.
    count = ReadFromCache(fd, buffer, size);
    const std::uint64_t expected = std::min<std::uint64_t>(size, openedSize_);
    if (count < 0 || static_cast<std::uint64_t>(count) < expected)
      listener->CacheMissed();
  }
  if (count < 0) {
    do {
      count = read(fd, buffer, size);
    } while (count < 0 && errno == EINTR);
  }
  if (count < 0) {
    error_ = static_cast<unsigned long>(errno);
    return count;
  }
  position_ += static_cast<std::uint64_t>(count);
  // A regular file comes short only at its end; at the size it had when opened that is no
  // file system's own piecemeal reading either.
  ended_ = static_cast<std::size_t>(count) < size && position_ == openedSize_;
  return count;
}

bool FileReader::Rewind() {
  if (!IsOpen() || lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0)
    return false;
  position_ = 0;
  ended_ = false;
  return true;
}

}  // namespace platform

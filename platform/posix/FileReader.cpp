#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/FileSystem.h"
#include "platform/posix/LongPath.h"

namespace platform {
namespace {

constexpr int kClosed = -1;
// Without blocking, so that a FIFO cannot hang the reader before it is refused.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

int OpenRegularFile(const std::string& path) {
  const int fd = posix::OpenLongPath(path, kReadFlags);
  if (fd == kClosed)
    return kClosed;
  struct stat info {};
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

// A file listed as regular, not followed if a link has taken its place since (ELOOP): the link
// is then opened the checked way. What was opened is still checked, since a device or a FIFO
// may have been put in the file's place too; on an open descriptor that costs next to nothing.
int OpenListedFile(const std::string& path) {
  const int fd = posix::OpenLongPath(path, kReadFlags | O_NOFOLLOW);
  if (fd == kClosed && errno == ELOOP)
    return OpenRegularFile(path);
  struct stat info;
  if (fd != kClosed && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    return kClosed;
  }
  return fd;
}

}  // namespace

FileReader::FileReader(const NativeString& path, FileOrigin origin)
    : handle_(origin == FileOrigin::Listed ? OpenListedFile(path) : OpenRegularFile(path)) {
  if (handle_ == kClosed)
    error_ = static_cast<unsigned long>(errno);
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

std::ptrdiff_t FileReader::Read(char* buffer, std::size_t size) {
  if (!IsOpen())
    return -1;
  if (size > SSIZE_MAX)
    size = SSIZE_MAX;
  ssize_t count;
  do {
    count = read(static_cast<int>(handle_), buffer, size);
  } while (count < 0 && errno == EINTR);
  if (count < 0)
    error_ = static_cast<unsigned long>(errno);
  return count;
}

bool FileReader::Rewind() {
  return IsOpen() && lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0;
}

}  // namespace platform

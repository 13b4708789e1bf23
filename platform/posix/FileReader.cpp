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

// Opens without blocking, so that a FIFO cannot hang the reader before it is refused.
int OpenRegularFile(const std::string& path) {
  const int fd = posix::OpenLongPath(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd == kClosed)
    return kClosed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kClosed;
  }
  // O_NONBLOCK stays: on a regular file it has no effect, and clearing it costs a call.
  return fd;
}

}  // namespace

FileReader::FileReader(const std::filesystem::path& path)
    : handle_(OpenRegularFile(path.native())) {}

FileReader::~FileReader() {
  if (IsOpen())
    close(static_cast<int>(handle_));
}

bool FileReader::IsOpen() const {
  return handle_ != kClosed;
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
  return count;
}

}  // namespace platform

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/FileSystem.h"

namespace platform {
namespace {

constexpr int kClosed = -1;

int OpenWithRetry(int folder, const char* name, int flags) {
  int fd;
  do {
    fd = openat(folder, name, flags | O_CLOEXEC);
  } while (fd == kClosed && errno == EINTR);
  return fd;
}

// Opens a path longer than PATH_MAX by walking it in pieces shorter than that limit, each
// piece cut at a '/' and opened relative to the folder the previous piece reached.
int OpenLongPath(const std::string& path, int flags) {
  int folder = path.starts_with('/') ? OpenWithRetry(AT_FDCWD, "/", O_PATH | O_DIRECTORY)
                                     : OpenWithRetry(AT_FDCWD, ".", O_PATH | O_DIRECTORY);
  std::size_t start = path.find_first_not_of('/');
  while (folder != kClosed && start != std::string::npos) {
    const bool last = path.size() - start < PATH_MAX;
    std::size_t end = last ? path.size() : path.rfind('/', start + PATH_MAX - 1);
    if (end == std::string::npos || end <= start) {  // one name longer than PATH_MAX
      close(folder);
      return kClosed;
    }
    const std::string piece = path.substr(start, end - start);
    const int next = OpenWithRetry(folder, piece.c_str(), last ? flags : O_PATH | O_DIRECTORY);
    close(folder);
    if (last)
      return next;
    folder = next;
    start = path.find_first_not_of('/', end);
  }
  if (folder != kClosed)
    close(folder);
  return kClosed;  // the path named a folder, or nothing
}

// Opens without blocking, so that a FIFO cannot hang the reader before it is refused.
int OpenRegularFile(const std::string& path) {
  const int flags = O_RDONLY | O_NONBLOCK;
  int fd = OpenWithRetry(AT_FDCWD, path.c_str(), flags);
  if (fd == kClosed && errno == ENAMETOOLONG)
    fd = OpenLongPath(path, flags);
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

#include "platform/posix/LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {
namespace {

// O_PATH (Linux) opens a folder only to look up names in it, which needs no read permission.
#ifdef O_PATH
constexpr int kLookupFlags = O_PATH | O_CLOEXEC;
#else
constexpr int kLookupFlags = O_RDONLY | O_CLOEXEC;
#endif

int OpenAt(int folder, const char* name, int flags) {
  int fd;
  do {
    fd = openat(folder, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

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

}  // namespace

int OpenLongPath(const std::string& path, int flags) {
  if (path.size() < PATH_MAX)
    return OpenAt(AT_FDCWD, path.c_str(), flags);
  int dir = AT_FDCWD;
  std::size_t pos = 0;
  if (path[0] == '/') {
    dir = OpenAt(AT_FDCWD, "/", kLookupFlags | O_DIRECTORY);
    if (dir < 0)
      return -1;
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
    const int next = OpenAt(dir, piece.c_str(), last ? flags : kLookupFlags | O_DIRECTORY);
    if (dir != AT_FDCWD)
      CloseKeepingErrno(dir);
    if (next < 0 || last)
      return next;
    dir = next;
    pos = following;
  }
}

bool StatLongPath(const std::string& path, struct stat& info) {
  if (path.size() < PATH_MAX)
    return stat(path.c_str(), &info) == 0;
  const int fd = OpenLongPath(path, kLookupFlags);
  if (fd < 0)
    return false;
  const bool ok = fstat(fd, &info) == 0;
  CloseKeepingErrno(fd);
  return ok;
}

}  // namespace platform::posix

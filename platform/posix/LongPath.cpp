#include "platform/posix/LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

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

// The folder that the last long path's final piece was opened in, kept open on each thread.
// A walk opens a folder, then its files and subfolders: their long paths all begin with this
// one, so they are opened from it, and a tree ten thousand levels deep costs each folder a
// piece or two instead of a climb down from the root. The folder is kept for a moment only,
// so that a folder renamed since, or a new one made in its place, is looked up anew.
class ReachedFolder {
 public:
  ~ReachedFolder() { Forget(); }

  // Where path may be opened from: a descriptor and the position of the rest, or -1.
  int Below(const std::string& path, std::size_t& rest) {
    if (fd_ < 0 || std::chrono::steady_clock::now() - reached_ > kKeptFor)
      return Forget(), -1;
    if (path.size() <= path_.size() + 1 || path[path_.size()] != '/' ||
        path.compare(0, path_.size(), path_) != 0)
      return -1;
    if (path[0] != '/' && !InSameCurrentFolder())
      return Forget(), -1;
    rest = path.find_first_not_of('/', path_.size());
    return rest == std::string::npos ? -1 : fd_;
  }

  // Keeps fd, the folder path[0, end) leads to, in place of the one kept before.
  void Keep(const std::string& path, std::size_t end, int fd) {
    Forget();
    path_.assign(path, 0, end);
    fd_ = fd;
    reached_ = std::chrono::steady_clock::now();
    if (path[0] != '/' && stat(".", &current_) != 0)
      Forget();
  }

  bool Holds(int fd) const { return fd >= 0 && fd == fd_; }

 private:
  static constexpr std::chrono::milliseconds kKeptFor{500};

  void Forget() {
    if (fd_ >= 0)
      CloseKeepingErrno(fd_);
    fd_ = -1;
  }

  // A relative path names another folder once the current folder has changed.
  bool InSameCurrentFolder() const {
    struct stat now;
    return stat(".", &now) == 0 && now.st_dev == current_.st_dev && now.st_ino == current_.st_ino;
  }

  std::string path_;
  int fd_ = -1;
  std::chrono::steady_clock::time_point reached_;
  struct stat current_ {};  // the current folder, when path_ is relative
};
thread_local ReachedFolder reachedFolder;

// Where a long path starts to be opened: the kept folder it lies in, else the root for an
// absolute path and the current folder for a relative one.
int StartingFolder(const std::string& path, std::size_t& pos) {
  const int below = reachedFolder.Below(path, pos);
  if (below >= 0)
    return below;
  if (path[0] != '/') {
    pos = 0;
    return AT_FDCWD;
  }
  pos = path.find_first_not_of('/');
  return OpenAt(AT_FDCWD, "/", kLookupFlags | O_DIRECTORY);
}

void Release(int dir) {
  if (dir != AT_FDCWD && !reachedFolder.Holds(dir))
    CloseKeepingErrno(dir);
}

}  // namespace

int OpenLongPath(const std::string& path, int flags) {
  if (path.size() < PATH_MAX)
    return OpenAt(AT_FDCWD, path.c_str(), flags);
  std::size_t pos = 0;
  int dir = StartingFolder(path, pos);
  if (dir < 0 && dir != AT_FDCWD)
    return -1;
  while (true) {
    const std::size_t end = PieceEnd(path, pos);
    if (end == std::string::npos) {
      Release(dir);
      errno = ENAMETOOLONG;
      return -1;
    }
    // Separators alone after the piece still leave it the last one: it is opened as asked.
    const std::size_t following = path.find_first_not_of('/', end);
    const bool last = following == std::string::npos;
    const std::string piece = path.substr(pos, end - pos);
    const int next = OpenAt(dir, piece.c_str(), last ? flags : kLookupFlags | O_DIRECTORY);
    if (last && next >= 0 && dir != AT_FDCWD && !reachedFolder.Holds(dir))
      reachedFolder.Keep(path, path.find_last_not_of('/', pos - 1) + 1, dir);
    else
      Release(dir);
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

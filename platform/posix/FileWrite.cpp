#include "platform/FileWrite.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/Utf8.h"

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written == 0)
      errno = ENOSPC;
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes and flushes fd; the error, or 0.
int WriteAndFlush(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes) && fsync(fd) == 0 ? 0 : errno;
}

// Writes, flushes and closes fd; the first error, or 0.
int WriteAndClose(int fd, std::string_view bytes) {
  const int error = WriteAndFlush(fd, bytes);
  const int closeError = close(fd) == 0 ? 0 : errno;
  return error != 0 ? error : closeError;
}

int OpenRetried(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A file without a name in path's folder (O_TMPFILE), holding bytes and flushed, linked as
// path once complete. unsupported: the system or the file system has no unnamed files.
NewFileResult WriteUnnamedThenLink(const std::filesystem::path& path, std::string_view bytes,
                                   const mode_t* mode, bool& unsupported) {
  unsupported = false;
#ifdef O_TMPFILE
  const int fd = OpenRetried(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Kernels and file systems without unnamed files answer one of these.
    unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT;
    return {NewFileStatus::Failed, errno};
  }
  if (mode != nullptr)
    fchmod(fd, *mode & 07777);
  if (const int error = WriteAndFlush(fd, bytes); error != 0) {
    close(fd);
    return {NewFileStatus::Failed, error};
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
  const int error = linked == 0 ? 0 : errno;
  close(fd);
  if (error == EEXIST)
    return {NewFileStatus::NameTaken, error};
  // Without /proc the file cannot be linked; the named way still works there.
  unsupported = error == ENOENT && access("/proc/self/fd", F_OK) != 0;
  return {error == 0 ? NewFileStatus::Created : NewFileStatus::Failed, error};
#else
  (void)path;
  (void)bytes;
  (void)mode;
  unsupported = true;
  return {NewFileStatus::Failed, EOPNOTSUPP};
#endif
}

}  // namespace

std::u16string SystemErrorText(int error) {
  char buffer[256] = {};
  // The GNU strerror_r returns the text, which need not be in buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return DecodeUtf8(text != nullptr ? text : buffer);
}

int WriteRefusal(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode))
    return EISDIR;
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0)
    return EACCES;
  const int fd = OpenRetried(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return errno;
  close(fd);
  return 0;
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // The system's own limit on links in a row; a loop ends here and then fails as the system's.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error)
      return current;
    current = target.is_absolute() ? target : FolderOf(current) / target;
  }
  return current;
}

NewFileResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                           const std::filesystem::path& model) {
  struct stat modelInfo {};
  const mode_t* mode = stat(model.c_str(), &modelInfo) == 0 ? &modelInfo.st_mode : nullptr;
  bool unsupported = false;
  const NewFileResult unnamed = WriteUnnamedThenLink(path, bytes, mode, unsupported);
  if (!unsupported)
    return unnamed;
  // O_EXCL with O_CREAT refuses any existing name, a dangling link included.
  const int fd = OpenRetried(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return {errno == EEXIST ? NewFileStatus::NameTaken : NewFileStatus::Failed, errno};
  if (mode != nullptr)
    fchmod(fd, *mode & 07777);
  if (const int error = WriteAndClose(fd, bytes); error != 0) {
    unlink(path.c_str());
    return {NewFileStatus::Failed, error};
  }
  return {NewFileStatus::Created};
}

ReplaceResult RenameOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (rename(source.c_str(), target.c_str()) == 0)
    return {ReplaceStatus::Replaced};
  const int error = errno;
  return {error == EBUSY || error == ETXTBSY ? ReplaceStatus::TargetInUse : ReplaceStatus::Failed,
          error};
}

int OverwriteFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = OpenRetried(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return errno;
  std::string old;
  char buffer[64 * 1024];
  for (ssize_t got;
       (got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(old.size()))) != 0;) {
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return error;
    }
    old.append(buffer, static_cast<std::size_t>(got));
  }
  const auto putAll = [fd](std::string_view content) {
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, content) &&
           ftruncate(fd, static_cast<off_t>(content.size())) == 0 && fsync(fd) == 0;
  };
  const bool done = putAll(bytes);
  const int error = done ? 0 : errno;
  if (!done)
    putAll(old);
  close(fd);
  return error;
}

bool IsDanglingLink(const std::filesystem::path& path) {
  struct stat own {
  }, named{};
  return lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode) &&
         stat(path.c_str(), &named) != 0 && errno == ENOENT;
}

int CreateThroughLink(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = OpenRetried(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  return fd < 0 ? errno : WriteAndClose(fd, bytes);
}

unsigned long CurrentProcessId() {
  return static_cast<unsigned long>(getpid());
}

bool ProcessIsRunning(unsigned long id) {
  const auto pid = static_cast<pid_t>(id);
  if (pid <= 0 || static_cast<unsigned long>(pid) != id)
    return false;
  return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace platform

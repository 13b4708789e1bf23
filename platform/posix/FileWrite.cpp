#include "platform/FileWrite.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes, flushes and closes fd; false when any step failed.
bool WriteAndClose(int fd, std::string_view bytes) {
  bool done = WriteAll(fd, bytes) && fsync(fd) == 0;
  done = close(fd) == 0 && done;
  return done;
}

}  // namespace

NewFileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // O_EXCL with O_CREAT refuses any existing name, a dangling link included.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return errno == EEXIST ? NewFileStatus::NameTaken : NewFileStatus::Failed;
  if (WriteAndClose(fd, bytes))
    return NewFileStatus::Created;
  unlink(path.c_str());
  return NewFileStatus::Failed;
}

ReplaceStatus RenameOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (rename(source.c_str(), target.c_str()) == 0)
    return ReplaceStatus::Replaced;
  return errno == EBUSY || errno == ETXTBSY ? ReplaceStatus::TargetInUse : ReplaceStatus::Failed;
}

bool OverwriteFile(const std::filesystem::path& path, std::string_view bytes) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd >= 0 && WriteAndClose(fd, bytes);
}

}  // namespace platform

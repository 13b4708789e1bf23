#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/ConsoleStream.h"

void ConsoleStream::Open(Which which) {
  const int fd = which == Which::Output ? STDOUT_FILENO : STDERR_FILENO;
  handle_ = fd;
  if (fcntl(fd, F_GETFD) == -1) {
    error_ = EBADF;
    // Keeps the number taken, so that no folder or file the search opens gets it and receives
    // what was meant for the stream.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
    return;
  }
  interactive_ = isatty(fd) == 1;
}

bool ConsoleStream::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string SystemReason(unsigned long error) {
  return std::strerror(static_cast<int>(error));
}

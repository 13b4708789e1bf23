#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/StartDetached.h"

namespace platform {
namespace {

// Runs in the grandchild: only async-signal-safe calls between fork and exec. An exec failure
// is written to errorPipe, whose write end closes on a successful exec.
[[noreturn]] void ExecProgram(char* const argv[], int errorPipe) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] ssize_t written = write(errorPipe, &error, sizeof error);
  _exit(127);
}

// Runs in the child: a new session and a second fork, so the program is adopted by init and
// never left as a zombie of this process.
[[noreturn]] void DetachAndExec(char* const argv[], int errorPipe) {
  setsid();
  const pid_t grandchild = fork();
  if (grandchild == 0) {
    ExecProgram(argv, errorPipe);
  }
  if (grandchild < 0) {
    const int error = errno;
    [[maybe_unused]] ssize_t written = write(errorPipe, &error, sizeof error);
  }
  _exit(0);
}

// True when nothing arrived on the pipe before its last write end closed: exec succeeded.
bool ExecSucceeded(int readEnd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(readEnd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

}  // namespace

// The native paths are bytes, which go to exec unchanged.
bool StartDetached(const std::filesystem::path& program, const std::filesystem::path& argument) {
  return StartDetached(program, std::vector<std::filesystem::path>{argument});
}

bool StartDetached(const std::filesystem::path& program,
                   const std::vector<std::filesystem::path>& arguments) {
  int errorPipe[2];
  if (pipe(errorPipe) != 0) {
    return false;
  }
  fcntl(errorPipe[0], F_SETFD, FD_CLOEXEC);
  fcntl(errorPipe[1], F_SETFD, FD_CLOEXEC);
  // Built before fork: the children must not allocate.
  std::vector<std::string> copies{program.native()};
  for (const std::filesystem::path& argument : arguments)
    copies.push_back(argument.native());
  std::vector<char*> argvList;
  for (std::string& copy : copies)
    argvList.push_back(copy.data());
  argvList.push_back(nullptr);
  char* const* argv = argvList.data();

  const pid_t child = fork();
  if (child == 0) {
    close(errorPipe[0]);
    DetachAndExec(argv, errorPipe[1]);
  }
  close(errorPipe[1]);
  bool started = false;
  if (child > 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    started = ExecSucceeded(errorPipe[0]);
  }
  close(errorPipe[0]);
  return started;
}

}  // namespace platform

#include "platform/StartDetached.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/CommandLine.h"

namespace platform {

// The program is named on its own as well as in the command line, so no search along the path
// decides which program runs. The new process may take the foreground, since it was started at
// the user's request.
bool StartDetached(const std::filesystem::path& program, const std::filesystem::path& argument) {
  return StartDetached(program, std::vector<std::filesystem::path>{argument});
}

bool StartDetached(const std::filesystem::path& program,
                   const std::vector<std::filesystem::path>& arguments) {
  std::vector<std::wstring> natives;
  for (const std::filesystem::path& argument : arguments)
    natives.push_back(argument.native());
  std::wstring line = win32::CommandLineFor(program.native(), natives);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  AllowSetForegroundWindow(process.dwProcessId);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace platform

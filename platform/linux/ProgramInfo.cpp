#include "platform/ProgramInfo.h"

#include <time.h>

#include <filesystem>
#include <system_error>

#include "platform/PathText.h"

namespace platform {
namespace {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe;
}

}  // namespace

std::filesystem::path ProgramFolderPath() {
  return ExecutablePath().parent_path();
}

std::filesystem::path ExecutableStem() {
  return ExecutablePath().stem();
}

std::u16string ProgramFolder() {
  return DisplayText(ProgramFolderPath());
}

std::u16string ExecutableName() {
  return DisplayText(ExecutableStem());
}

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Truncating to 32 bits makes the count wrap the way the Windows tick counter does.
  const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform

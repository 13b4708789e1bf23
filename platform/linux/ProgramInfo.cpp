#include "platform/ProgramInfo.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/PathText.h"

namespace platform {
namespace {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe;
}

// Truncating to 32 bits makes the count wrap the way the Windows tick counter does.
std::uint32_t MillisecondsOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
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
  return MillisecondsOf(CLOCK_MONOTONIC);
}

// The coarse clock is read from memory the kernel updates each tick, without touching the
// processor's time stamp counter: a few nanoseconds against tens.
std::uint32_t CoarseTickCount() {
  return MillisecondsOf(CLOCK_MONOTONIC_COARSE);
}

unsigned UsableProcessorCount() {
  // Sized for the machine's processors, as a fixed cpu_set_t holds only the first 1024.
  const unsigned configured = std::max(std::thread::hardware_concurrency(), 1u);
  const std::size_t size = CPU_ALLOC_SIZE(configured);
  cpu_set_t* set = CPU_ALLOC(configured);
  if (set == nullptr)
    return configured;
  unsigned usable = configured;
  if (sched_getaffinity(0, size, set) == 0)
    usable = static_cast<unsigned>(CPU_COUNT_S(size, set));
  CPU_FREE(set);
  return std::max(usable, 1u);
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Facts about the running program and the system clock.
namespace platform {

// The separator between a folder and the names inside it: '\\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// The folder that holds the running executable, as the system reports it: no trailing
// separator, except at a root ("/" or "C:\").
std::u16string ProgramFolder();

// The executable's file name without its extension ("sorvane" for sorvane or sorvane.exe).
std::u16string ExecutableName();

// The same two in native form, for building paths: a folder whose name is not valid in the
// system's encoding keeps it.
std::filesystem::path ProgramFolderPath();
std::filesystem::path ExecutableStem();

// Milliseconds from the system tick counter; wraps around like a 32-bit count.
std::uint32_t TickCount();
// The same count from a clock that is cheap to read but moves in steps of a few milliseconds
// (the tick counter itself on Windows): a pump reads it for every file it paces.
std::uint32_t CoarseTickCount();

// The processors this process may run on (its affinity mask, as taskset sets it); at least 1.
unsigned UsableProcessorCount();

}  // namespace platform

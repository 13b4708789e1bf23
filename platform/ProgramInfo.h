#pragma once

#include <cstdint>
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

// The system's own text editor: Notepad on Windows, the usual desktop's editor on Debian and
// similar systems.
#ifdef _WIN32
inline constexpr std::u16string_view kSystemEditor = u"C:\\WINDOWS\\system32\\notepad.exe";
#else
inline constexpr std::u16string_view kSystemEditor = u"/usr/bin/gedit";
#endif

// The folder that holds the running executable, as the system reports it: no trailing
// separator, except at a root ("/" or "C:\").
std::u16string ProgramFolder();

// The executable's file name without its extension ("sorvane" for sorvane or sorvane.exe).
std::u16string ExecutableName();

// Milliseconds from the system tick counter; wraps around like a 32-bit count.
std::uint32_t TickCount();

}  // namespace platform

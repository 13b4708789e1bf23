#pragma once

#include <filesystem>
#include <string>

namespace sorvane {

// Reading and writing one value of an INI file the way the Windows profile-string functions
// do, so that files stay interchangeable with them. Each call loads the file and each write
// replaces it whole (see ReplaceFileAtomically). The program itself reads and writes the
// settings file through IniDocument, which loads it once and saves many values in one step;
// these two serve single values and show the rules against the system's own functions.

// The value under key in section, cut to 254 bytes of the file's code page at a character
// boundary, or defaultValue when the file, section or key is missing.
std::u16string ReadIniValue(const std::u16string& section, const std::u16string& key,
                            const std::u16string& defaultValue, const std::filesystem::path& file);

// Stores value under key in section, creating file, section and key as needed. Returns
// non-zero on success.
int WriteIniValue(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value, const std::filesystem::path& file);

}  // namespace sorvane

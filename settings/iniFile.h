#pragma once

#include <string>

// Reading and writing single values of an INI file the way the Windows profile-string functions
// do, so that files stay interchangeable with them.

// The value under key in section, cut to 254 bytes of the file's code page at a character
// boundary, or defaultValue when the file, section or key is missing.
std::u16string ReadIniValue(const std::u16string& section, const std::u16string& key,
                            const std::u16string& defaultValue, const std::u16string& file);

// Stores value under key in section, creating file, section and key as needed. Returns
// non-zero on success.
int WriteIniValue(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value, const std::u16string& file);

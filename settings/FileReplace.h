#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole-file reading and replacing for the settings file. Paths are the program's UTF-16 text.

// True when anything (file, folder or link) exists at path.
bool PathExistsAt(const std::u16string& path);

// The bytes of the file at path, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::u16string& path);

// Writes bytes to a new file in path's folder and renames it over path, so that path always
// holds either the old or the new content, never a part. An existing read-only file is not
// replaced; the new file keeps the old one's permissions. Returns false when nothing changed
// at path (no folder, a folder that cannot be written, a read-only file); no error is raised.
bool ReplaceFileAtomically(const std::u16string& path, std::string_view bytes);

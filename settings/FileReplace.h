#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SaveFailure.h"

namespace sorvane {

// Whole-file reading and replacing for the settings file.

// True when anything (file, folder or link) exists at path.
bool PathExistsAt(const std::filesystem::path& path);

// The bytes of the file at path, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes bytes to a new file beside path, flushed to the disk, and renames it over path, so
// that path always holds either the old or the new content, never a part. Where path is a
// symbolic link, the file it names is replaced in that file's own folder and the link stays.
// An existing read-only file is not replaced; the new file keeps the old one's permissions.
// While another program holds path open so that it cannot be renamed over, the rename is tried
// again for a moment, and then path is written in place. Temporary files that interrupted saves
// left beside path are removed (RemoveLeftoverTemporaries). Nothing on success; otherwise the
// failure, and nothing changed at path (no folder, a folder that cannot be written, a read-only
// file, a full disk).
std::optional<SaveFailure> ReplaceFileAtomically(const std::filesystem::path& path,
                                                 std::string_view bytes);

// Removes the temporary files that killed saves left beside the file path names (a link
// followed): those of a process that no longer runs, and any a minute old, which no save still
// under way can own. Other files are left alone.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// True for the name of a temporary file that a save of a file named fileName makes.
bool IsTemporaryNameFor(const std::filesystem::path& name, const std::filesystem::path& fileName);

}  // namespace sorvane

#pragma once

#include <filesystem>
#include <string_view>

// Writing whole files so that a save that is cut short never leaves a part of one behind: the
// bytes reach the disk before a file takes the place of another.
namespace platform {

enum class NewFileStatus { Created, NameTaken, Failed };

// Creates a file at path that did not exist before (an existing file or link there is never
// opened), writes bytes and flushes them to the disk. After Failed nothing is left at path.
NewFileStatus WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

enum class ReplaceStatus { Replaced, TargetInUse, Failed };

// Renames source over target in one step. TargetInUse: another program holds target open in a
// way that forbids the rename (a sharing violation on Windows), so a later try may succeed.
ReplaceStatus RenameOver(const std::filesystem::path& source, const std::filesystem::path& target);

// Writes bytes over the existing file at path, in place, and flushes them to the disk.
bool OverwriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform

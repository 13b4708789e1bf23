#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writing whole files so that a save that is cut short never leaves a part of one behind: the
// bytes reach the disk before a file takes the place of another. A failed call gives the
// system's error number (errno on POSIX, GetLastError() on Windows), 0 meaning success.
namespace platform {

// The system's own words for an error number, in the system's language.
std::u16string SystemErrorText(int error);

// The error a write to path would meet, or 0: a folder in the file's place, a file without
// write permission (checked on the permission bits, so it holds even for a user whom the system
// would let write) or one that cannot be opened for writing. A missing file gives 0.
int WriteRefusal(const std::filesystem::path& path);

// The file a save of path must replace: path itself, or the file a symbolic link there names,
// followed through every link (a relative target is taken from the link's folder). The named
// file need not exist.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

enum class NewFileStatus { Created, NameTaken, Failed };
struct NewFileResult {
  NewFileStatus status;
  int error = 0;
};

// Creates a file at path that did not exist before (an existing file or link there is never
// opened), writes bytes and flushes them to the disk. Where the system allows (Linux), the file
// is written without a name and gets path only once it is complete. After Failed nothing is
// left at path. The file gets the permissions of the file at model when there is one, before
// it gets its name.
NewFileResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                           const std::filesystem::path& model);

enum class ReplaceStatus { Replaced, TargetInUse, Failed };
struct ReplaceResult {
  ReplaceStatus status;
  int error = 0;
};

// Renames source over target in one step. TargetInUse: another program holds target open in a
// way that forbids the rename (a sharing violation on Windows), so a later try may succeed.
ReplaceResult RenameOver(const std::filesystem::path& source, const std::filesystem::path& target);

// Writes bytes over the existing file at path, in place, and flushes them to the disk. The file
// is never cut to nothing on the way: the new bytes go over the old ones and the length is set
// last, and when a write fails the old bytes are written back. Returns 0 or the error.
int OverwriteFile(const std::filesystem::path& path, std::string_view bytes);

// True for a link at path that names a file that does not exist. After LinkTarget this is
// only ever true where the system hides such a link (Wine shows it as nothing, yet its name is
// taken) or cannot say where it leads (a dangling Windows link).
bool IsDanglingLink(const std::filesystem::path& path);

// Creates the file that the dangling link at path names, through the link, with bytes: the one
// way to it where the link cannot be read. Returns 0 or the error.
int CreateThroughLink(const std::filesystem::path& path, std::string_view bytes);

// This process's id, and whether the process with an id still runs (an id the system does not
// know, or one that has ended, does not).
unsigned long CurrentProcessId();
bool ProcessIsRunning(unsigned long id);

}  // namespace platform

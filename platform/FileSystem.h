#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// Folder listing, file tests and file reading: the only file-system calls the core makes.
namespace platform {

// A path in the system's own form. What a walk calls for each folder and file takes the path
// as this text: a std::filesystem::path takes itself apart into its names when made, which
// for a path ten thousand levels deep costs ten thousand strings each time.
using NativeString = std::filesystem::path::string_type;

// Failed: the folder could not be opened, or its listing broke off (what came before is kept).
enum class ListStatus { Ok, Failed };

// What a folder holds, in the order the file system lists it. Hidden items are included;
// links are resolved, so a link to a folder is listed as a folder. `files` holds regular
// files only: FIFOs, sockets and devices are left out, so reading never blocks.
struct FolderListing {
  ListStatus status = ListStatus::Ok;
  std::vector<std::filesystem::path> files;       // names, not full paths
  std::vector<std::filesystem::path> subfolders;  // names, not full paths
  unsigned long error = 0;  // for Failed: the system's error code (errno or GetLastError())
};

// Lists a folder. Paths longer than the system's limit are supported. goOn, when given, is
// asked every few hundred entries; once it answers false the listing breaks off (Failed).
FolderListing ListFolder(const NativeString& folder, const std::function<bool()>& goOn = {});

// True when a folder exists at path (a link to a folder counts).
bool FolderExists(const std::filesystem::path& path);

// True when path names a regular file that is neither hidden nor a system file
// (on POSIX systems a name that starts with "." is hidden).
bool IsOrdinaryFile(const std::filesystem::path& path);

// True when any file or folder exists at path, hidden ones included.
bool PathExists(const std::filesystem::path& path);

// Identifies a folder independently of the path that reached it (device and inode, or
// volume serial and file index), so that a walk can enter each real folder once.
struct FolderId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FolderId&, const FolderId&) = default;
};

// For the sets of folders a walk has entered or listed.
struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    return std::hash<std::uint64_t>()(id.index * 0x9E3779B97F4A7C15u ^ id.device);
  }
};

// What looking a folder up found (links followed). Missing: nothing is at the path, or
// something that is not a folder. Refused: the system would not look (permission denied), so
// the folder may well exist; it cannot be entered.
struct FolderLookup {
  enum class Result { Found, Missing, Refused };
  Result result = Result::Missing;
  FolderId id;              // for Found only
  unsigned long error = 0;  // for Refused: the system's error code
};
FolderLookup LookUpFolder(const NativeString& folder);

// LookUpFolder and, for a folder found, ListFolder, in one go: where the system allows, the
// folder is opened once and identified and listed through what was opened, which saves a walk
// a look-up by path for each folder.
struct FolderRead {
  FolderLookup lookup;
  FolderListing listing;
};
FolderRead ReadFolder(const NativeString& folder, const std::function<bool()>& goOn = {});

// The identity of the folder at path, when one is found there.
inline std::optional<FolderId> IdentifyFolder(const std::filesystem::path& folder) {
  const FolderLookup lookup = LookUpFolder(folder.native());
  if (lookup.result != FolderLookup::Result::Found)
    return std::nullopt;
  return lookup.id;
}

// Where a FileReader's path comes from. A file that ListFolder listed as a regular file is
// opened so that a link put in its place since is not followed (O_NOFOLLOW); a link is then
// opened the checked way. Whatever is opened, without blocking, must be a regular file: a
// FIFO or a device put in the file's place since is not opened.
enum class FileOrigin { Anywhere, Listed };

// Told by a FileReader whose first read finds the file's start not in the page cache, just
// before that read waits for the disk (see FileReader::ReportCacheMiss).
class CacheMissListener {
 public:
  virtual void CacheMissed() = 0;

 protected:
  ~CacheMissListener() = default;
};

// Reads a file from its start in pieces. Opens regular files only; on Windows the file is
// shared for reading, writing and deleting, so a file open in an editor can still be read.
class FileReader {
 public:
  explicit FileReader(const NativeString& path, FileOrigin origin = FileOrigin::Anywhere);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool IsOpen() const;
  // Tells the system the whole file is to be read soon, so that its reading can start before
  // Read asks. Out of the page cache, a thread that opens a few files and tells each keeps
  // the disk busy with several of them at once.
  void WillRead();
  // Has the next Read, when it is the file's first, take only what the page cache holds, and
  // tell listener when the file's start is not all there; that read then waits for the disk
  // as usual. In the cache this costs no call, where WillRead always costs one: a caller that
  // reads a few files in turn tells the system of all those left from the listener. Where the
  // system cannot read from the cache alone (Windows), the listener is never told.
  void ReportCacheMiss(CacheMissListener& listener);
  // Reads up to size bytes; returns the count read, 0 at the end, -1 on a read error.
  std::ptrdiff_t Read(char* buffer, std::size_t size);
  // Goes back to the file's start, so the next Read reads its first bytes again; false when
  // the file cannot be read again (it is not open, or the system refuses).
  bool Rewind();
  // The system's error code when the file could not be opened or a read failed; 0 when
  // neither happened, and for what was refused for not being a regular file.
  unsigned long Error() const { return error_; }

 private:
  std::intptr_t handle_;
  unsigned long error_ = 0;
  // POSIX only. What the file held when it was opened, and what has been read of it since: a
  // read that comes short at that size has reached the end, and no call is spent to be told so
  // again.
  std::uint64_t openedSize_ = 0;
  std::uint64_t position_ = 0;
  bool ended_ = false;
  CacheMissListener* cacheMissListener_ = nullptr;
};

}  // namespace platform

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

// The order in which a run meets folders and files, kept in one place for the run on the
// calling thread and for the read-ahead of the threaded run. Where the folders' listings come
// from and what is done with each folder differ between the two; the order does not.

// A folder on the walk in its two forms, each ending in a separator: the native one for
// file operations, the display one for what is shown and compared.
struct WalkFolder {
  std::filesystem::path native;
  std::u16string display;
};

WalkFolder StartFolder(std::u16string_view path);
WalkFolder Subfolder(const WalkFolder& parent, const std::filesystem::path& name);

// What the walk learns of a folder when it reaches it.
struct FolderVisit {
  platform::FolderId id;
  platform::FolderListing listing;
};

// Looks at one folder: nothing when no folder exists at the path. Called from any thread.
using FolderVisitor = std::function<std::optional<FolderVisit>(const std::filesystem::path&)>;

// The system's folders.
std::optional<FolderVisit> VisitFolder(const std::filesystem::path& folder);

// Where the walk's folders come from.
class FolderSource {
 public:
  virtual ~FolderSource() = default;
  virtual std::optional<FolderVisit> Visit(const WalkFolder& folder) = 0;
};

// What the walk does with what it meets.
class WalkSink {
 public:
  virtual ~WalkSink() = default;
  // The walk enters a folder that holds these files, in the order listed. Returns whether the
  // run goes on: after false no further folder is entered.
  virtual bool EnterFolder(const WalkFolder& folder, std::vector<std::filesystem::path> files) = 0;
  // No folder exists where the walk expected one.
  virtual void FolderMissing(const WalkFolder& folder) = 0;
};

// The start folder alone.
void WalkOneFolder(const WalkFolder& start, FolderSource& source, WalkSink& sink);

// The start folder and every folder below it, depth-first and pre-order: a folder's own files
// come before its subfolders, which are walked in the order they are listed. Links to folders
// are followed, except to a folder already on the current path, so a link loop ends. The depth
// of the tree is bounded by memory only, never by the call stack.
void WalkTree(WalkFolder start, FolderSource& source, WalkSink& sink);

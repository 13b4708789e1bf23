#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "search/ExtensionFilter.h"

namespace sorvane {

// The order in which a run meets folders and files, kept in one place for the run on the
// calling thread and for the read-ahead of the threaded run. Where the folders' listings come
// from and what is done with each folder differ between the two; the order does not.

// A folder on the walk in its two forms, each ending in a separator: the native one for
// file operations, the display one for what is shown and compared.
struct WalkFolder {
  std::filesystem::path::string_type native;
  std::u16string display;
  // Where the folder's own name begins in each form, which is the length of its parent's: a
  // folder can be told as its parent's path and the rest. 0 for the start folder.
  std::size_t nativeNameAt = 0;
  std::size_t displayNameAt = 0;
};

// What the walk learns of a folder when it reaches it: what looking it up found and, for a
// folder found, what it holds. A folder that is refused or cannot be listed holds nothing.
struct FolderVisit {
  platform::FolderLookup lookup;
  platform::FolderListing listing;
};

// The system's error code of a refusal or a failed listing; 0 for neither.
unsigned long UnreadableError(const FolderVisit& visit);

// A start folder from its two forms; each gets the separator it lacks at its end.
WalkFolder WalkStart(std::filesystem::path::string_type native, std::u16string display);
// A start folder from the text of the folder box.
WalkFolder WalkStart(std::u16string_view text);

// Asked now and then while a long listing is read; once it answers false the listing breaks
// off, since the run has stopped.
using ListingGoesOn = std::function<bool()>;

// Looks at one folder. Called from any thread.
using FolderVisitor =
    std::function<FolderVisit(const platform::NativeString&, const ListingGoesOn&)>;

// The system's folders.
FolderVisit VisitFolder(const platform::NativeString& folder, const ListingGoesOn& goOn = {});

// The visitor's look at a folder, the same on every thread: a visitor that throws, but for want
// of memory, gives a folder that could not be listed, entered and holding nothing.
FolderVisit VisitOrFail(const FolderVisitor& visit, const platform::NativeString& folder,
                        const ListingGoesOn& goOn);

// Where a folder stands in the walk: for each folder on the way down from the start to it,
// its index among its parent's subfolders as listed; empty for the start folder. One folder
// comes before another in the walk exactly when its place compares less.
using WalkPlace = std::vector<std::size_t>;

// Where the walk's folders come from.
class FolderSource {
 public:
  virtual ~FolderSource() = default;
  virtual FolderVisit Visit(const WalkFolder& folder, const WalkPlace& place) = 0;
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
  // The folder is entered, but the system refused to look at it or to list it (all of it or
  // the rest of it), with this error code. Comes before the folder is entered.
  virtual void FolderUnreadable(const WalkFolder& folder, unsigned long error) {
    (void)folder;
    (void)error;
  }
  // The tree walk has visited a subfolder, whether it entered it or not. Returns whether the
  // run goes on.
  virtual bool BetweenFolders() = 0;
};

// The start folder alone: counted and searched unless it is missing.
void WalkOneFolder(const WalkFolder& start, FolderSource& source, WalkSink& sink);

// The start folder and every folder below it, depth-first and pre-order: a folder's own files
// come before its subfolders, which are walked in the order they are listed. Links to folders
// are followed, but each real folder is entered once per walk, by the first path that reaches
// it, so link loops end and a tree of links costs no more than the folders it holds. A folder
// that is missing when it is reached is reported; one the system refuses to look at is entered
// and holds nothing. One path serves the whole walk, cut back on the way up, so the walk's
// memory grows with the depth of the tree, never its square, and the call stack not at all.
// A subfolder the filter skips is neither visited nor handed to the sink.
void WalkTree(const WalkFolder& start, const ExtensionFilter& filter, FolderSource& source,
              WalkSink& sink);

}  // namespace sorvane

#include "search/WalkOrder.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <unordered_set>
#include <utility>

#include "platform/PathText.h"
#include "platform/ProgramInfo.h"

namespace sorvane {

namespace {

// A folder entered by the tree walk whose subfolders are still being walked. The walk keeps
// these on a stack of its own instead of recursing, so a tree thousands of levels deep cannot
// exhaust the thread's stack.
struct OpenFolder {
  std::size_t nativeLength;  // the walk's path while it names this folder
  std::size_t displayLength;
  std::vector<std::filesystem::path> subfolders;
  std::size_t next = 0;
};

using platform::FolderIdHash;

class TreeWalk {
 public:
  TreeWalk(const WalkFolder& start, const ExtensionFilter& filter, FolderSource& source,
           WalkSink& sink)
      : path_(start), filter_(filter), source_(source), sink_(sink) {}

  void Run() {
    bool goOn = Visit();
    while (!open_.empty() && goOn) {
      OpenFolder& top = open_.back();
      if (top.next == top.subfolders.size()) {
        open_.pop_back();
        continue;
      }
      path_.native.resize(path_.nativeNameAt = top.nativeLength);
      path_.display.resize(path_.displayNameAt = top.displayLength);
      const std::size_t index = top.next++;
      const std::filesystem::path& name = top.subfolders[index];
      if (filter_.SkipsFolder(name))
        continue;
      place_.resize(open_.size() - 1);
      place_.push_back(index);
      path_.native += name.native();
      path_.native += std::filesystem::path::preferred_separator;
      path_.display += platform::DisplayText(name);
      path_.display += platform::kPathSeparator;
      goOn = Visit() && sink_.BetweenFolders();
    }
  }

 private:
  // Enters the folder the path names, unless it is missing (reported: it may have gone away
  // after its parent was listed) or was entered before by way of a link.
  bool Visit() {
    FolderVisit visit = source_.Visit(path_, place_);
    switch (visit.lookup.result) {
      case platform::FolderLookup::Result::Missing:
        sink_.FolderMissing(path_);
        return true;
      case platform::FolderLookup::Result::Refused:
        sink_.FolderUnreadable(path_, visit.lookup.error);
        return Enter(std::move(visit.listing));
      case platform::FolderLookup::Result::Found:
        if (!entered_.insert(visit.lookup.id).second)
          return true;
        if (visit.listing.status == platform::ListStatus::Failed)
          sink_.FolderUnreadable(path_, visit.listing.error);
        return Enter(std::move(visit.listing));
    }
    return true;
  }

  // Hands the folder's files to the sink, then leaves it open so its subfolders come next.
  bool Enter(platform::FolderListing listing) {
    if (!sink_.EnterFolder(path_, std::move(listing.files)))
      return false;
    open_.push_back({path_.native.size(), path_.display.size(), std::move(listing.subfolders)});
    return true;
  }

  WalkFolder path_;
  const ExtensionFilter& filter_;
  FolderSource& source_;
  WalkSink& sink_;
  std::vector<OpenFolder> open_;  // the folders from the start down to the current one
  WalkPlace place_;               // the current folder's
  std::unordered_set<platform::FolderId, FolderIdHash> entered_;
};

}  // namespace

FolderVisit VisitFolder(const platform::NativeString& folder, const ListingGoesOn& goOn) {
  platform::FolderRead read = platform::ReadFolder(folder, goOn);
  return {read.lookup, std::move(read.listing)};
}

FolderVisit VisitOrFail(const FolderVisitor& visit, const platform::NativeString& folder,
                        const ListingGoesOn& goOn) {
  try {
    return visit(folder, goOn);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    FolderVisit failed;
    failed.lookup.result = platform::FolderLookup::Result::Refused;
    failed.listing.status = platform::ListStatus::Failed;
    return failed;
  }
}

unsigned long UnreadableError(const FolderVisit& visit) {
  if (visit.lookup.result == platform::FolderLookup::Result::Refused)
    return visit.lookup.error;
  if (visit.listing.status == platform::ListStatus::Failed)
    return visit.listing.error;
  return 0;
}

WalkFolder WalkStart(std::filesystem::path::string_type native, std::u16string display) {
  if (native.empty() || native.back() != std::filesystem::path::preferred_separator)
    native += std::filesystem::path::preferred_separator;
  if (display.empty() || display.back() != platform::kPathSeparator)
    display += platform::kPathSeparator;
  return {std::move(native), std::move(display)};
}

WalkFolder WalkStart(std::u16string_view text) {
  return WalkStart(platform::NativePath(text).native(), std::u16string(text));
}

void WalkOneFolder(const WalkFolder& folder, FolderSource& source, WalkSink& sink) {
  FolderVisit visit = source.Visit(folder, {});
  if (visit.lookup.result == platform::FolderLookup::Result::Missing) {
    sink.FolderMissing(folder);
    return;
  }
  if (const unsigned long error = UnreadableError(visit))
    sink.FolderUnreadable(folder, error);
  sink.EnterFolder(folder, std::move(visit.listing.files));
}

void WalkTree(const WalkFolder& start, const ExtensionFilter& filter, FolderSource& source,
              WalkSink& sink) {
  TreeWalk(start, filter, source, sink).Run();
}

}  // namespace sorvane

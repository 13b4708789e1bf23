#include "search/SearchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "search/CurrentFileText.h"
#include "search/ExtensionFilter.h"
#include "search/SearchFileText.h"

namespace sorvane {

namespace {

// While the walk lists entries it does not search, it pumps once this long has passed since
// the last pump, so that the window repaints and a stop is seen within a frame.
constexpr std::uint32_t kListingPumpMilliseconds = 15;

// The path of the folder the walk is in, in its two forms, each ending in a separator: the
// native one for file operations, the display one for what is shown and compared. One path
// serves the whole walk: it grows by a name on the way down and is cut back on the way up, so
// a deep tree costs memory in proportion to its depth.
class WalkPath {
 public:
  explicit WalkPath(std::u16string_view start)
      : native_(platform::NativePath(start).native()), display_(start) {}

  struct Length {
    std::size_t native = 0;
    std::size_t display = 0;
  };
  Length Size() const { return {native_.size(), display_.size()}; }
  void CutTo(Length length) {
    native_.resize(length.native);
    display_.resize(length.display);
  }

  void Append(const std::filesystem::path& name) {
    native_ += name.native();
    native_ += std::filesystem::path::preferred_separator;
    display_ += platform::DisplayText(name);
    display_ += platform::kPathSeparator;
  }

  std::filesystem::path Native() const { return native_; }
  const std::u16string& Display() const { return display_; }

 private:
  std::filesystem::path::string_type native_;
  std::u16string display_;
};

// A folder entered by the tree walk whose subfolders are still being walked. The walk keeps
// these on a stack of its own instead of recursing, so a tree thousands of levels deep cannot
// exhaust the thread's stack.
struct OpenFolder {
  WalkPath::Length path;  // the walk's path while it names this folder
  std::vector<std::filesystem::path> subfolders;
  std::size_t next = 0;
};

struct FolderIdHash {
  std::size_t operator()(const platform::FolderId& id) const {
    return std::hash<std::uint64_t>()(id.index * 0x9E3779B97F4A7C15u ^ id.device);
  }
};

class FolderWalk {
 public:
  FolderWalk(std::u16string_view start, const TextMatcher& matcher, SearchState& state,
             SearchView& view)
      : matcher_(matcher), state_(state), view_(view), path_(start), lastPump_(view.TickCount()) {}

  void OneFolder() {
    if (platform::LookUpFolder(path_.Native()).result == platform::FolderLookup::Result::Missing) {
      ReportMissing();
      return;
    }
    ScanFiles(platform::ListFolder(path_.Native()).files);
  }

  // Depth-first and pre-order: each folder's own files, then its subfolders in listed order.
  void Tree() {
    Visit();
    while (!open_.empty() && goOn_) {
      OpenFolder& top = open_.back();
      if (top.next == top.subfolders.size()) {
        open_.pop_back();
        continue;
      }
      path_.CutTo(top.path);
      path_.Append(top.subfolders[top.next++]);
      Visit();
      PumpIfAFramePassed();
    }
  }

 private:
  void ReportMissing() { view_.ShowCriticalMessage(u"目录：" + path_.Display() + u" 不存在！"); }

  // Enters the folder the path names, unless it is missing (reported: it may have gone away
  // after its parent was listed) or was entered before by way of a link. A folder the system
  // refuses to look at is entered like one that cannot be listed: counted, holding nothing.
  void Visit() {
    const platform::FolderLookup lookup = platform::LookUpFolder(path_.Native());
    switch (lookup.result) {
      case platform::FolderLookup::Result::Missing:
        ReportMissing();
        return;
      case platform::FolderLookup::Result::Refused:
        Enter();
        return;
      case platform::FolderLookup::Result::Found:
        if (entered_.insert(lookup.id).second)
          Enter();
        return;
    }
  }

  // Scans the folder's own files, then leaves it open so its subfolders come next.
  void Enter() {
    platform::FolderListing listing = platform::ListFolder(path_.Native());
    ScanFiles(listing.files);
    open_.push_back({path_.Size(), std::move(listing.subfolders), 0});
  }

  void ScanFiles(const std::vector<std::filesystem::path>& names) {
    ProgressDisplay& display = view_.Progress();
    ++state_.FolderCount;
    display.ShowFolderCount(state_.FolderCount);
    for (const std::filesystem::path& name : names) {
      // A stop can also land in the previous file's pumps; no file is counted after it.
      if (!goOn_)
        return;
      std::u16string displayName = platform::DisplayText(name);
      if (!IsWantedExtension(FileExtension(displayName), state_.ExtList)) {
        PumpIfAFramePassed();
        continue;
      }
      ++state_.FileCount;
      display.ShowFileCount(state_.FileCount);
      SearchResult file{path_.Native(), path_.Display() + displayName};
      file.nativePath += name;
      display.ShowCurrentFile(CurrentFileText(file.displayPath));
      goOn_ = view_.PumpEvents() && SearchFileText(file, matcher_, state_, view_);
      lastPump_ = view_.TickCount();
    }
  }

  // The pump of the listing: none while a frame has not passed since the last pump.
  void PumpIfAFramePassed() {
    if (!goOn_ || view_.TickCount() - lastPump_ < kListingPumpMilliseconds)
      return;
    goOn_ = view_.PumpEvents();
    lastPump_ = view_.TickCount();
  }

  const TextMatcher& matcher_;
  SearchState& state_;
  SearchView& view_;
  WalkPath path_;
  std::vector<OpenFolder> open_;  // the folders from the start down to the current one
  std::unordered_set<platform::FolderId, FolderIdHash> entered_;
  std::uint32_t lastPump_;  // when the last pump of the walk returned
  bool goOn_ = true;        // false once a pump has said the run stops
};

}  // namespace

void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view) {
  FolderWalk(path, matcher, state, view).OneFolder();
}

void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view) {
  FolderWalk(path, matcher, state, view).Tree();
}

}  // namespace sorvane

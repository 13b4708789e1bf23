#include "search/SearchFolder.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "search/CurrentFileText.h"
#include "search/ExtensionFilter.h"
#include "search/SearchFileText.h"

namespace {

// A folder on the walk in its two forms, each ending in a separator: the native one for
// file operations, the display one for what is shown and compared.
struct WalkFolder {
  std::filesystem::path native;
  std::u16string display;
};

WalkFolder StartFolder(std::u16string_view path) {
  return {platform::NativePath(path), std::u16string(path)};
}

WalkFolder Subfolder(const WalkFolder& parent, const std::filesystem::path& name) {
  WalkFolder child = parent;
  child.native += name;
  child.native += std::filesystem::path::preferred_separator;
  child.display += platform::DisplayText(name);
  child.display += platform::kPathSeparator;
  return child;
}

// A folder entered by the tree walk whose subfolders are still being walked. The walk keeps
// these on a stack of its own instead of recursing, so a tree thousands of levels deep cannot
// exhaust the thread's stack.
struct OpenFolder {
  WalkFolder folder;
  platform::FolderId id;
  std::vector<std::filesystem::path> subfolders;
  std::size_t next = 0;
};

class FolderWalk {
 public:
  FolderWalk(const TextMatcher& matcher, SearchState& state, SearchView& view)
      : matcher_(matcher), state_(state), view_(view) {}

  void OneFolder(const WalkFolder& folder) {
    if (!platform::FolderExists(folder.native)) {
      ReportMissing(folder);
      return;
    }
    ScanFiles(folder, platform::ListFolder(folder.native).files);
  }

  void Tree(WalkFolder start) {
    const auto startId = platform::IdentifyFolder(start.native);
    if (!startId) {
      ReportMissing(start);
      return;
    }
    std::vector<OpenFolder> path;
    Enter(std::move(start), *startId, path);
    while (!path.empty() && goOn_) {
      OpenFolder& top = path.back();
      if (top.next == top.subfolders.size()) {
        path.pop_back();
        continue;
      }
      WalkFolder child = Subfolder(top.folder, top.subfolders[top.next++]);
      const auto childId = platform::IdentifyFolder(child.native);
      if (!childId)
        ReportMissing(child);  // it went away after its parent was listed
      else if (!IsOnPath(*childId, path))
        Enter(std::move(child), *childId, path);
    }
  }

 private:
  void ReportMissing(const WalkFolder& folder) {
    view_.ShowCriticalMessage(u"目录：" + folder.display + u" 不存在！");
  }

  // Scans the folder's own files, then leaves it on the path so its subfolders come next.
  void Enter(WalkFolder folder, const platform::FolderId& id, std::vector<OpenFolder>& path) {
    platform::FolderListing listing = platform::ListFolder(folder.native);
    ScanFiles(folder, listing.files);
    path.push_back({std::move(folder), id, std::move(listing.subfolders), 0});
  }

  static bool IsOnPath(const platform::FolderId& id, const std::vector<OpenFolder>& path) {
    return std::any_of(path.begin(), path.end(),
                       [&id](const OpenFolder& open) { return open.id == id; });
  }

  void ScanFiles(const WalkFolder& folder, const std::vector<std::filesystem::path>& names) {
    ProgressDisplay& display = view_.Progress();
    ++state_.FolderCount;
    display.ShowFolderCount(state_.FolderCount);
    for (const std::filesystem::path& name : names) {
      // A stop can also land in the previous file's pumps; no file is counted after it.
      if (!goOn_)
        return;
      std::u16string displayName = platform::DisplayText(name);
      if (!IsWantedExtension(FileExtension(displayName), state_.ExtList))
        continue;
      ++state_.FileCount;
      display.ShowFileCount(state_.FileCount);
      SearchResult file{folder.native, folder.display + displayName};
      file.nativePath += name;
      display.ShowCurrentFile(CurrentFileText(file.displayPath));
      goOn_ = view_.PumpEvents() && SearchFileText(file, matcher_, state_, view_);
    }
  }

  const TextMatcher& matcher_;
  SearchState& state_;
  SearchView& view_;
  bool goOn_ = true;  // false once a pump has said the run stops
};

}  // namespace

void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view) {
  FolderWalk(matcher, state, view).OneFolder(StartFolder(path));
}

void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view) {
  FolderWalk(matcher, state, view).Tree(StartFolder(path));
}

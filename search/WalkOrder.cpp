#include "search/WalkOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/PathText.h"
#include "platform/ProgramInfo.h"

namespace {

// A folder entered by the tree walk whose subfolders are still being walked. The walk keeps
// these on a stack of its own instead of recursing, so a tree thousands of levels deep cannot
// exhaust the thread's stack.
struct OpenFolder {
  WalkFolder folder;
  platform::FolderId id;
  std::vector<std::filesystem::path> subfolders;
  std::size_t next = 0;
};

bool IsOnPath(const platform::FolderId& id, const std::vector<OpenFolder>& path) {
  return std::any_of(path.begin(), path.end(),
                     [&id](const OpenFolder& open) { return open.id == id; });
}

// Hands the folder's files to the sink, then leaves it on the path so its subfolders come
// next. False when the run stops.
bool Enter(WalkFolder folder, FolderVisit visit, WalkSink& sink, std::vector<OpenFolder>& path) {
  if (!sink.EnterFolder(folder, std::move(visit.listing.files)))
    return false;
  path.push_back({std::move(folder), visit.id, std::move(visit.listing.subfolders), 0});
  return true;
}

}  // namespace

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

std::optional<FolderVisit> VisitFolder(const std::filesystem::path& folder) {
  const auto id = platform::IdentifyFolder(folder);
  if (!id)
    return std::nullopt;
  return FolderVisit{*id, platform::ListFolder(folder)};
}

void WalkOneFolder(const WalkFolder& start, FolderSource& source, WalkSink& sink) {
  std::optional<FolderVisit> visit = source.Visit(start);
  if (!visit)
    sink.FolderMissing(start);
  else
    sink.EnterFolder(start, std::move(visit->listing.files));
}

void WalkTree(WalkFolder start, FolderSource& source, WalkSink& sink) {
  std::optional<FolderVisit> startVisit = source.Visit(start);
  if (!startVisit) {
    sink.FolderMissing(start);
    return;
  }
  std::vector<OpenFolder> path;
  bool goOn = Enter(std::move(start), std::move(*startVisit), sink, path);
  while (!path.empty() && goOn) {
    OpenFolder& top = path.back();
    if (top.next == top.subfolders.size()) {
      path.pop_back();
      continue;
    }
    WalkFolder child = Subfolder(top.folder, top.subfolders[top.next++]);
    std::optional<FolderVisit> visit = source.Visit(child);
    if (!visit)
      sink.FolderMissing(child);  // it went away after its parent was listed
    else if (!IsOnPath(visit->id, path))
      goOn = Enter(std::move(child), std::move(*visit), sink, path);
  }
}

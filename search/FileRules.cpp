#include "search/FileRules.h"

#include "platform/PathText.h"
#include "search/CurrentFileText.h"
#include "search/Frame.h"
#include "search/SearchFileText.h"

namespace sorvane {

FileRules::FileRules(const ExtensionFilter& filter, FileAnswers& answers, SearchState& state,
                     SearchView& view)
    : filter_(filter), answers_(answers), state_(state), view_(view), lastPump_(view.TickCount()) {}

bool FileRules::ScanFolder(const WalkFolder& folder,
                           const std::vector<std::filesystem::path>& files) {
  if (!goOn_)
    return false;
  ProgressDisplay& display = view_.Progress();
  ++state_.FolderCount;
  display.ShowFolderCount(state_.FolderCount);
  for (const std::filesystem::path& name : files) {
    // A stop can also land in the previous file's pumps; no file is counted after it.
    if (!goOn_)
      return false;
    std::u16string displayName = platform::DisplayText(name);
    if (!filter_.WantsFile(displayName)) {
      PumpIfAFramePassed();
      continue;
    }
    ++state_.FileCount;
    display.ShowFileCount(state_.FileCount);
    file_.nativePath.assign(folder.native).append(name.native());
    file_.displayPath.assign(folder.display).append(displayName);
    display.ShowCurrentFile(CurrentFileText(file_.displayPath));
    goOn_ = view_.PumpEvents() && SearchFileText(file_, answers_, state_, view_);
    lastPump_ = view_.TickCount();
  }
  return goOn_;
}

void FileRules::FolderMissing(const WalkFolder& folder) {
  if (goOn_)
    view_.ShowMissingFolder(folder.native, folder.display);
}

void FileRules::FolderUnreadable(const WalkFolder& folder, unsigned long error) {
  if (goOn_)
    view_.ShowUnreadable(folder.native, error);
}

bool FileRules::BetweenFolders() {
  PumpIfAFramePassed();
  return goOn_;
}

bool FileRules::PumpWhileWaiting() {
  if (goOn_) {
    goOn_ = view_.PumpEvents();
    lastPump_ = view_.TickCount();
  }
  return goOn_;
}

// While the walk lists entries it does not search, it pumps once a frame has passed since the
// last pump, so that the window repaints and a stop is seen within a frame.
void FileRules::PumpIfAFramePassed() {
  if (goOn_ && view_.TickCount() - lastPump_ >= kFrame.count())
    (void)PumpWhileWaiting();
}

}  // namespace sorvane

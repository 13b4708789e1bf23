#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "search/ExtensionFilter.h"
#include "search/FileAnswers.h"
#include "search/SearchResult.h"
#include "search/SearchState.h"
#include "search/SearchView.h"
#include "search/WalkOrder.h"

namespace sorvane {

// What a run does with each folder and file the walk meets, on the thread of the view: the
// folder is counted; each file that the filter wants is counted, shown as the current file,
// followed by one event pump and then tested by SearchFileText; a file that a "!" element
// names is skipped like one whose extension is not wanted. While files that
// are not wanted are listed, and between two folders of the tree, events are pumped once a
// frame by view.TickCount. Once a pump says the run stops, no further file is counted and no
// further folder entered. A missing folder is reported by one critical message, unless the
// run has stopped.
class FileRules : public WalkSink {
 public:
  // The filter must outlive the rules.
  FileRules(const ExtensionFilter& filter, FileAnswers& answers, SearchState& state,
            SearchView& view);

  bool EnterFolder(const WalkFolder& folder, std::vector<std::filesystem::path> files) override {
    return ScanFolder(folder, files);
  }
  void FolderMissing(const WalkFolder& folder) override;
  void FolderUnreadable(const WalkFolder& folder, unsigned long error) override;
  bool BetweenFolders() override;

  // Counts the folder and goes through its files; false once the run stops.
  bool ScanFolder(const WalkFolder& folder, const std::vector<std::filesystem::path>& files);

  // Asked while a folder is listed: pumps once a frame; false once the run stops.
  bool ListingGoesOn() {
    PumpIfAFramePassed();
    return goOn_;
  }
  // Asked once a frame while the walk waits for another thread: pumps; false once the run
  // stops.
  bool PumpWhileWaiting();

 private:
  // The pump of the listing: none while a frame has not passed since the last pump.
  void PumpIfAFramePassed();

  const ExtensionFilter& filter_;
  FileAnswers& answers_;
  SearchState& state_;
  SearchView& view_;
  std::uint32_t lastPump_;  // when the last pump of the walk returned
  // The file at hand, one for the whole walk: its paths keep their room from file to file, so
  // the long paths of a deep tree are copied for each file, never allocated and freed.
  SearchResult file_;
  bool goOn_ = true;  // false once a pump has said the run stops
};

}  // namespace sorvane

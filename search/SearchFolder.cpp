#include "search/SearchFolder.h"

#include <optional>
#include <string>
#include <utility>

#include "search/ExtensionFilter.h"
#include "search/FileAnswers.h"
#include "search/FileRules.h"
#include "search/ReadAhead.h"
#include "search/WalkOrder.h"

namespace sorvane {

namespace {

// The folders of the system, listed on the calling thread.
class InlineFolders : public FolderSource {
 public:
  explicit InlineFolders(const FolderVisitor& visit) : visit_(visit) {}
  FolderVisit Visit(const WalkFolder& folder) override { return visit_(folder.native); }

 private:
  const FolderVisitor& visit_;
};

void WalkOnThisThread(const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
                      SearchState& state, SearchView& view, const WorkerSettings& workers) {
  InlineFolders source(workers.visitFolder);
  MatcherAnswers answers(matcher);
  FileRules rules(answers, state, view);
  if (subfolders)
    WalkTree(start, ExtensionFilter(state.ExtList), source, rules);
  else
    WalkOneFolder(start, source, rules);
}

// Replays the read-ahead's steps through the same rules. False when no worker thread could
// be started, before anything was shown.
bool ReplayReadAhead(const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
                     SearchState& state, SearchView& view, const WorkerSettings& workers) {
  ReadAhead ahead(matcher, state.ExtList, workers);
  if (!ahead.Start(start, subfolders))
    return false;
  FileRules rules(ahead, state, view);
  const auto pump = [&view] { return view.PumpEvents(); };
  for (std::optional<WalkStep> step; (step = ahead.NextStep(pump));) {
    bool goOn = true;
    switch (step->kind) {
      case WalkStep::Kind::Enter:
        goOn = rules.ScanFolder(step->folder, *step->files);
        break;
      case WalkStep::Kind::Missing:
        rules.FolderMissing(step->folder);
        break;
      case WalkStep::Kind::Unreadable:
        rules.FolderUnreadable(step->folder, step->error);
        break;
      case WalkStep::Kind::Between:
        goOn = rules.BetweenFolders();
        break;
    }
    if (!goOn)
      break;
  }
  ahead.Finish(pump);
  return true;
}

void Search(const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
            SearchState& state, SearchView& view, const WorkerSettings& workers) {
  if (WorkerThreadCount(workers) > 1 &&
      ReplayReadAhead(start, subfolders, matcher, state, view, workers))
    return;
  WalkOnThisThread(start, subfolders, matcher, state, view, workers);
}

}  // namespace

void SearchFolder(const WalkFolder& start, const TextMatcher& matcher, SearchState& state,
                  SearchView& view, const WorkerSettings& workers) {
  Search(start, false, matcher, state, view, workers);
}

void SearchFolderTree(const WalkFolder& start, const TextMatcher& matcher, SearchState& state,
                      SearchView& view, const WorkerSettings& workers) {
  Search(start, true, matcher, state, view, workers);
}

void SearchFolder(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                  SearchView& view, const WorkerSettings& workers) {
  Search(WalkStart(path), false, matcher, state, view, workers);
}

void SearchFolderTree(std::u16string_view path, const TextMatcher& matcher, SearchState& state,
                      SearchView& view, const WorkerSettings& workers) {
  Search(WalkStart(path), true, matcher, state, view, workers);
}

}  // namespace sorvane

#include "search/SearchFolder.h"

#include <memory>
#include <new>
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

constexpr char16_t kOutOfMemoryText[] = u"内存不足，查找已中断！";
constexpr char16_t kFailureText[] = u"查找出错，已中断！";

// The folders of the system, listed on the calling thread; a long listing pumps once a frame
// through the rules, and breaks off at a stop.
class InlineFolders : public FolderSource {
 public:
  InlineFolders(const FolderVisitor& visit, FileRules& rules) : visit_(visit), rules_(rules) {}
  FolderVisit Visit(const WalkFolder& folder, const WalkPlace&) override {
    return VisitOrFail(visit_, folder.native, [this] { return rules_.ListingGoesOn(); });
  }

 private:
  const FolderVisitor& visit_;
  FileRules& rules_;
};

void Walk(const WalkFolder& start, bool subfolders, const ExtensionFilter& filter,
          FolderSource& source, FileRules& rules) {
  if (subfolders)
    WalkTree(start, filter, source, rules);
  else
    WalkOneFolder(start, source, rules);
}

void WalkOnThisThread(const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
                      const ExtensionFilter& filter, SearchState& state, SearchView& view,
                      const WorkerSettings& workers) {
  MatcherAnswers answers(matcher);
  FileRules rules(filter, answers, state, view);
  InlineFolders source(workers.visitFolder, rules);
  Walk(start, subfolders, filter, source, rules);
}

// The folders as the workers list them ahead; while the walk waits for one, it pumps through
// the rules once a frame, so that a stop there ends the walk.
class ReadAheadFolders : public FolderSource {
 public:
  ReadAheadFolders(ReadAhead& ahead, FileRules& rules) : ahead_(ahead), rules_(rules) {}
  FolderVisit Visit(const WalkFolder& folder, const WalkPlace& place) override {
    return ahead_.Visit(folder, place, [this] { return rules_.PumpWhileWaiting(); });
  }

 private:
  ReadAhead& ahead_;
  FileRules& rules_;
};

// The view as the threaded walk sees it: once the read-ahead has failed, every pump says stop, so
// the run ends at the next one as at a stop.
class StopsOnFailure : public SearchView {
 public:
  StopsOnFailure(SearchView& view, const ReadAhead& ahead) : view_(view), ahead_(ahead) {}
  ProgressDisplay& Progress() override { return view_.Progress(); }
  void AppendResult(const SearchResult& result) override { view_.AppendResult(result); }
  void ShowCriticalMessage(const std::u16string& text) override { view_.ShowCriticalMessage(text); }
  void ShowRunFailure(const std::u16string& text) override { view_.ShowRunFailure(text); }
  void ShowMissingFolder(const std::filesystem::path& folder,
                         const std::u16string& display) override {
    view_.ShowMissingFolder(folder, display);
  }
  void ShowUnreadable(const std::filesystem::path& path, unsigned long error) override {
    view_.ShowUnreadable(path, error);
  }
  bool PumpEvents() override {
    return view_.PumpEvents() && ahead_.Failure() == ReadAheadFailure::None;
  }
  std::uint32_t TickCount() override { return view_.TickCount(); }

 private:
  SearchView& view_;
  const ReadAhead& ahead_;
};

// Walks the tree with the read-ahead's listings and answers, through the same rules. Nothing
// when no worker thread could be started, before anything was shown; else how the read-ahead
// ended.
std::optional<ReadAheadFailure> WalkWithReadAhead(
    const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
    const std::shared_ptr<const ExtensionFilter>& filter, SearchState& state, SearchView& view,
    const WorkerSettings& workers) {
  ReadAhead ahead(matcher, filter, workers);
  if (!ahead.Start(subfolders))
    return std::nullopt;
  StopsOnFailure walkView(view, ahead);
  FileRules rules(*filter, ahead, state, walkView);
  ReadAheadFolders source(ahead, rules);
  Walk(start, subfolders, *filter, source, rules);
  ahead.Finish([&walkView] { return walkView.PumpEvents(); });
  return ahead.Failure();
}

void Search(const WalkFolder& start, bool subfolders, const TextMatcher& matcher,
            SearchState& state, SearchView& view, const WorkerSettings& workers) {
  ReadAheadFailure failure = ReadAheadFailure::None;
  try {
    const auto filter = std::make_shared<const ExtensionFilter>(state.ExtList);
    std::optional<ReadAheadFailure> threaded;
    if (WorkerThreadCount(workers) > 1)
      threaded = WalkWithReadAhead(start, subfolders, matcher, filter, state, view, workers);
    if (threaded)
      failure = *threaded;
    else
      WalkOnThisThread(start, subfolders, matcher, *filter, state, view, workers);
  } catch (const std::bad_alloc&) {
    failure = ReadAheadFailure::OutOfMemory;
  }
  if (failure != ReadAheadFailure::None)
    view.ShowRunFailure(failure == ReadAheadFailure::OutOfMemory ? kOutOfMemoryText : kFailureText);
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

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/FileAnswers.h"
#include "search/TextMatcher.h"
#include "search/WalkOrder.h"
#include "search/WorkerSettings.h"

namespace sorvane {

class ExtensionFilter;

// One step of the walk as the read-ahead found it, to be replayed through FileRules: a folder
// entered with the files it holds, a folder found missing or unreadable, or the pause between
// two folders.
struct WalkStep {
  enum class Kind { Enter, Missing, Unreadable, Between };
  Kind kind = Kind::Between;
  // The step's folder, for all but Between; it stays as it is until the next step is taken.
  const WalkFolder* folder = nullptr;
  std::shared_ptr<const std::vector<std::filesystem::path>> files;  // for Enter
  unsigned long error = 0;                                          // for Unreadable
};

// Why a threaded run broke off by itself.
enum class ReadAheadFailure { None, OutOfMemory, Other };

// The threaded run's disk work. A planner thread walks the tree in the walk's order, with the
// folders' listings fetched ahead by worker threads, which hand the files of each folder they
// list that pass the filter to the workers to be matched; the planner hands on the files of the
// folders it lists itself. The thread of the view takes the steps and the answers in
// that same order and never touches the disk itself; while an answer is not there yet it
// waits one frame at a time and pumps events in between, through the keepGoing it passes.
// What is held ahead is bounded (settings.limits), and each worker reads in the matcher's
// chunks, so a run costs bounded memory whatever the tree. The threads keep what they use
// alive themselves, so that one stuck in the system cannot hold up the end of the run.
class ReadAhead : public FileAnswers {
 public:
  ReadAhead(const TextMatcher& matcher, std::shared_ptr<const ExtensionFilter> filter,
            const WorkerSettings& settings);
  ~ReadAhead() override;  // stops as Finish does, without pumping
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Starts the planner and the workers at start; false when the system gives no threads.
  bool Start(const WalkFolder& start, bool subfolders);

  // The walk's next step; nothing once the walk has ended, failed, or keepGoing has said stop.
  std::optional<WalkStep> NextStep(const std::function<bool()>& keepGoing);

  // The answer for the next file that passed the filter, which must be file. Once the run has
  // failed, keepGoing is asked once more, to let the view stop the run, and nothing is found.
  std::optional<FileMatch> FileContainsText(const SearchResult& file,
                                            const std::function<bool()>& keepGoing) override;
  unsigned long ReadError() const override { return readError_; }

  // Tells every thread to stop and waits for them at most settings.endWait, pumping once a
  // frame meanwhile. Nothing read ahead is handed out afterwards.
  void Finish(const std::function<bool()>& pump);

  // Why the run broke off by itself, if it did; asked after Finish.
  ReadAheadFailure Failure() const;

 private:
  std::shared_ptr<struct ReadAheadState> shared_;
  unsigned long readError_ = 0;  // of the last answer
};

}  // namespace sorvane

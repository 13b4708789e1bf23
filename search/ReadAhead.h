#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "search/FileAnswers.h"
#include "search/TextMatcher.h"
#include "search/WalkOrder.h"
#include "search/WorkerSettings.h"

namespace sorvane {

class ExtensionFilter;

// Why a threaded run broke off by itself.
enum class ReadAheadFailure { None, OutOfMemory, Other };

// The threaded run's disk work. The walk runs on the thread of the view, as on one thread, but
// worker threads list its folders ahead of it: each listing hands out its subfolders' listings,
// and a free worker makes the one handed out that the walk reaches first. A worker that lists
// a folder hands the files the filter wants to the workers at once, so they are read while the
// walk is still behind. The view's thread takes each folder's listing and each file's answer
// in the walk's order and never touches the disk itself; while one is not there yet it waits
// one frame at a time and pumps events in between, through the keepGoing it passes. What is
// held ahead is bounded (settings.limits), and each worker reads in the matcher's chunks, so a
// run costs bounded memory whatever the tree. The threads keep what they use alive themselves,
// so that one stuck in the system cannot hold up the end of the run.
class ReadAhead : public FileAnswers {
 public:
  ReadAhead(const TextMatcher& matcher, std::shared_ptr<const ExtensionFilter> filter,
            const WorkerSettings& settings);
  ~ReadAhead() override;  // stops as Finish does, without pumping
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Starts the workers, which list subfolders ahead only for a walk of the tree; false when
  // the system gives no threads.
  bool Start(bool subfolders);

  // The folder's visit, as a worker made it. Nothing (a missing folder) once the run has
  // failed or keepGoing has said stop: keepGoing is asked once more after a failure, to let
  // the view stop the run.
  FolderVisit Visit(const WalkFolder& folder, const WalkPlace& place,
                    const std::function<bool()>& keepGoing);

  // The answer for the next file of the last folder visited that passed the filter, which
  // must be file. Once the run has failed, keepGoing is asked once more and nothing is found.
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

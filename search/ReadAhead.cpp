#include "search/ReadAhead.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "search/FileRules.h"
#include "search/WorkerPool.h"

namespace {

// How far the planner may run ahead of the view's thread. Files are the matches still to be
// taken; names are those of the folder listings queued as steps; listings are the subfolders'
// listings fetched before the walk reaches them, and their entries.
constexpr std::size_t kMaxFilesAhead = 4096;
constexpr std::size_t kMaxStepsAhead = 4096;
constexpr std::size_t kMaxNameBytesAhead = std::size_t{32} << 20;
constexpr std::size_t kMaxListingsAhead = 1024;
constexpr std::size_t kMaxListedEntriesAhead = std::size_t{1} << 16;

struct FileJob {
  std::filesystem::path path;
  bool done = false;  // these two are guarded by the read-ahead's mutex
  bool contains = false;
};

struct ListJob {
  enum class State { Queued, Taken, Done };
  std::filesystem::path folder;
  State state = State::Queued;  // guarded by the read-ahead's mutex, as are the two below
  bool failed = false;          // the listing threw; the planner lists the folder again
  std::optional<FolderVisit> visit;
};

struct QueuedStep {
  WalkStep step;
  std::size_t nameBytes;
};

std::size_t NameBytes(const std::vector<std::filesystem::path>& names) {
  std::size_t bytes = names.size() * sizeof(std::filesystem::path);
  for (const std::filesystem::path& name : names)
    bytes += name.native().size() * sizeof(std::filesystem::path::value_type);
  return bytes;
}

std::size_t Entries(const std::optional<FolderVisit>& visit) {
  return visit ? visit->listing.files.size() + visit->listing.subfolders.size() : 0;
}

}  // namespace

struct ReadAheadState {
  ReadAheadState(const TextMatcher& m, std::vector<std::u16string> list, const WorkerSettings& s)
      : matcher(m), extList(std::move(list)), settings(s) {}

  const TextMatcher& matcher;
  const std::vector<std::u16string> extList;
  const WorkerSettings settings;

  std::mutex mutex;
  std::condition_variable stepOrAnswer;  // the view's thread waits here
  std::condition_variable room;          // the planner waits here for room ahead
  std::condition_variable listed;        // the planner waits here for a listing fetched ahead
  std::atomic<bool> cancelled{false};    // written under the mutex, read anywhere
  bool plannerDone = false;
  std::deque<QueuedStep> steps;
  std::size_t stepBytes = 0;
  std::deque<std::shared_ptr<FileJob>> answers;  // handed to workers, not yet taken
  std::size_t listedEntries = 0;                 // in listings fetched ahead, not yet taken

  std::thread planner;
  std::unique_ptr<WorkerPool> pool;  // last: its threads end before the rest goes

  void RunFileJob(FileJob& job);
  void RunListJob(ListJob& job);
  void Plan(WalkFolder start, bool subfolders);
  void Cancel();
  // Waits under lock until ready(), pumping once a frame; false once keepGoing said stop.
  template <typename Ready>
  bool WaitPumping(std::unique_lock<std::mutex>& lock, Ready ready,
                   const std::function<bool()>& keepGoing);
};

namespace {

// The planner's folders: the listings of a folder's subfolders are fetched by the workers as
// soon as the walk enters it, and taken when the walk reaches them; a listing no worker has
// begun yet is made by the planner itself.
class Prefetcher : public FolderSource {
 public:
  explicit Prefetcher(ReadAheadState& shared) : s_(shared) {}

  std::optional<FolderVisit> Visit(const WalkFolder& folder) override {
    if (s_.cancelled)
      return std::nullopt;
    auto it = jobs_.find(folder.native.native());
    if (it == jobs_.end())
      return s_.settings.visitFolder(folder.native);
    const std::shared_ptr<ListJob> job = std::move(it->second);
    jobs_.erase(it);
    std::unique_lock lock(s_.mutex);
    if (job->state == ListJob::State::Queued) {
      job->state = ListJob::State::Taken;
      lock.unlock();
      return s_.settings.visitFolder(folder.native);
    }
    s_.listed.wait(lock, [&] { return job->state == ListJob::State::Done || s_.cancelled; });
    if (job->state != ListJob::State::Done)
      return std::nullopt;
    s_.listedEntries -= Entries(job->visit);
    if (job->failed) {
      lock.unlock();
      return s_.settings.visitFolder(folder.native);
    }
    return std::move(job->visit);
  }

  void WillVisit(const WalkFolder& parent,
                 const std::vector<std::filesystem::path>& names) override {
    for (const std::filesystem::path& name : names) {
      if (jobs_.size() >= kMaxListingsAhead)
        return;
      auto job = std::make_shared<ListJob>();
      job->folder = Subfolder(parent, name).native;
      if (!jobs_.try_emplace(job->folder.native(), job).second)
        continue;
      s_.pool->Submit([&s = s_, job] { s.RunListJob(*job); }, true);
    }
  }

 private:
  ReadAheadState& s_;
  std::unordered_map<std::filesystem::path::string_type, std::shared_ptr<ListJob>> jobs_;
};

// The planner's sink: queues each step for the view's thread and hands the files that pass
// the filter to the workers, waiting while the read-ahead is full.
class Recorder : public WalkSink {
 public:
  explicit Recorder(ReadAheadState& shared) : s_(shared) {}

  bool EnterFolder(const WalkFolder& folder, std::vector<std::filesystem::path> names) override {
    auto files = std::make_shared<const std::vector<std::filesystem::path>>(std::move(names));
    if (!Push(WalkStep{folder, false, files}, NameBytes(*files)))
      return false;
    for (const std::filesystem::path& name : *files) {
      if (!IsWantedFile(name, s_.extList))
        continue;
      auto job = std::make_shared<FileJob>();
      job->path = folder.native;
      job->path += name;
      {
        std::unique_lock lock(s_.mutex);
        s_.room.wait(lock, [this] { return s_.cancelled || s_.answers.size() < kMaxFilesAhead; });
        if (s_.cancelled)
          return false;
        s_.answers.push_back(job);
      }
      s_.stepOrAnswer.notify_one();
      s_.pool->Submit([&s = s_, job] { s.RunFileJob(*job); }, false);
    }
    return !s_.cancelled;
  }

  void FolderMissing(const WalkFolder& folder) override {
    Push(WalkStep{folder, true, nullptr}, 0);
  }

 private:
  bool Push(WalkStep step, std::size_t nameBytes) {
    {
      std::unique_lock lock(s_.mutex);
      s_.room.wait(lock, [&] {
        return s_.cancelled ||
               (s_.steps.size() < kMaxStepsAhead &&
                (s_.steps.empty() || s_.stepBytes + nameBytes <= kMaxNameBytesAhead));
      });
      if (s_.cancelled)
        return false;
      s_.steps.push_back({std::move(step), nameBytes});
      s_.stepBytes += nameBytes;
    }
    s_.stepOrAnswer.notify_one();
    return true;
  }

  ReadAheadState& s_;
};

}  // namespace

void ReadAheadState::RunFileJob(FileJob& job) {
  bool contains = false;
  if (!cancelled) {
    try {
      contains = matcher.FileContainsText(job.path, [this] { return !cancelled; });
    } catch (...) {
      // Like a file that cannot be read: it does not match.
    }
  }
  {
    const std::lock_guard lock(mutex);
    job.done = true;
    job.contains = contains;
  }
  stepOrAnswer.notify_one();
}

void ReadAheadState::RunListJob(ListJob& job) {
  {
    const std::lock_guard lock(mutex);
    // Past the budget the listing waits for the planner, which makes it when it gets there.
    if (job.state != ListJob::State::Queued || cancelled || listedEntries >= kMaxListedEntriesAhead)
      return;
    job.state = ListJob::State::Taken;
  }
  std::optional<FolderVisit> visit;
  bool failed = false;
  try {
    visit = settings.visitFolder(job.folder);
  } catch (...) {
    failed = true;
  }
  {
    const std::lock_guard lock(mutex);
    job.visit = std::move(visit);
    job.failed = failed;
    job.state = ListJob::State::Done;
    listedEntries += Entries(job.visit);
  }
  listed.notify_one();
}

void ReadAheadState::Plan(WalkFolder start, bool subfolders) {
  try {
    Prefetcher source(*this);
    Recorder sink(*this);
    if (subfolders)
      WalkTree(std::move(start), source, sink);
    else
      WalkOneFolder(start, source, sink);
  } catch (...) {
    // Out of memory: the walk ends here, as it would at a stop.
  }
  {
    const std::lock_guard lock(mutex);
    plannerDone = true;
  }
  stepOrAnswer.notify_one();
}

void ReadAheadState::Cancel() {
  {
    const std::lock_guard lock(mutex);
    cancelled = true;
  }
  room.notify_all();
  listed.notify_all();
  stepOrAnswer.notify_all();
  if (pool)
    pool->Cancel();
}

template <typename Ready>
bool ReadAheadState::WaitPumping(std::unique_lock<std::mutex>& lock, Ready ready,
                                 const std::function<bool()>& keepGoing) {
  while (!stepOrAnswer.wait_for(lock, settings.frame, ready)) {
    lock.unlock();
    const bool goOn = keepGoing();
    lock.lock();
    if (!goOn)
      return false;
  }
  return true;
}

ReadAhead::ReadAhead(const TextMatcher& matcher, std::vector<std::u16string> extList,
                     const WorkerSettings& settings)
    : shared_(std::make_unique<ReadAheadState>(matcher, std::move(extList), settings)) {}

ReadAhead::~ReadAhead() {
  shared_->Cancel();
  if (shared_->planner.joinable())
    shared_->planner.join();
}

bool ReadAhead::Start(WalkFolder start, bool subfolders) {
  ReadAheadState& s = *shared_;
  s.pool = std::make_unique<WorkerPool>(WorkerThreadCount(s.settings));
  if (s.pool->Size() == 0)
    return false;
  try {
    s.planner = std::thread([&s, start = std::move(start), subfolders]() mutable {
      s.Plan(std::move(start), subfolders);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

std::optional<WalkStep> ReadAhead::NextStep(const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  std::unique_lock lock(s.mutex);
  if (!s.WaitPumping(
          lock, [&s] { return !s.steps.empty() || s.plannerDone; }, keepGoing) ||
      s.steps.empty())
    return std::nullopt;
  QueuedStep queued = std::move(s.steps.front());
  s.steps.pop_front();
  s.stepBytes -= queued.nameBytes;
  lock.unlock();
  s.room.notify_one();
  return std::move(queued.step);
}

bool ReadAhead::FileContainsText(const SearchResult& file, const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  std::unique_lock lock(s.mutex);
  if (!s.WaitPumping(
          lock, [&s] { return !s.answers.empty() || s.plannerDone; }, keepGoing) ||
      s.answers.empty())
    return false;
  const std::shared_ptr<FileJob> job = std::move(s.answers.front());
  s.answers.pop_front();
  assert(job->path == file.nativePath);
  (void)file;
  s.room.notify_one();
  return s.WaitPumping(
             lock, [&job] { return job->done; }, keepGoing) &&
         job->contains;
}

void ReadAhead::Finish(const std::function<bool()>& pump) {
  ReadAheadState& s = *shared_;
  s.Cancel();
  {
    std::unique_lock lock(s.mutex);
    while (!s.stepOrAnswer.wait_for(lock, s.settings.frame, [&s] { return s.plannerDone; })) {
      lock.unlock();
      (void)pump();
      lock.lock();
    }
  }
  while (!s.pool->WaitUntilEnded(s.settings.frame))
    (void)pump();
  s.planner.join();
}

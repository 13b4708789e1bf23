#include "search/ReadAhead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "search/FileRules.h"
#include "search/WorkerPool.h"

namespace sorvane {

namespace {

// How far the planner may run ahead of the view's thread. Files are the answers still to be
// taken; name bytes are those of the folders and listings queued as steps; listings are the
// subfolders' listings fetched before the walk reaches them, with the bytes of their paths and
// names. A single folder's listing passes the byte bounds when nothing else is held.
constexpr std::size_t kMaxFilesAhead = 4096;
constexpr std::size_t kMaxStepsAhead = 4096;
constexpr std::size_t kMaxNameBytesAhead = std::size_t{2} << 20;
constexpr std::size_t kMaxListingsAhead = 1024;
constexpr std::size_t kMaxListedBytesAhead = std::size_t{2} << 20;
// Files are queued for the view's thread in batches, which saves a lock for each, and a
// worker takes a few at a time, which saves the workers' queue a lock for each.
constexpr std::size_t kFileBatch = 64;
constexpr std::size_t kFilesPerJob = 8;

struct FileJob {
  std::optional<FileMatch> found;  // written before done is set
  unsigned long error = 0;         // the reader's, written before done is set
  std::atomic<bool> done{false};
  std::atomic<bool> awaited{false};  // the view's thread sleeps until done
};

// Files of one folder handed out together. The workers make each file's path themselves, so
// the planner, which is alone in its work, does as little as it can for each file.
struct FileBatch {
  FileBatch(std::filesystem::path::string_type in,
            std::shared_ptr<const std::vector<std::filesystem::path>> listing,
            std::vector<const std::filesystem::path*> names)
      : folder(std::move(in)),
        files(std::move(listing)),
        wanted(std::move(names)),
        jobs(std::make_unique<FileJob[]>(wanted.size())) {}

  std::size_t Size() const { return wanted.size(); }
  std::filesystem::path::string_type Path(std::size_t i) const {
    return folder + wanted[i]->native();
  }

  std::filesystem::path::string_type folder;
  std::shared_ptr<const std::vector<std::filesystem::path>> files;  // what wanted points into
  std::vector<const std::filesystem::path*> wanted;
  std::unique_ptr<FileJob[]> jobs;
};

struct ListJob {
  enum class State { Queued, Taken, Done };
  std::filesystem::path::string_type folder;
  State state = State::Queued;  // guarded by the read-ahead's mutex, as are the three below
  bool failed = false;          // the listing threw; the planner lists the folder again
  FolderVisit visit;
  std::size_t bytes = 0;  // what the job holds: its path, and its listing once done
};

struct QueuedStep {
  WalkStep step;
  std::size_t nameBytes;
};

// Most answers come within a few microseconds of being asked for: waiting that long costs less
// than going to sleep and being woken, which costs the worker a system call too.
bool SpinUntilDone(const FileJob& job) {
  constexpr auto kSpin = std::chrono::microseconds(50);
  const auto until = std::chrono::steady_clock::now() + kSpin;
  do {
    if (job.done)
      return true;
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

std::size_t NameBytes(const WalkFolder& folder, const std::vector<std::filesystem::path>& names) {
  constexpr std::size_t kUnit = sizeof(std::filesystem::path::value_type);
  std::size_t bytes = folder.native.size() * kUnit + folder.display.size() * 2 +
                      names.size() * sizeof(std::filesystem::path);
  for (const std::filesystem::path& name : names)
    bytes += name.native().size() * kUnit;
  return bytes;
}

using platform::FolderIdHash;

std::size_t PathBytes(const std::filesystem::path::string_type& path) {
  return path.size() * sizeof(std::filesystem::path::value_type);
}

std::size_t ListingBytes(const FolderVisit& visit) {
  std::size_t bytes = 0;
  for (const auto* names : {&visit.listing.files, &visit.listing.subfolders}) {
    bytes += names->size() * sizeof(std::filesystem::path);
    for (const std::filesystem::path& name : *names)
      bytes += PathBytes(name.native());
  }
  return bytes;
}

}  // namespace

struct ReadAheadState {
  // What the planner waits for: room for more answers or more steps, made by the view's
  // thread as it takes them. It is woken once half the room is free, not at every one taken.
  enum class Room { None, Files, Steps };

  ReadAheadState(const TextMatcher& m, std::vector<std::u16string> list, const WorkerSettings& s)
      : matcher(m), filter(std::move(list)), settings(s) {}

  const TextMatcher& matcher;
  const ExtensionFilter filter;
  const WorkerSettings settings;

  std::mutex mutex;
  std::condition_variable stepOrAnswer;      // the view's thread waits here
  std::condition_variable room;              // the planner waits here for room ahead
  std::condition_variable listed;            // the planner waits here for a listing fetched ahead
  std::atomic<bool> cancelled{false};        // written under the mutex, read anywhere
  std::atomic<bool> viewAwaitsQueue{false};  // the view's thread sleeps until something is queued
  Room plannerAwaits = Room::None;
  bool plannerDone = false;
  std::deque<QueuedStep> steps;
  std::size_t stepBytes = 0;
  std::deque<std::shared_ptr<const FileBatch>> answers;  // handed to workers, not taken yet
  std::size_t filesAhead = 0;                            // the answers of those batches
  std::size_t listedBytes = 0;                           // of listings fetched ahead, not yet taken
  std::unordered_map<std::filesystem::path::string_type, std::shared_ptr<ListJob>> listings;
  std::unordered_set<platform::FolderId, FolderIdHash> listedAhead;  // their subfolders handed out

  // The view's thread takes the steps and the answers' batches a queue at a time, and then
  // goes through them without the lock, which the planner and the workers also need.
  std::deque<QueuedStep> viewSteps;
  std::shared_ptr<const FileBatch> viewBatch;
  std::size_t viewNext = 0;  // the next answer of viewBatch

  std::thread planner;
  std::unique_ptr<WorkerPool> pool;  // last: its threads end before the rest goes

  // Matches the files [first, end) of a batch, at most kFilesPerJob.
  void RunFileJobs(const FileBatch& batch, std::size_t first, std::size_t end);
  void RunFileJob(const FileBatch& batch, std::size_t i, platform::FileReader* reader);
  void RunListJob(ListJob& job);
  // Lists a folder on this thread and hands out its subfolders' listings.
  FolderVisit ListHere(const std::filesystem::path::string_type& folder);
  // Hands out the listings of the subfolders of a folder just listed, the first of them to be
  // made first, as far as the budget allows; each real folder's once.
  void ListAhead(const std::filesystem::path::string_type& folder, const FolderVisit& visit);
  void Plan(const WalkFolder& start, bool subfolders);
  void Cancel();

  bool RoomForFiles() const { return filesAhead <= kMaxFilesAhead / 2; }
  bool RoomForSteps() const {
    return steps.size() <= kMaxStepsAhead / 2 && stepBytes <= kMaxNameBytesAhead / 2;
  }
  // The planner waits under lock for room of the kind; false once cancelled.
  bool AwaitRoom(std::unique_lock<std::mutex>& lock, Room kind);
  // The view's thread took a step or an answer, under lock.
  void TookOne();
  // Wakes the view's thread if it sleeps until this; called without the lock. The view's
  // thread sets the flag before it tests what it waits for, and the others make that true
  // before they read the flag, so one of the two always sees what the other did.
  void WakeView(const std::atomic<bool>& sleeps);
  // The view's thread waits under lock until ready(), with sleeps set while it sleeps, pumping
  // once a frame; false once keepGoing said stop.
  template <typename Ready>
  bool WaitPumping(std::unique_lock<std::mutex>& lock, Ready ready, std::atomic<bool>& sleeps,
                   const std::function<bool()>& keepGoing);
};

namespace {

// The planner's folders: listings fetched ahead by the workers where there is one, else made
// by the planner itself. Whoever lists a folder hands out its subfolders' listings.
class Prefetcher : public FolderSource {
 public:
  explicit Prefetcher(ReadAheadState& state) : s_(state) {}

  FolderVisit Visit(const WalkFolder& folder) override {
    if (s_.cancelled)
      return {};
    std::unique_lock lock(s_.mutex);
    const auto it = s_.listings.find(folder.native);
    std::shared_ptr<ListJob> job;
    if (it != s_.listings.end()) {
      job = std::move(it->second);
      s_.listings.erase(it);
    }
    if (!job || job->state == ListJob::State::Queued) {
      if (job) {
        job->state = ListJob::State::Taken;
        s_.listedBytes -= job->bytes;
      }
      lock.unlock();
      return s_.ListHere(folder.native);
    }
    s_.listed.wait(lock, [&] { return job->state == ListJob::State::Done || s_.cancelled; });
    if (job->state != ListJob::State::Done)
      return {};
    s_.listedBytes -= job->bytes;
    if (job->failed) {
      lock.unlock();
      return s_.ListHere(folder.native);
    }
    return std::move(job->visit);
  }

 private:
  ReadAheadState& s_;
};

// The planner's sink: queues each step for the view's thread and hands the files that pass
// the filter to the workers, waiting while the read-ahead is full.
class Recorder : public WalkSink {
 public:
  explicit Recorder(ReadAheadState& state) : s_(state) {}

  bool EnterFolder(const WalkFolder& folder, std::vector<std::filesystem::path> names) override {
    auto files = std::make_shared<const std::vector<std::filesystem::path>>(std::move(names));
    if (!Push(WalkStep{WalkStep::Kind::Enter, folder, files}, NameBytes(folder, *files)))
      return false;
    std::vector<const std::filesystem::path*> wanted;
    for (const std::filesystem::path& name : *files) {
      if (!s_.filter.WantsListedFile(name))
        continue;
      wanted.push_back(&name);
      if (wanted.size() == kFileBatch && !Hand(folder, files, wanted))
        return false;
    }
    return Hand(folder, files, wanted) && !s_.cancelled;
  }

  void FolderMissing(const WalkFolder& folder) override {
    Push(WalkStep{WalkStep::Kind::Missing, folder, nullptr}, NameBytes(folder, {}));
  }

  void FolderUnreadable(const WalkFolder& folder, unsigned long error) override {
    Push(WalkStep{WalkStep::Kind::Unreadable, folder, nullptr, error}, NameBytes(folder, {}));
  }

  bool BetweenFolders() override { return Push(WalkStep{}, sizeof(WalkStep)); }

 private:
  bool Push(WalkStep step, std::size_t nameBytes) {
    {
      std::unique_lock lock(s_.mutex);
      const bool full = s_.steps.size() >= kMaxStepsAhead ||
                        (!s_.steps.empty() && s_.stepBytes + nameBytes > kMaxNameBytesAhead);
      if ((full && !s_.AwaitRoom(lock, ReadAheadState::Room::Steps)) || s_.cancelled)
        return false;
      s_.steps.push_back({std::move(step), nameBytes});
      s_.stepBytes += nameBytes;
    }
    s_.WakeView(s_.viewAwaitsQueue);
    return true;
  }

  // Queues the files' answers for the view's thread, then hands the files to the workers.
  bool Hand(const WalkFolder& folder,
            const std::shared_ptr<const std::vector<std::filesystem::path>>& files,
            std::vector<const std::filesystem::path*>& names) {
    if (names.empty())
      return true;
    auto batch = std::make_shared<const FileBatch>(folder.native, files, std::move(names));
    names.clear();
    {
      std::unique_lock lock(s_.mutex);
      const bool full = s_.filesAhead + batch->Size() > kMaxFilesAhead;
      if ((full && !s_.AwaitRoom(lock, ReadAheadState::Room::Files)) || s_.cancelled)
        return false;
      s_.answers.push_back(batch);
      s_.filesAhead += batch->Size();
    }
    s_.WakeView(s_.viewAwaitsQueue);
    std::vector<WorkerPool::Job> jobs;
    for (std::size_t first = 0; first < batch->Size(); first += kFilesPerJob) {
      const std::size_t end = std::min(first + kFilesPerJob, batch->Size());
      jobs.emplace_back([&s = s_, batch, first, end] { s.RunFileJobs(*batch, first, end); });
    }
    s_.pool->SubmitAll(std::move(jobs), false);
    return true;
  }

  ReadAheadState& s_;
};

}  // namespace

void ReadAheadState::RunFileJobs(const FileBatch& batch, std::size_t first, std::size_t end) {
  // All opened and told they are to be read before the first is: out of the page cache that
  // has the disk fetch the job's files together.
  std::array<std::optional<platform::FileReader>, kFilesPerJob> readers;
  for (std::size_t i = first; i < end && !cancelled; ++i) {
    try {
      readers[i - first].emplace(std::filesystem::path(batch.Path(i)),
                                 platform::FileOrigin::Listed);
      readers[i - first]->WillRead();
    } catch (...) {
      // Out of memory for the path: matched as a file that cannot be opened.
    }
  }
  for (std::size_t i = first; i < end; ++i) {
    std::optional<platform::FileReader>& reader = readers[i - first];
    RunFileJob(batch, i, reader ? &*reader : nullptr);
    reader.reset();
  }
}

void ReadAheadState::RunFileJob(const FileBatch& batch, std::size_t i,
                                platform::FileReader* reader) {
  FileJob& job = batch.jobs[i];
  std::optional<FileMatch> found;
  if (reader && !cancelled) {
    try {
      found = matcher.FileContainsText(*reader, [this] { return !cancelled; });
    } catch (...) {
      // Like a file that cannot be read: it does not match.
    }
    job.error = cancelled ? 0 : reader->Error();
  }
  job.found = found;
  job.done = true;
  WakeView(job.awaited);
}

void ReadAheadState::RunListJob(ListJob& job) {
  {
    const std::lock_guard lock(mutex);
    // Past the budget the listing waits for the planner, which makes it when it gets there.
    if (job.state != ListJob::State::Queued || cancelled || listedBytes >= kMaxListedBytesAhead)
      return;
    job.state = ListJob::State::Taken;
  }
  FolderVisit visit;
  bool failed = false;
  try {
    visit = settings.visitFolder(job.folder);
  } catch (...) {
    failed = true;
  }
  ListAhead(job.folder, visit);
  {
    const std::lock_guard lock(mutex);
    job.failed = failed;
    job.state = ListJob::State::Done;
    const std::size_t bytes = ListingBytes(visit);
    job.bytes += bytes;
    listedBytes += bytes;
    job.visit = std::move(visit);
  }
  listed.notify_one();
}

FolderVisit ReadAheadState::ListHere(const std::filesystem::path::string_type& folder) {
  FolderVisit visit = settings.visitFolder(folder);
  ListAhead(folder, visit);
  return visit;
}

void ReadAheadState::ListAhead(const std::filesystem::path::string_type& folder,
                               const FolderVisit& visit) {
  if (visit.lookup.result != platform::FolderLookup::Result::Found)
    return;
  const std::vector<std::filesystem::path>& names = visit.listing.subfolders;
  std::vector<std::shared_ptr<ListJob>> jobs;
  {
    const std::lock_guard lock(mutex);
    if (cancelled || !listedAhead.insert(visit.lookup.id).second)
      return;
    for (const std::filesystem::path& name : names) {
      if (filter.SkipsFolder(name))
        continue;
      if (listings.size() >= kMaxListingsAhead || listedBytes >= kMaxListedBytesAhead)
        break;
      auto job = std::make_shared<ListJob>();
      job->folder = folder + name.native() + std::filesystem::path::preferred_separator;
      job->bytes = PathBytes(job->folder);
      if (listings.try_emplace(job->folder, job).second) {
        listedBytes += job->bytes;
        jobs.push_back(std::move(job));
      }
    }
  }
  // The workers take the last handed out first: the first subfolder, which the walk reaches
  // first, goes last.
  std::vector<WorkerPool::Job> work;
  work.reserve(jobs.size());
  for (auto job = jobs.rbegin(); job != jobs.rend(); ++job)
    work.emplace_back([this, job = *job] { RunListJob(*job); });
  pool->SubmitAll(std::move(work), true);
}

void ReadAheadState::Plan(const WalkFolder& start, bool subfolders) {
  try {
    Prefetcher source(*this);
    Recorder sink(*this);
    if (subfolders)
      WalkTree(start, filter, source, sink);
    else
      WalkOneFolder(start, source, sink);
  } catch (...) {
    // Out of memory: the walk ends here, as it would at a stop.
  }
  {
    const std::lock_guard lock(mutex);
    plannerDone = true;
  }
  WakeView(viewAwaitsQueue);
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

bool ReadAheadState::AwaitRoom(std::unique_lock<std::mutex>& lock, Room kind) {
  plannerAwaits = kind;
  room.wait(lock,
            [&] { return cancelled || (kind == Room::Files ? RoomForFiles() : RoomForSteps()); });
  plannerAwaits = Room::None;
  return !cancelled;
}

void ReadAheadState::TookOne() {
  if ((plannerAwaits == Room::Files && RoomForFiles()) ||
      (plannerAwaits == Room::Steps && RoomForSteps()))
    room.notify_one();
}

void ReadAheadState::WakeView(const std::atomic<bool>& sleeps) {
  if (sleeps) {
    const std::lock_guard lock(mutex);
    stepOrAnswer.notify_one();
  }
}

template <typename Ready>
bool ReadAheadState::WaitPumping(std::unique_lock<std::mutex>& lock, Ready ready,
                                 std::atomic<bool>& sleeps,
                                 const std::function<bool()>& keepGoing) {
  for (;;) {
    sleeps = true;
    const bool got = stepOrAnswer.wait_for(lock, settings.frame, ready);
    sleeps = false;
    if (got)
      return true;
    lock.unlock();
    const bool goOn = keepGoing();
    lock.lock();
    if (!goOn)
      return false;
  }
}

ReadAhead::ReadAhead(const TextMatcher& matcher, std::vector<std::u16string> extList,
                     const WorkerSettings& settings)
    : shared_(std::make_unique<ReadAheadState>(matcher, std::move(extList), settings)) {}

ReadAhead::~ReadAhead() {
  shared_->Cancel();
  if (shared_->planner.joinable())
    shared_->planner.join();
}

bool ReadAhead::Start(const WalkFolder& start, bool subfolders) {
  ReadAheadState& s = *shared_;
  s.pool = std::make_unique<WorkerPool>(WorkerThreadCount(s.settings));
  if (s.pool->Size() == 0)
    return false;
  try {
    s.planner = std::thread([&s, start, subfolders] { s.Plan(start, subfolders); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

std::optional<WalkStep> ReadAhead::NextStep(const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  if (s.viewSteps.empty()) {
    std::unique_lock lock(s.mutex);
    const auto ready = [&s] { return !s.steps.empty() || s.plannerDone; };
    if (!s.WaitPumping(lock, ready, s.viewAwaitsQueue, keepGoing) || s.steps.empty())
      return std::nullopt;
    s.viewSteps.swap(s.steps);
    s.stepBytes = 0;
    s.TookOne();
  }
  WalkStep step = std::move(s.viewSteps.front().step);
  s.viewSteps.pop_front();
  return step;
}

std::optional<FileMatch> ReadAhead::FileContainsText(const SearchResult& file,
                                                     const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  readError_ = 0;
  if (!s.viewBatch || s.viewNext == s.viewBatch->Size()) {
    s.viewBatch.reset();
    std::unique_lock lock(s.mutex);
    const auto queued = [&s] { return !s.answers.empty() || s.plannerDone; };
    if (!s.WaitPumping(lock, queued, s.viewAwaitsQueue, keepGoing) || s.answers.empty())
      return std::nullopt;
    s.viewBatch = std::move(s.answers.front());
    s.answers.pop_front();
    s.viewNext = 0;
    s.filesAhead -= s.viewBatch->Size();
    s.TookOne();
  }
  const std::size_t i = s.viewNext++;
  assert(s.viewBatch->Path(i) == file.nativePath.native());
  (void)file;
  FileJob& job = s.viewBatch->jobs[i];
  if (!SpinUntilDone(job)) {
    std::unique_lock lock(s.mutex);
    const auto answered = [&job] { return job.done.load(); };
    if (!s.WaitPumping(lock, answered, job.awaited, keepGoing))
      return std::nullopt;
  }
  readError_ = job.error;
  return job.found;
}

void ReadAhead::Finish(const std::function<bool()>& pump) {
  ReadAheadState& s = *shared_;
  s.Cancel();
  {
    std::unique_lock lock(s.mutex);
    // A stop has been seen already: the pumps keep the window alive, whatever they answer.
    const auto keepWaiting = [&pump] {
      (void)pump();
      return true;
    };
    s.WaitPumping(
        lock, [&s] { return s.plannerDone; }, s.viewAwaitsQueue, keepWaiting);
  }
  while (!s.pool->WaitUntilEnded(s.settings.frame))
    (void)pump();
  s.planner.join();
}

}  // namespace sorvane

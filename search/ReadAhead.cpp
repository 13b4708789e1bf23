#include "search/ReadAhead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <deque>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/Sync.h"
#include "search/BoundedQueue.h"
#include "search/FileAnswersBoard.h"
#include "search/FileRules.h"
#include "search/WorkerPool.h"

namespace sorvane {

namespace {

using platform::NativeString;
using Clock = std::chrono::steady_clock;

// A wait that only a hand-over or a cancel ends; taken in turns of this length.
constexpr std::chrono::hours kLongWait{1};
// Steps are small and quick to replay: the view's thread is woken for a few dozen at a time,
// or as soon as the planner is about to wait.
constexpr std::size_t kStepsPerWake = 64;
constexpr std::chrono::microseconds kListingSpin{50};
constexpr std::size_t kAnswersPerWake = 64;

std::size_t PathBytes(const NativeString& path) {
  return path.size() * sizeof(std::filesystem::path::value_type);
}

std::size_t NamesBytes(const std::vector<std::filesystem::path>& names) {
  std::size_t bytes = names.size() * sizeof(std::filesystem::path);
  for (const std::filesystem::path& name : names)
    bytes += PathBytes(name.native());
  return bytes;
}

// A job's files, opened together and read in turn. Out of the page cache, the disk should
// fetch them together: the first read that misses the cache tells the system of all the files
// left. In the cache nothing is told, so the job costs no call a file beyond its reads.
struct JobReaders final : platform::CacheMissListener {
  std::array<std::optional<platform::FileReader>, kMaxFilesPerJob> files;
  std::size_t count = 0;
  std::size_t next = 0;  // the file being read
  bool told = false;

  void CacheMissed() override {
    for (std::size_t i = next; i < count; ++i) {
      if (files[i])
        files[i]->WillRead();
    }
    told = true;
  }
};

// Files handed out together, of one folder or of several in walk order: on a tree of many
// folders with few files each, a batch still saves the hand-overs of many files. The workers
// make each file's path themselves, so the planner, which is alone in its work, does as little
// as it can for each file.
struct FileBatch {
  struct Folder {
    NativeString path;
    std::shared_ptr<const std::vector<std::filesystem::path>> files;  // wanted points in
  };
  struct Wanted {
    std::size_t folder;
    const std::filesystem::path* name;
  };

  void Add(const NativeString& path,
           const std::shared_ptr<const std::vector<std::filesystem::path>>& files,
           const std::filesystem::path& name) {
    if (folders.empty() || folders.back().files != files)
      folders.push_back({path, files});
    wanted.push_back({folders.size() - 1, &name});
  }
  void Seal() { jobs = std::make_unique<FileJob[]>(wanted.size()); }

  std::size_t Size() const { return wanted.size(); }
  std::size_t Bytes() const {
    std::size_t bytes = sizeof(FileBatch) + wanted.size() * (sizeof(Wanted) + sizeof(FileJob));
    for (const Folder& folder : folders)
      bytes += sizeof(Folder) + PathBytes(folder.path);
    return bytes;
  }
  NativeString Path(std::size_t i) const {
    const NativeString& folder = folders[wanted[i].folder].path;
    const NativeString& name = wanted[i].name->native();
    NativeString path;
    path.reserve(folder.size() + name.size());  // one allocation, however deep the folder
    return std::move(path.append(folder).append(name));
  }

  std::vector<Folder> folders;
  std::vector<Wanted> wanted;
  std::unique_ptr<FileJob[]> jobs;
};

struct ListJob {
  enum class State { Queued, Taken, Done };
  NativeString folder;
  WalkPlace place;
  // Guarded by the read-ahead's mutex.
  State state = State::Queued;
  // What the job holds: its path, and once done its listing and the batch of its files.
  std::size_t bytes = 0;
  // Written by the worker before it queues the job as listed, read by the planner after. The
  // listing's files are moved out of the visit into files, and those the filter wants are in
  // batch, handed to the workers already: a folder's files are read as soon as it is listed,
  // and the planner, which is alone in its work, has nothing to do for each of them.
  FolderVisit visit;
  std::shared_ptr<const std::vector<std::filesystem::path>> files;
  std::shared_ptr<const FileBatch> batch;
  // The planner's own: it has taken the job from the queue of those listed.
  bool arrived = false;
};

// A step as queued for the view's thread. Its folder is told as a change to the folder of the
// step before, which the view's thread keeps: the path cut back to the folder's parent, then
// the rest of it, mostly its own name. The walk's order makes this exact, since a folder comes
// after its parent and after nothing outside its parent's subtree, and it makes a step cost
// what its names cost, however deep its folder.
struct QueuedStep {
  WalkStep::Kind kind = WalkStep::Kind::Between;
  std::size_t nativeNameAt = 0;
  std::size_t displayNameAt = 0;
  NativeString nativeRest;
  std::u16string displayRest;
  std::shared_ptr<const std::vector<std::filesystem::path>> files;
  unsigned long error = 0;

  QueuedStep() = default;
  QueuedStep(WalkStep::Kind k, const WalkFolder& folder,
             std::shared_ptr<const std::vector<std::filesystem::path>> names = nullptr,
             unsigned long e = 0)
      : kind(k),
        nativeNameAt(folder.nativeNameAt),
        displayNameAt(folder.displayNameAt),
        nativeRest(folder.native, folder.nativeNameAt),
        displayRest(folder.display, folder.displayNameAt),
        files(std::move(names)),
        error(e) {}

  // The step's folder, made from the folder of the step before.
  void Apply(WalkFolder& folder) const {
    folder.native.resize(folder.nativeNameAt = nativeNameAt);
    folder.native += nativeRest;
    folder.display.resize(folder.displayNameAt = displayNameAt);
    folder.display += displayRest;
  }

  std::size_t Bytes() const {
    return sizeof(QueuedStep) + PathBytes(nativeRest) + displayRest.size() * 2 +
           (files ? NamesBytes(*files) : 0);
  }
};

using platform::FolderIdHash;

std::size_t ListingBytes(const FolderVisit& visit) {
  return NamesBytes(visit.listing.files) + NamesBytes(visit.listing.subfolders);
}

// The listing the walk reaches first comes out of a heap of ListJobs first.
bool ReachedLater(const std::shared_ptr<ListJob>& a, const std::shared_ptr<ListJob>& b) {
  return a->place > b->place;
}

std::shared_ptr<ListJob> MakeListJob(const NativeString& parent, const WalkPlace& parentPlace,
                                     const std::filesystem::path& name, std::size_t index) {
  auto job = std::make_shared<ListJob>();
  job->folder.reserve(parent.size() + name.native().size() + 1);
  job->folder.append(parent).append(name.native());
  job->folder += std::filesystem::path::preferred_separator;
  job->place.reserve(parentPlace.size() + 1);
  job->place = parentPlace;
  job->place.push_back(index);
  job->bytes = PathBytes(job->folder) + job->place.size() * sizeof(std::size_t);
  return job;
}

ReadAheadLimits Usable(ReadAheadLimits limits) {
  limits.filesPerBatch = std::max<std::size_t>(limits.filesPerBatch, 1);
  limits.filesPerJob = std::clamp<std::size_t>(limits.filesPerJob, 1, kMaxFilesPerJob);
  limits.listings = std::max<std::size_t>(limits.listings, 1);
  return limits;
}

}  // namespace

struct ReadAheadState {
  ReadAheadState(const TextMatcher& m, std::shared_ptr<const ExtensionFilter> f,
                 const WorkerSettings& s)
      : matcher(m),
        filter(std::move(f)),
        settings(s),
        limits(Usable(s.limits)),
        steps({limits.steps, limits.stepBytes, kStepsPerWake}),
        answers({limits.files, limits.files}),
        // Never full: no more jobs are out than the listings bound lets the planner hand out.
        listed({limits.listings, limits.listings}) {}

  // A copy of the matcher, which shares its search: a thread that outlives the run still has it.
  const TextMatcher matcher;
  const std::shared_ptr<const ExtensionFilter> filter;
  const WorkerSettings settings;
  const ReadAheadLimits limits;
  bool listAhead = false;  // set before the threads start: a tree's walk, not one folder's

  // The hand-overs: steps and answers from the planner to the view's thread, listings from
  // the workers to the planner, each file's answer from a worker to the view's thread.
  BoundedQueue<QueuedStep> steps;
  BoundedQueue<std::shared_ptr<const FileBatch>> answers;
  BoundedQueue<std::shared_ptr<ListJob>> listed;
  FileAnswersBoard board;

  std::atomic<bool> cancelled{false};
  std::atomic<ReadAheadFailure> failure{ReadAheadFailure::None};

  platform::Mutex mutex;
  platform::ConditionVariable plannerEnd;  // the end of a run waits here for the planner
  // Guarded by mutex, as are the ListJobs' state and bytes.
  bool plannerEnded = false;
  std::size_t listedBytes = 0;  // of listings asked for ahead, not yet taken
  // Keyed by a view of the job's own path, which stays as it is while the job is listed here.
  std::unordered_map<std::basic_string_view<NativeString::value_type>, std::shared_ptr<ListJob>>
      listings;
  std::unordered_set<platform::FolderId, FolderIdHash> listedAhead;  // subfolders handed out
  // The listings handed out, a heap whose top is the one the walk reaches first: whichever
  // worker is free makes that one, so the workers keep ahead of the walk where it goes next,
  // never far ahead on a side it reaches later. A job the planner took back stays in it until
  // a worker comes to it and passes it by.
  std::vector<std::shared_ptr<ListJob>> toList;

  // The view's thread's own: the steps and the answers' batches taken a queue at a time, gone
  // through without a lock.
  std::deque<QueuedStep> viewSteps;
  WalkFolder viewFolder;  // the folder of the last step taken
  std::deque<std::shared_ptr<const FileBatch>> viewBatches;
  std::size_t viewNext = 0;  // the next answer of viewBatches.front()

  // The thread that owns the read-ahead's: started by Start, joined or let go at the end.
  std::thread planner;
  std::unique_ptr<WorkerPool> pool;

  // The files that passed the filter and are held back to be handed out in a batch. Every
  // batch is queued for the view's thread under heldMutex, whichever thread hands it out, so
  // the batches keep the walk's order.
  platform::Mutex heldMutex;
  std::shared_ptr<FileBatch> held;  // guarded by heldMutex

  // Holds a file back, handing out the batch once it is full; false once the run has stopped.
  bool Hold(const NativeString& folder,
            const std::shared_ptr<const std::vector<std::filesystem::path>>& files,
            const std::filesystem::path& name);
  // Queues the answers of the files held back for the view's thread, then hands the files to
  // the workers; false once the run has stopped.
  bool HandOutHeld();
  // For the view's thread, once it has waited a frame for an answer: the planner may be
  // held up in a listing of its own while it holds back the files the view waits for. Never
  // waits: not for the planner, nor for room in the answers' queue.
  void HandOutHeldForView();
  bool HandOutLocked();  // with heldMutex held
  // Queues a batch's answers for the view's thread, in the walk's order: with heldMutex held.
  bool QueueAnswers(std::shared_ptr<const FileBatch> batch);
  // Queues a folder's batch, handed to the workers already, after the files held back.
  bool HandOutListed(std::shared_ptr<const FileBatch> batch);
  // The batch of the files of a listed folder that the filter wants, handed to the workers;
  // nothing when it wants none.
  std::shared_ptr<const FileBatch> HandOutFiles(
      const NativeString& folder,
      const std::shared_ptr<const std::vector<std::filesystem::path>>& files);

  // Matches the files [first, end) of a batch, at most limits.filesPerJob. Once the job has
  // taken limits.longFileJob, it hands each file left to a worker of its own.
  void RunFileJobs(const std::shared_ptr<const FileBatch>& batch, std::size_t first,
                   std::size_t end, std::vector<char>& readBuffer);
  void SubmitFileJobs(const std::shared_ptr<const FileBatch>& batch, std::size_t first,
                      std::size_t end, std::size_t perJob, bool urgent);
  std::optional<FileMatch> Match(platform::FileReader* reader, std::vector<char>& readBuffer);
  // Makes the listing handed out that the walk reaches first, if one is left to make.
  void RunListJob();
  void ListFirstJob();
  // Lists a folder on this thread and hands out its subfolders' listings; longListing is
  // called once when the listing is long enough to ask whether to go on.
  FolderVisit ListHere(const NativeString& folder, const WalkPlace& place,
                       const std::function<void()>& longListing);
  // Hands out the listings of the subfolders of a folder just listed, the first of them to be
  // made first, as far as the budget allows; each real folder's once. A folder the planner
  // listed itself keeps its first subfolder back: the walk enters that one next, sooner than
  // a worker could have listed it, so the planner lists it too.
  enum class ListedBy { Worker, Planner };
  void ListAhead(const NativeString& folder, const WalkPlace& place, const FolderVisit& visit,
                 ListedBy listedBy);
  void Plan(const WalkFolder& start, bool subfolders);
  void Fail(ReadAheadFailure why);
  void Cancel();
  // Waits until the planner and the workers have ended or the deadline has passed, pumping
  // once a frame; true when they all ended.
  bool AwaitEnd(Clock::time_point deadline, const std::function<bool()>& pump);
  // The answer the view's thread waits for along with answer i of its first batch: the last of
  // the job kAnswersPerWake answers on, or of the last job it holds. The workers answer mostly
  // in order, so the thread is woken once for many answers rather than for each job: on a few
  // processors each wake-up puts a worker off its processor.
  const FileJob& WakeWith(std::size_t i) const;
  void JoinOrLetGo(bool ended);
};

namespace {

// The planner's sink: queues each step for the view's thread and holds back the files that
// pass the filter, to be handed to the workers in batches, waiting while the read-ahead is
// full. A batch not full yet is handed out before the planner waits for anything; the view's
// thread takes it itself when the planner is held up elsewhere.
class Recorder : public WalkSink {
 public:
  explicit Recorder(ReadAheadState& state) : s_(state) {}

  // The next folder entered was listed by a worker, which moved its files here and handed out
  // those the filter wants already.
  void ListedAhead(std::shared_ptr<const std::vector<std::filesystem::path>> files,
                   std::shared_ptr<const FileBatch> batch) {
    listedFiles_ = std::move(files);
    listedBatch_ = std::move(batch);
  }

  bool EnterFolder(const WalkFolder& folder, std::vector<std::filesystem::path> names) override {
    if (listedFiles_) {
      if (!Push({WalkStep::Kind::Enter, folder, std::move(listedFiles_)}))
        return false;
      return !listedBatch_ || s_.HandOutListed(std::move(listedBatch_));
    }
    auto files = std::make_shared<const std::vector<std::filesystem::path>>(std::move(names));
    if (!Push({WalkStep::Kind::Enter, folder, files}))
      return false;
    for (const std::filesystem::path& name : *files) {
      if (s_.filter->WantsListedFile(name) && !s_.Hold(folder.native, files, name))
        return false;
    }
    return !s_.cancelled;
  }

  void FolderMissing(const WalkFolder& folder) override { Push({WalkStep::Kind::Missing, folder}); }

  void FolderUnreadable(const WalkFolder& folder, unsigned long error) override {
    Push({WalkStep::Kind::Unreadable, folder, nullptr, error});
  }

  bool BetweenFolders() override { return Push({}); }

  // Hands out all held back before the planner waits for anything but room for steps.
  void BeforeWaiting() {
    s_.HandOutHeld();
    s_.steps.Hurry();
  }

 private:
  bool Push(QueuedStep step) {
    const std::size_t bytes = step.Bytes();
    return s_.steps.Push(std::move(step), bytes, [this] { s_.HandOutHeld(); });
  }

  ReadAheadState& s_;
  std::shared_ptr<const std::vector<std::filesystem::path>> listedFiles_;
  std::shared_ptr<const FileBatch> listedBatch_;
};

// The planner's folders: listings fetched ahead by the workers where there is one, else made
// by the planner itself. Whoever lists a folder hands out its subfolders' listings. Before the
// planner waits for a listing, or is a while at one of its own, it hands out the files it
// holds back.
class Prefetcher : public FolderSource {
 public:
  Prefetcher(ReadAheadState& state, Recorder& recorder) : s_(state), recorder_(recorder) {}

  FolderVisit Visit(const WalkFolder& folder, const WalkPlace& place) override {
    recorder_.ListedAhead(nullptr, nullptr);
    if (s_.cancelled)
      return {};
    std::shared_ptr<ListJob> job;
    {
      const std::lock_guard lock(s_.mutex);
      const auto it = s_.listings.find(folder.native);
      if (it != s_.listings.end()) {
        job = std::move(it->second);
        s_.listings.erase(it);
      }
      if (job && job->state == ListJob::State::Queued) {
        job->state = ListJob::State::Taken;  // the worker that gets to it leaves it
        s_.listedBytes -= job->bytes;
        job.reset();
      }
    }
    // Listing a folder mostly takes less than handing out what the planner holds back, so
    // the files are handed out only once the listing proves long: the view's thread does not
    // wait on them meanwhile.
    if (!job)
      return s_.ListHere(folder.native, place, [this] { recorder_.BeforeWaiting(); });
    // A listing under way mostly takes a few microseconds more: the planner, which is not the
    // view's thread, looks again for that long before it hands out what it holds back and
    // sleeps, since sleeping and being woken would cost the planner and the worker more.
    const auto lookUntil = Clock::now() + kListingSpin;
    while (!job->arrived) {
      std::deque<std::shared_ptr<ListJob>> arrived;
      auto taken = s_.listed.TakeAll(arrived, std::chrono::milliseconds(0));
      if (taken == BoundedQueue<std::shared_ptr<ListJob>>::Taken::TimedOut) {
        if (Clock::now() < lookUntil) {
          std::this_thread::yield();
          continue;
        }
        recorder_.BeforeWaiting();
        taken = s_.listed.TakeAll(arrived, kLongWait);
      }
      if (taken == BoundedQueue<std::shared_ptr<ListJob>>::Taken::Ended)
        return {};
      for (const std::shared_ptr<ListJob>& listedJob : arrived)
        listedJob->arrived = true;
    }
    {
      const std::lock_guard lock(s_.mutex);
      s_.listedBytes -= job->bytes;
    }
    if (job->files)
      recorder_.ListedAhead(std::move(job->files), std::move(job->batch));
    return std::move(job->visit);
  }

 private:
  ReadAheadState& s_;
  Recorder& recorder_;
};

}  // namespace

bool ReadAheadState::Hold(const NativeString& folder,
                          const std::shared_ptr<const std::vector<std::filesystem::path>>& files,
                          const std::filesystem::path& name) {
  const std::lock_guard lock(heldMutex);
  if (!held)
    held = std::make_shared<FileBatch>();
  held->Add(folder, files, name);
  return held->Size() < limits.filesPerBatch || HandOutLocked();
}

bool ReadAheadState::HandOutHeld() {
  const std::lock_guard lock(heldMutex);
  return HandOutLocked();
}

void ReadAheadState::HandOutHeldForView() {
  const std::unique_lock lock(heldMutex, std::try_to_lock);
  if (lock && held && answers.HasRoomNow(held->Size()))
    HandOutLocked();
}

bool ReadAheadState::HandOutLocked() {
  if (!held)
    return true;
  std::shared_ptr<FileBatch> batch = std::move(held);
  held.reset();
  batch->Seal();
  const std::shared_ptr<const FileBatch> sealed = batch;
  if (!QueueAnswers(std::move(batch)))
    return false;
  SubmitFileJobs(sealed, 0, sealed->Size(), limits.filesPerJob, false);
  return true;
}

bool ReadAheadState::QueueAnswers(std::shared_ptr<const FileBatch> batch) {
  const std::size_t size = batch->Size();
  return answers.Push(std::move(batch), size, [this] { steps.Hurry(); });
}

bool ReadAheadState::HandOutListed(std::shared_ptr<const FileBatch> batch) {
  const std::lock_guard lock(heldMutex);
  return HandOutLocked() && QueueAnswers(std::move(batch));
}

std::shared_ptr<const FileBatch> ReadAheadState::HandOutFiles(
    const NativeString& folder,
    const std::shared_ptr<const std::vector<std::filesystem::path>>& files) {
  auto batch = std::make_shared<FileBatch>();
  for (const std::filesystem::path& name : *files) {
    if (filter->WantsListedFile(name))
      batch->Add(folder, files, name);
  }
  if (batch->Size() == 0)
    return nullptr;
  batch->Seal();
  SubmitFileJobs(batch, 0, batch->Size(), limits.filesPerJob, false);
  return batch;
}

void ReadAheadState::SubmitFileJobs(const std::shared_ptr<const FileBatch>& batch,
                                    std::size_t first, std::size_t end, std::size_t perJob,
                                    bool urgent) {
  std::vector<WorkerPool::Job> jobs;
  for (; first < end; first += perJob) {
    const std::size_t last = std::min(first + perJob, end);
    jobs.emplace_back([this, batch, first, last](std::vector<char>& readBuffer) {
      RunFileJobs(batch, first, last, readBuffer);
    });
  }
  pool->SubmitAll(std::move(jobs), urgent);
}

void ReadAheadState::RunFileJobs(const std::shared_ptr<const FileBatch>& batchOwned,
                                 std::size_t first, std::size_t end,
                                 std::vector<char>& readBuffer) {
  const FileBatch& batch = *batchOwned;
  const auto longAfter = Clock::now() + limits.longFileJob;
  std::size_t answered = first;
  try {
    JobReaders readers;
    for (std::size_t i = first; i < end && !cancelled; ++i)
      readers.files[i - first].emplace(batch.Path(i), platform::FileOrigin::Listed);
    readers.count = end - first;
    for (; answered < end; ++answered) {
      std::optional<platform::FileReader>& reader = readers.files[answered - first];
      readers.next = answered - first;
      if (reader && !readers.told)
        reader->ReportCacheMiss(readers);
      const std::optional<FileMatch> found = Match(reader ? &*reader : nullptr, readBuffer);
      board.Answer(batch.jobs[answered], found, reader && !cancelled ? reader->Error() : 0);
      reader.reset();
      // Ahead of every other job: the view's thread is waiting for these.
      if (answered + 1 < end && Clock::now() > longAfter) {
        SubmitFileJobs(batchOwned, answered + 1, end, 1, true);
        return;
      }
    }
  } catch (const std::bad_alloc&) {
    Fail(ReadAheadFailure::OutOfMemory);
  } catch (...) {
    Fail(ReadAheadFailure::Other);
  }
}

std::optional<FileMatch> ReadAheadState::Match(platform::FileReader* reader,
                                               std::vector<char>& readBuffer) {
  if (!reader || cancelled)
    return std::nullopt;
  return matcher.FileContainsText(
      *reader, [this] { return !cancelled; }, readBuffer);
}

void ReadAheadState::RunListJob() {
  try {
    ListFirstJob();
  } catch (const std::bad_alloc&) {
    Fail(ReadAheadFailure::OutOfMemory);
  } catch (...) {
    Fail(ReadAheadFailure::Other);
  }
}

void ReadAheadState::ListFirstJob() {
  std::shared_ptr<ListJob> jobOwned;
  {
    const std::lock_guard lock(mutex);
    while (!jobOwned && !toList.empty()) {
      std::pop_heap(toList.begin(), toList.end(), ReachedLater);
      jobOwned = std::move(toList.back());
      toList.pop_back();
      if (jobOwned->state != ListJob::State::Queued)
        jobOwned.reset();
    }
    // Past the budget the listing waits for the planner, which makes it when it gets there.
    if (!jobOwned || cancelled || listedBytes >= limits.listedBytes)
      return;
    jobOwned->state = ListJob::State::Taken;
  }
  ListJob& job = *jobOwned;
  FolderVisit visit =
      VisitOrFail(settings.visitFolder, job.folder, [this] { return !cancelled.load(); });
  ListAhead(job.folder, job.place, visit, ListedBy::Worker);
  std::size_t bytes = ListingBytes(visit);
  if (visit.lookup.result == platform::FolderLookup::Result::Found) {
    auto files =
        std::make_shared<const std::vector<std::filesystem::path>>(std::move(visit.listing.files));
    job.batch = HandOutFiles(job.folder, files);
    job.files = std::move(files);
    if (job.batch)
      bytes += job.batch->Bytes();
  }
  job.visit = std::move(visit);
  {
    const std::lock_guard lock(mutex);
    job.state = ListJob::State::Done;
    job.bytes += bytes;
    listedBytes += bytes;
  }
  listed.Push(jobOwned, 1);
}

FolderVisit ReadAheadState::ListHere(const NativeString& folder, const WalkPlace& place,
                                     const std::function<void()>& longListing) {
  bool told = false;
  FolderVisit visit = VisitOrFail(settings.visitFolder, folder, [&] {
    if (!std::exchange(told, true))
      longListing();
    return !cancelled.load();
  });
  ListAhead(folder, place, visit, ListedBy::Planner);
  return visit;
}

void ReadAheadState::ListAhead(const NativeString& folder, const WalkPlace& place,
                               const FolderVisit& visit, ListedBy listedBy) {
  if (!listAhead || visit.lookup.result != platform::FolderLookup::Result::Found)
    return;
  // Made before the lock is taken, which every worker and the planner take for each listing.
  std::vector<std::shared_ptr<ListJob>> jobs;
  bool keepBack = listedBy == ListedBy::Planner;
  const std::vector<std::filesystem::path>& subfolders = visit.listing.subfolders;
  for (std::size_t index = 0; index < subfolders.size(); ++index) {
    const std::filesystem::path& name = subfolders[index];
    if (filter->SkipsFolder(name) || std::exchange(keepBack, false))
      continue;
    if (jobs.size() >= limits.listings)
      break;
    jobs.push_back(MakeListJob(folder, place, name, index));
  }
  std::size_t handedOut = 0;
  {
    const std::lock_guard lock(mutex);
    if (cancelled || !listedAhead.insert(visit.lookup.id).second)
      return;
    for (std::shared_ptr<ListJob>& job : jobs) {
      if (listings.size() >= limits.listings || listedBytes >= limits.listedBytes)
        break;
      if (listings.try_emplace(job->folder, job).second) {
        listedBytes += job->bytes;
        toList.push_back(std::move(job));
        std::push_heap(toList.begin(), toList.end(), ReachedLater);
        ++handedOut;
      }
    }
  }
  // One turn of a worker for each listing handed out; each turn makes the first one left.
  std::vector<WorkerPool::Job> work(handedOut, [this](std::vector<char>&) { RunListJob(); });
  pool->SubmitAll(std::move(work), true);
}

void ReadAheadState::Plan(const WalkFolder& start, bool subfolders) {
  try {
    Recorder sink(*this);
    Prefetcher source(*this, sink);
    if (subfolders)
      WalkTree(start, *filter, source, sink);
    else
      WalkOneFolder(start, source, sink);
    HandOutHeld();
  } catch (const std::bad_alloc&) {
    Fail(ReadAheadFailure::OutOfMemory);
  } catch (...) {
    Fail(ReadAheadFailure::Other);
  }
  steps.Close();
  answers.Close();
  const std::lock_guard lock(mutex);
  plannerEnded = true;
  plannerEnd.notify_all();
}

void ReadAheadState::Fail(ReadAheadFailure why) {
  ReadAheadFailure none = ReadAheadFailure::None;
  failure.compare_exchange_strong(none, why);
  Cancel();
}

void ReadAheadState::Cancel() {
  cancelled = true;
  steps.Cancel();
  answers.Cancel();
  listed.Cancel();
  board.End();
  if (pool)
    pool->Cancel();
}

const FileJob& ReadAheadState::WakeWith(std::size_t i) const {
  std::size_t at = i + kAnswersPerWake;
  const FileBatch* batch = nullptr;
  for (const std::shared_ptr<const FileBatch>& queued : viewBatches) {
    batch = queued.get();
    if (at < batch->Size())
      break;
    at -= batch->Size();
  }
  at = std::min(at, batch->Size() - 1);
  const std::size_t perJob = limits.filesPerJob;
  return batch->jobs[std::min((at / perJob + 1) * perJob, batch->Size()) - 1];
}

bool ReadAheadState::AwaitEnd(Clock::time_point deadline, const std::function<bool()>& pump) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const auto wait = std::clamp(left, std::chrono::milliseconds(0), settings.frame);
    bool plannerDone;
    {
      std::unique_lock lock(mutex);
      plannerDone = plannerEnd.wait_for(lock, wait, [this] { return plannerEnded; });
    }
    if (plannerDone && (!pool || pool->WaitUntilEnded(wait)))
      return true;
    if (Clock::now() >= deadline)
      return false;
    if (pump)
      (void)pump();
  }
}

void ReadAheadState::JoinOrLetGo(bool ended) {
  if (planner.joinable()) {
    if (ended)
      planner.join();
    else
      planner.detach();
  }
  if (pool)
    pool->JoinOrDetach();
}

ReadAhead::ReadAhead(const TextMatcher& matcher, std::shared_ptr<const ExtensionFilter> filter,
                     const WorkerSettings& settings)
    : shared_(std::make_shared<ReadAheadState>(matcher, std::move(filter), settings)) {}

ReadAhead::~ReadAhead() {
  ReadAheadState& s = *shared_;
  s.Cancel();
  s.JoinOrLetGo(s.AwaitEnd(Clock::now() + s.settings.endWait, {}));
}

bool ReadAhead::Start(const WalkFolder& start, bool subfolders) {
  ReadAheadState& s = *shared_;
  s.listAhead = subfolders;
  s.pool = std::make_unique<WorkerPool>(WorkerThreadCount(s.settings), shared_);
  if (s.pool->Size() != 0) {
    try {
      s.planner =
          std::thread([keep = shared_, start, subfolders] { keep->Plan(start, subfolders); });
      return true;
    } catch (const std::system_error&) {
    }
  }
  const std::lock_guard lock(s.mutex);
  s.plannerEnded = true;  // none to wait for
  return false;
}

std::optional<WalkStep> ReadAhead::NextStep(const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  while (s.viewSteps.empty()) {
    switch (s.steps.TakeAll(s.viewSteps, s.settings.frame)) {
      case BoundedQueue<QueuedStep>::Taken::Some:
        break;
      case BoundedQueue<QueuedStep>::Taken::TimedOut:
        if (!keepGoing())
          return std::nullopt;
        break;
      case BoundedQueue<QueuedStep>::Taken::Ended:
        return std::nullopt;
    }
  }
  QueuedStep& queued = s.viewSteps.front();
  WalkStep step{queued.kind, nullptr, std::move(queued.files), queued.error};
  if (queued.kind != WalkStep::Kind::Between) {
    queued.Apply(s.viewFolder);
    step.folder = &s.viewFolder;
  }
  s.viewSteps.pop_front();
  return step;
}

std::optional<FileMatch> ReadAhead::FileContainsText(const SearchResult& file,
                                                     const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  readError_ = 0;
  if (!s.viewBatches.empty() && s.viewNext == s.viewBatches.front()->Size()) {
    s.viewBatches.pop_front();
    s.viewNext = 0;
  }
  while (s.viewBatches.empty()) {
    const auto taken = s.answers.TakeAll(s.viewBatches, s.settings.frame);
    if (taken == BoundedQueue<std::shared_ptr<const FileBatch>>::Taken::TimedOut)
      s.HandOutHeldForView();
    if (taken == BoundedQueue<std::shared_ptr<const FileBatch>>::Taken::Ended ||
        (taken == BoundedQueue<std::shared_ptr<const FileBatch>>::Taken::TimedOut &&
         !keepGoing())) {
      if (s.failure != ReadAheadFailure::None)
        (void)keepGoing();
      return std::nullopt;
    }
  }
  const FileBatch& batch = *s.viewBatches.front();
  const std::size_t i = s.viewNext++;
  assert(batch.Path(i) == file.nativePath);
  (void)file;
  const FileJob& job = batch.jobs[i];
  // Mostly answered already; only a wait looks for the answer to be woken with.
  const FileJob& later = job.done.load(std::memory_order_acquire) ? job : s.WakeWith(i);
  for (;;) {
    if (const auto answer = s.board.Await(job, later, s.settings.frame)) {
      if (s.failure != ReadAheadFailure::None) {
        (void)keepGoing();
        return std::nullopt;
      }
      readError_ = job.error;
      return *answer;
    }
    if (!keepGoing())
      return std::nullopt;
  }
}

void ReadAhead::Finish(const std::function<bool()>& pump) {
  ReadAheadState& s = *shared_;
  s.Cancel();
  // A stop has been seen already: the pumps keep the window alive, whatever they answer.
  s.JoinOrLetGo(s.AwaitEnd(Clock::now() + s.settings.endWait, pump));
}

ReadAheadFailure ReadAhead::Failure() const {
  return shared_->failure;
}

}  // namespace sorvane

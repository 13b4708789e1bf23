#include "search/ReadAhead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/Memory.h"
#include "platform/Sync.h"
#include "search/BoundedQueue.h"
#include "search/ExtensionFilter.h"
#include "search/FileAnswersBoard.h"
#include "search/WorkerPool.h"

namespace sorvane {

namespace {

using platform::NativeString;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kAnswersPerWake = 64;
// From this many workers on, the worker that lists a folder of few files reads them itself,
// which saves a hand-over and a wake-up for each folder. With two, a worker that reads holds
// up the listing the walk waits for: on two processors the walk took 1.12 x as long.
constexpr std::size_t kReadWhereListed = 3;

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

// The files of one folder that the filter wants, handed to the workers together. The batch
// keeps its own copy of their names, all in one string, so that the listing itself can go on
// to the walk while workers still open the files.
class FileBatch {
 public:
  FileBatch(std::shared_ptr<const NativeString> folder,
            const std::vector<std::filesystem::path>& files, const ExtensionFilter& filter)
      : folder_(std::move(folder)) {
    for (const std::filesystem::path& name : files) {
      if (filter.WantsListedFile(name)) {
        spans_.emplace_back(names_.size(), name.native().size());
        names_ += name.native();
      }
    }
    jobs_ = std::make_unique<FileJob[]>(spans_.size());
  }

  std::size_t Size() const { return spans_.size(); }
  std::size_t Bytes() const {
    return sizeof(FileBatch) + PathBytes(names_) + Size() * (sizeof(Span) + sizeof(FileJob));
  }
  // The path of file i, made in path, whose room is kept from file to file.
  const NativeString& Path(std::size_t i, NativeString& path) const {
    path.assign(*folder_).append(names_, spans_[i].first, spans_[i].second);
    return path;
  }
  FileJob& Job(std::size_t i) const { return jobs_[i]; }

 private:
  using Span = std::pair<std::size_t, std::size_t>;  // where a name starts in names_, its length
  std::shared_ptr<const NativeString> folder_;       // the listing's own
  NativeString names_;
  std::vector<Span> spans_;
  std::unique_ptr<FileJob[]> jobs_;
};

struct ListJob {
  enum class State { Queued, Taken, Done };
  // Its path, shared with the batch of its files.
  std::shared_ptr<const NativeString> folder;
  // Its place in the walk as a string that compares as the place does, and its index in its
  // parent's listing.
  std::string key;
  std::size_t index = 0;
  // Queued to Taken by the one thread that lists it, then Done once its listing is there.
  std::atomic<State> state{State::Queued};
  // Written by the worker that lists it before it queues the job as listed, read by the view's
  // thread after. What the job holds: its path, and once done its listing and the batch of its
  // files.
  std::size_t bytes = 0;
  FolderVisit visit;
  std::shared_ptr<const FileBatch> batch;  // nothing when the filter wants none of its files
  // The jobs of its subfolders handed out, by their index in its listing: none for those the
  // filter skips, those handed out by way of another path to the same folder, and those left
  // for want of room, from subfoldersLeftAt on, which the view's thread hands out when it
  // takes the listing.
  std::vector<std::shared_ptr<ListJob>> subfolderJobs;
  std::size_t subfoldersLeftAt = 0;
  // The view's thread's own: it has taken the job from the queue of those listed.
  bool arrived = false;
};

using platform::FolderIdHash;

std::size_t ListingBytes(const FolderVisit& visit) {
  return NamesBytes(visit.listing.files) + NamesBytes(visit.listing.subfolders);
}

// Appends a folder's index in its parent's listing to its parent's key, so that keys compare
// as places do: the walk reaches one folder before another exactly when its key is less. Most
// indices take a byte and most keys fit in a string without an allocation of its own, so that
// the heap of listings compares them without a look elsewhere in memory.
void AppendToKey(std::string& key, std::size_t index) {
  constexpr std::size_t kLong = 0xFF;
  if (index < kLong) {
    key += static_cast<char>(index);
    return;
  }
  key += static_cast<char>(kLong);
  for (int shift = 56; shift >= 0; shift -= 8)
    key += static_cast<char>((static_cast<std::uint64_t>(index) >> shift) & 0xFF);
}

std::shared_ptr<ListJob> MakeListJob(NativeString folder, std::string key, std::size_t index) {
  auto job = std::make_shared<ListJob>();
  job->folder = std::make_shared<const NativeString>(std::move(folder));
  job->key = std::move(key);
  job->index = index;
  job->bytes = PathBytes(*job->folder) + job->key.size();
  return job;
}

std::shared_ptr<ListJob> MakeSubfolderJob(const ListJob& parent, const std::filesystem::path& name,
                                          std::size_t index) {
  NativeString folder;
  folder.reserve(parent.folder->size() + name.native().size() + 1);
  folder.append(*parent.folder).append(name.native());
  folder += std::filesystem::path::preferred_separator;
  std::string key = parent.key;
  AppendToKey(key, index);
  return MakeListJob(std::move(folder), std::move(key), index);
}

std::shared_ptr<ListJob> MakeWalkJob(const NativeString& folder, const WalkPlace& place) {
  std::string key;
  for (const std::size_t index : place)
    AppendToKey(key, index);
  return MakeListJob(folder, std::move(key), place.empty() ? 0 : place.back());
}

// A listing handed out, in the heap of those to make: its key beside it, so that the heap
// compares without following the job.
struct ToList {
  std::string key;
  std::shared_ptr<ListJob> job;
};

// The listing the walk reaches first comes out of the heap first.
bool ReachedLater(const ToList& a, const ToList& b) {
  return a.key > b.key;
}

ReadAheadLimits Usable(ReadAheadLimits limits) {
  limits.filesPerJob = std::clamp<std::size_t>(limits.filesPerJob, 1, kMaxFilesPerJob);
  limits.listings = std::max<std::size_t>(limits.listings, 1);
  limits.handedOut = std::max<std::size_t>(limits.handedOut, 1);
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
        // Never full: what it holds is bounded by the listings the workers may make ahead.
        listed({std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()}) {
  }

  // A copy of the matcher, which shares its search: a thread that outlives the run still has it.
  const TextMatcher matcher;
  const std::shared_ptr<const ExtensionFilter> filter;
  const WorkerSettings settings;
  const ReadAheadLimits limits;
  bool listAhead = false;  // set before the threads start: a tree's walk, not one folder's

  // The hand-overs: listings from the workers to the view's thread, each file's answer from a
  // worker to the view's thread.
  BoundedQueue<std::shared_ptr<ListJob>> listed;
  FileAnswersBoard board;

  std::atomic<bool> cancelled{false};
  std::atomic<ReadAheadFailure> failure{ReadAheadFailure::None};

  // The listings handed out or asked for and not yet taken by the walk, those of them made,
  // and what they all hold.
  std::atomic<std::size_t> jobsAhead{0};
  std::atomic<std::size_t> listingsMade{0};
  std::atomic<std::size_t> listedBytes{0};
  // Turns of workers to make the listings handed out: those submitted and not yet begun, and
  // those withheld for want of room, given out as the walk takes listings and so makes room.
  // A listing hands out many, of which the room mostly lets one be made: the others wait
  // without a worker's look at the heap for each.
  std::atomic<std::size_t> turnsOut{0};
  std::atomic<std::size_t> turnsWithheld{0};

  platform::Mutex idsMutex;
  std::unordered_set<platform::FolderId, FolderIdHash> listedAhead;  // guarded by idsMutex

  platform::Mutex mutex;
  // Guarded by mutex: the listings handed out, a heap whose top is the one the walk reaches first:
  // whichever worker is free makes that one, so the workers keep ahead of the walk where it goes
  // next, never far ahead on a side it reaches later. A job the walk asked for itself stays in it
  // until a worker comes to it and passes it by.
  std::vector<ToList> toList;

  // The view's thread's own: the jobs of the folders from the start down to the one visited
  // last, where the walk finds the jobs of their subfolders; the batch of the folder visited
  // last, and its next answer.
  std::vector<std::shared_ptr<ListJob>> viewOpen;
  std::shared_ptr<const FileBatch> viewBatch;
  std::size_t viewNext = 0;

  std::unique_ptr<WorkerPool> pool;

  // The job of a folder the walk has reached, taken from those handed out or made now; a
  // worker is asked to make it at once unless one has taken it already.
  std::shared_ptr<ListJob> Ask(const NativeString& folder, const WalkPlace& place);
  // The walk has the job's listing: its room goes to the listings ahead, and the subfolders
  // left for want of room are handed out.
  void Took(ListJob& job);

  // Hands the files of a listed folder that the filter wants to the workers; nothing when it
  // wants none.
  std::shared_ptr<const FileBatch> MakeBatch(const std::shared_ptr<const NativeString>& folder,
                                             const std::vector<std::filesystem::path>& files) const;
  // Matches the files [first, end) of a batch, at most limits.filesPerJob. Once the job has
  // taken limits.longFileJob, it hands each file left to a worker of its own.
  void RunFileJobs(const std::shared_ptr<const FileBatch>& batch, std::size_t first,
                   std::size_t end, WorkerBuffers& buffers);
  void SubmitFileJobs(const std::shared_ptr<const FileBatch>& batch, std::size_t first,
                      std::size_t end, std::size_t perJob, bool urgent);
  std::optional<FileMatch> Match(platform::FileReader* reader, std::vector<char>& readBuffer);

  // Makes the job's listing, or with none the listing handed out that the walk reaches first,
  // if one is left to make and there is room for it.
  void RunListJob(const std::shared_ptr<ListJob>& job, WorkerBuffers& buffers);
  // With mutex held: the job handed out that the walk reaches first of those no one has taken
  // yet, now taken.
  std::shared_ptr<ListJob> FirstToList();
  // Whether this thread is the one that lists the job.
  static bool Take(ListJob& job);
  // Lists the job's folder, hands out its subfolders' listings (each real folder's once) and,
  // unless they are few, its files to the workers, and queues it for the view's thread.
  struct Listed {
    std::size_t handedOut = 0;                  // listings, each owed a worker's turn
    std::shared_ptr<const FileBatch> fewFiles;  // files to read, not handed out yet
  };
  Listed List(const std::shared_ptr<ListJob>& job);
  // The jobs of a folder's subfolders from first on, as many as may be listed ahead; end is
  // where they stop.
  std::vector<std::shared_ptr<ListJob>> MakeSubfolderJobs(const ListJob& parent, std::size_t first,
                                                          std::size_t& end) const;
  // Hands out the jobs in order while there is room, the first of them to be made first. The
  // parent keeps where room ran out, for the walk to go on from.
  std::size_t HandOut(ListJob& parent, std::vector<std::shared_ptr<ListJob>>& jobs,
                      std::size_t end);
  // Whether this is the first listing of the real folder: only its subfolders are handed out,
  // so that links that lead back up the tree end.
  bool FirstListingOf(const platform::FolderId& folder);
  // Submits a worker's turn for each listing handed out, as far as there is room for them to
  // be made, and withholds the rest.
  void SubmitListTurns(std::size_t turns);
  // How many more listings may be made now, beside those whose turns are out.
  std::size_t RoomForListings() const;

  void Fail(ReadAheadFailure why);
  void Cancel();
  // Waits until the workers have ended or the deadline has passed, pumping once a frame; true
  // when they all ended.
  bool AwaitEnd(Clock::time_point deadline, const std::function<bool()>& pump);
  // The answer the view's thread waits for along with answer i of its batch: the last of the
  // job kAnswersPerWake answers on, in the folders the walk enters next where its batch ends.
  // The workers answer mostly in the walk's order, so the thread is woken once for many
  // answers rather than for each folder: on a few processors each wake-up puts a worker off
  // its processor.
  const FileJob& WakeWith(std::size_t i) const;
  const FileJob& LastOfJob(const FileBatch& batch, std::size_t i) const;
  // Calls take with the batches of the folders the walk enters next, in its order, as far as
  // they are listed, until take says enough; for the view's thread.
  void ForFoldersAhead(const std::function<bool(const FileBatch&)>& take) const;
};

std::shared_ptr<ListJob> ReadAheadState::Ask(const NativeString& folder, const WalkPlace& place) {
  // The walk is depth-first: a folder's parent is the folder visited last one level up.
  const std::size_t depth = place.size();
  std::shared_ptr<ListJob> job;
  if (depth != 0 && depth <= viewOpen.size()) {
    const std::vector<std::shared_ptr<ListJob>>& handedOut = viewOpen[depth - 1]->subfolderJobs;
    if (place.back() < handedOut.size())
      job = handedOut[place.back()];
  }
  viewOpen.resize(std::min(depth, viewOpen.size()));
  if (!job) {
    job = MakeWalkJob(folder, place);  // not handed out: the start, or for want of room
    ++jobsAhead;
    listedBytes += job->bytes;
  }
  assert(*job->folder == folder);
  viewOpen.push_back(job);
  // The walk waits for it: ahead of every other job.
  if (job->state.load() == ListJob::State::Queued)
    pool->SubmitAll({[this, job](WorkerBuffers& buffers) { RunListJob(job, buffers); }}, true);
  return job;
}

void ReadAheadState::Took(ListJob& job) {
  --jobsAhead;
  --listingsMade;
  listedBytes -= job.bytes;
  std::size_t turns = turnsWithheld.exchange(0);
  if (job.subfoldersLeftAt < job.visit.listing.subfolders.size()) {
    std::size_t end = 0;
    std::vector<std::shared_ptr<ListJob>> jobs = MakeSubfolderJobs(job, job.subfoldersLeftAt, end);
    turns += HandOut(job, jobs, end);
  }
  SubmitListTurns(turns);
  // Only the jobs of its subfolders are still needed, as the walk goes down: its path and key
  // go, so that what the walk holds for the folders open above it grows with the depth alone.
  job.folder.reset();
  std::string().swap(job.key);
}

std::shared_ptr<const FileBatch> ReadAheadState::MakeBatch(
    const std::shared_ptr<const NativeString>& folder,
    const std::vector<std::filesystem::path>& files) const {
  auto batch = std::make_shared<const FileBatch>(folder, files, *filter);
  if (batch->Size() == 0)
    return nullptr;
  return batch;
}

void ReadAheadState::SubmitFileJobs(const std::shared_ptr<const FileBatch>& batch,
                                    std::size_t first, std::size_t end, std::size_t perJob,
                                    bool urgent) {
  std::vector<WorkerPool::Job> jobs;
  for (; first < end; first += perJob) {
    const std::size_t last = std::min(first + perJob, end);
    jobs.emplace_back([this, batch, first, last](WorkerBuffers& buffers) {
      RunFileJobs(batch, first, last, buffers);
    });
  }
  pool->SubmitAll(std::move(jobs), urgent);
}

void ReadAheadState::RunFileJobs(const std::shared_ptr<const FileBatch>& batchOwned,
                                 std::size_t first, std::size_t end, WorkerBuffers& buffers) {
  const FileBatch& batch = *batchOwned;
  const auto longAfter = Clock::now() + limits.longFileJob;
  std::size_t answered = first;
  try {
    JobReaders readers;
    for (std::size_t i = first; i < end && !cancelled; ++i)
      readers.files[i - first].emplace(batch.Path(i, buffers.path), platform::FileOrigin::Listed);
    readers.count = end - first;
    for (; answered < end; ++answered) {
      std::optional<platform::FileReader>& reader = readers.files[answered - first];
      readers.next = answered - first;
      if (reader && !readers.told)
        reader->ReportCacheMiss(readers);
      const std::optional<FileMatch> found = Match(reader ? &*reader : nullptr, buffers.read);
      board.Answer(batch.Job(answered), found, reader && !cancelled ? reader->Error() : 0);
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

void ReadAheadState::RunListJob(const std::shared_ptr<ListJob>& asked, WorkerBuffers& buffers) {
  try {
    std::shared_ptr<ListJob> job = asked;
    if (job) {
      if (cancelled || !Take(*job))
        return;
    } else {
      const std::lock_guard lock(mutex);
      if (!(job = FirstToList()))
        return;
    }
    // Of the turns a listing owes, this thread takes one itself while there is room: down a
    // chain of single folders the listings follow one another without a wake-up between. A
    // folder's few files are read here once there is no listing to go on with, else by the
    // workers, so that the chain does not wait for them.
    for (;;) {
      const Listed listed = List(job);
      if (listed.handedOut == 0 || cancelled || RoomForListings() == 0) {
        SubmitListTurns(listed.handedOut);
        if (listed.fewFiles)
          RunFileJobs(listed.fewFiles, 0, listed.fewFiles->Size(), buffers);
        return;
      }
      SubmitListTurns(listed.handedOut - 1);
      if (listed.fewFiles)
        SubmitFileJobs(listed.fewFiles, 0, listed.fewFiles->Size(), limits.filesPerJob, false);
      const std::lock_guard lock(mutex);
      if (!(job = FirstToList()))
        return;
    }
  } catch (const std::bad_alloc&) {
    Fail(ReadAheadFailure::OutOfMemory);
  } catch (...) {
    Fail(ReadAheadFailure::Other);
  }
}

bool ReadAheadState::Take(ListJob& job) {
  ListJob::State queued = ListJob::State::Queued;
  return job.state.compare_exchange_strong(queued, ListJob::State::Taken);
}

std::shared_ptr<ListJob> ReadAheadState::FirstToList() {
  if (cancelled)
    return nullptr;
  // Past the budget the turn waits until the walk takes a listing; a job it needs sooner it
  // asks for itself.
  if (listingsMade >= limits.listings || listedBytes >= limits.listedBytes) {
    ++turnsWithheld;
    return nullptr;
  }
  while (!toList.empty()) {
    std::pop_heap(toList.begin(), toList.end(), ReachedLater);
    std::shared_ptr<ListJob> job = std::move(toList.back().job);
    toList.pop_back();
    if (Take(*job))
      return job;
  }
  return nullptr;
}

ReadAheadState::Listed ReadAheadState::List(const std::shared_ptr<ListJob>& jobOwned) {
  ListJob& job = *jobOwned;
  job.visit = VisitOrFail(settings.visitFolder, *job.folder, [this] { return !cancelled.load(); });
  job.batch = MakeBatch(job.folder, job.visit.listing.files);
  Listed listed;
  if (job.batch && job.batch->Size() <= limits.filesPerJob && pool->Size() >= kReadWhereListed)
    listed.fewFiles = job.batch;  // the walk may take the batch from the job
  else if (job.batch)
    SubmitFileJobs(job.batch, 0, job.batch->Size(), limits.filesPerJob, false);
  const std::size_t bytes = ListingBytes(job.visit) + (job.batch ? job.batch->Bytes() : 0);
  job.subfoldersLeftAt = job.visit.listing.subfolders.size();
  if (listAhead && job.visit.lookup.result == platform::FolderLookup::Result::Found &&
      FirstListingOf(job.visit.lookup.id)) {
    std::size_t end = 0;
    std::vector<std::shared_ptr<ListJob>> subfolderJobs = MakeSubfolderJobs(job, 0, end);
    listed.handedOut = HandOut(job, subfolderJobs, end);
  }
  job.bytes += bytes;
  listedBytes += bytes;
  ++listingsMade;
  job.state = ListJob::State::Done;
  this->listed.Push(jobOwned, 1);
  return listed;
}

bool ReadAheadState::FirstListingOf(const platform::FolderId& folder) {
  const std::lock_guard lock(idsMutex);
  return listedAhead.insert(folder).second;
}

std::vector<std::shared_ptr<ListJob>> ReadAheadState::MakeSubfolderJobs(const ListJob& parent,
                                                                        std::size_t first,
                                                                        std::size_t& end) const {
  const std::vector<std::filesystem::path>& subfolders = parent.visit.listing.subfolders;
  std::vector<std::shared_ptr<ListJob>> jobs;
  for (end = first; end < subfolders.size() && jobs.size() < limits.handedOut; ++end) {
    if (!filter->SkipsFolder(subfolders[end]))
      jobs.push_back(MakeSubfolderJob(parent, subfolders[end], end));
  }
  return jobs;
}

std::size_t ReadAheadState::HandOut(ListJob& parent, std::vector<std::shared_ptr<ListJob>>& jobs,
                                    std::size_t end) {
  parent.subfoldersLeftAt = end;
  parent.subfolderJobs.resize(parent.visit.listing.subfolders.size());
  std::vector<ToList> handedOut;
  handedOut.reserve(jobs.size());
  for (std::shared_ptr<ListJob>& job : jobs) {
    if (jobsAhead >= limits.handedOut || listedBytes >= limits.listedBytes) {
      parent.subfoldersLeftAt = job->index;
      break;
    }
    ++jobsAhead;
    listedBytes += job->bytes;
    parent.subfolderJobs[job->index] = job;
    handedOut.push_back({job->key, std::move(job)});
  }
  const std::lock_guard lock(mutex);
  for (ToList& entry : handedOut) {
    toList.push_back(std::move(entry));
    std::push_heap(toList.begin(), toList.end(), ReachedLater);
  }
  return handedOut.size();
}

std::size_t ReadAheadState::RoomForListings() const {
  const std::size_t taken = listingsMade + turnsOut;
  if (taken >= limits.listings || listedBytes >= limits.listedBytes)
    return 0;
  return limits.listings - taken;
}

void ReadAheadState::SubmitListTurns(std::size_t turns) {
  const std::size_t now = std::min(turns, RoomForListings());
  turnsWithheld += turns - now;
  turnsOut += now;
  // Each turn makes the first listing left.
  std::vector<WorkerPool::Job> work(now, [this](WorkerBuffers& buffers) {
    --turnsOut;
    RunListJob(nullptr, buffers);
  });
  pool->SubmitAll(std::move(work), true);
}

void ReadAheadState::Fail(ReadAheadFailure why) {
  ReadAheadFailure none = ReadAheadFailure::None;
  failure.compare_exchange_strong(none, why);
  Cancel();
}

void ReadAheadState::Cancel() {
  cancelled = true;
  listed.Cancel();
  board.End();
  if (pool)
    pool->Cancel();
}

const FileJob& ReadAheadState::LastOfJob(const FileBatch& batch, std::size_t i) const {
  const std::size_t perJob = limits.filesPerJob;
  return batch.Job(std::min((i / perJob + 1) * perJob, batch.Size()) - 1);
}

const FileJob& ReadAheadState::WakeWith(std::size_t i) const {
  const FileBatch& batch = *viewBatch;
  if (i + kAnswersPerWake < batch.Size())
    return LastOfJob(batch, i + kAnswersPerWake);
  const FileJob* later = &LastOfJob(batch, batch.Size() - 1);
  std::size_t ahead = kAnswersPerWake - (batch.Size() - 1 - i);
  ForFoldersAhead([&](const FileBatch& next) {
    later = &LastOfJob(next, std::min(ahead, next.Size()) - 1);
    ahead -= std::min(ahead, next.Size());
    return ahead != 0;
  });
  return *later;
}

void ReadAheadState::ForFoldersAhead(const std::function<bool(const FileBatch&)>& take) const {
  // The walk's order from the folder visited last: its subfolders, then the later subfolders
  // of each folder open above it, nearest first, each folder before its own subfolders. At
  // most kAnswersPerWake steps, so that a deep tree costs no more than a wide one.
  std::vector<std::pair<const ListJob*, std::size_t>> open;  // a folder and its next subfolder
  std::size_t above = viewOpen.size();                       // the open folders not looked at yet
  for (std::size_t steps = 0; steps < kAnswersPerWake; ++steps) {
    if (open.empty()) {
      if (above == 0)
        return;
      --above;
      const bool last = above + 1 == viewOpen.size();
      open.emplace_back(viewOpen[above].get(), last ? 0 : viewOpen[above + 1]->index + 1);
    }
    auto& [folder, next] = open.back();
    if (next >= folder->subfolderJobs.size()) {
      open.pop_back();
      continue;
    }
    const ListJob* const job = folder->subfolderJobs[next++].get();
    if (!job)
      continue;  // skipped, or listed when the walk gets there
    // Its listing and batch are written before it is done, and stay as they are until the
    // walk takes it: this thread's own doing.
    if (job->state.load() != ListJob::State::Done)
      return;
    if (job->batch && !take(*job->batch))
      return;
    open.emplace_back(job, 0);
  }
}

bool ReadAheadState::AwaitEnd(Clock::time_point deadline, const std::function<bool()>& pump) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const auto wait = std::clamp(left, std::chrono::milliseconds(0), settings.frame);
    if (!pool || pool->WaitUntilEnded(wait))
      return true;
    if (Clock::now() >= deadline)
      return false;
    if (pump)
      (void)pump();
  }
}

ReadAhead::ReadAhead(const TextMatcher& matcher, std::shared_ptr<const ExtensionFilter> filter,
                     const WorkerSettings& settings)
    : shared_(std::make_shared<ReadAheadState>(matcher, std::move(filter), settings)) {}

ReadAhead::~ReadAhead() {
  ReadAheadState& s = *shared_;
  s.Cancel();
  (void)s.AwaitEnd(Clock::now() + s.settings.endWait, {});
  if (s.pool)
    s.pool->JoinOrDetach();
}

bool ReadAhead::Start(bool subfolders) {
  ReadAheadState& s = *shared_;
  s.listAhead = subfolders;
  // The threads free each other's paths, as long as a deep tree makes them.
  platform::KeepFreedBlocks();
  s.pool = std::make_unique<WorkerPool>(WorkerThreadCount(s.settings), shared_);
  return s.pool->Size() != 0;
}

FolderVisit ReadAhead::Visit(const WalkFolder& folder, const WalkPlace& place,
                             const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  s.viewBatch.reset();
  s.viewNext = 0;
  if (s.cancelled) {
    (void)keepGoing();
    return {};
  }
  const std::shared_ptr<ListJob> job = s.Ask(folder.native, place);
  while (!job->arrived) {
    std::deque<std::shared_ptr<ListJob>> arrived;
    const auto taken = s.listed.TakeAll(arrived, s.settings.frame);
    if (taken == BoundedQueue<std::shared_ptr<ListJob>>::Taken::Ended) {
      (void)keepGoing();
      return {};
    }
    if (taken == BoundedQueue<std::shared_ptr<ListJob>>::Taken::TimedOut && !keepGoing())
      return {};
    for (const std::shared_ptr<ListJob>& listedJob : arrived)
      listedJob->arrived = true;
  }
  s.Took(*job);
  s.viewBatch = std::move(job->batch);
  return std::move(job->visit);
}

std::optional<FileMatch> ReadAhead::FileContainsText(const SearchResult& file,
                                                     const std::function<bool()>& keepGoing) {
  ReadAheadState& s = *shared_;
  readError_ = 0;
  // The walk asks for the files of the folder visited last that the filter wants, as the
  // worker that listed it handed them out.
  assert(s.viewBatch && s.viewNext < s.viewBatch->Size());
  if (!s.viewBatch || s.viewNext == s.viewBatch->Size())
    return std::nullopt;
  const std::size_t i = s.viewNext++;
  assert([&] {
    NativeString path;
    return s.viewBatch->Path(i, path) == file.nativePath;
  }());
  (void)file;
  const FileJob& job = s.viewBatch->Job(i);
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
  (void)s.AwaitEnd(Clock::now() + s.settings.endWait, pump);
  if (s.pool)
    s.pool->JoinOrDetach();
}

ReadAheadFailure ReadAhead::Failure() const {
  return shared_->failure;
}

}  // namespace sorvane

// The threaded run against the run on one thread: with folders listed and files read ahead by
// workers, the view must see exactly what it sees when everything happens on its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "FakeRunView.h"
#include "TempTree.h"
#include "search/WalkOrder.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kOneThread = 1;

// A lost wake-up shows as a run that never ends; this ends the test with a message instead,
// well before the test run's own timeout.
#if defined(__SANITIZE_THREAD__)
constexpr auto kLongestRun = std::chrono::seconds(60);
#elif defined(_WIN32)
constexpr auto kLongestRun = std::chrono::seconds(30);  // under Wine, on a busy machine
#else
constexpr auto kLongestRun = std::chrono::seconds(10);
#endif

class Watchdog {
 public:
  explicit Watchdog(const char* what)
      : thread_([this, what] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, kLongestRun, [this] { return ended_; })) {
            std::fprintf(stderr, "%s did not end within %lld s\n", what,
                         static_cast<long long>(kLongestRun.count()));
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool ended_ = false;
  std::thread thread_;
};

// Whether everything a run's threads hold has been let go within the longest run: every
// thread it started has ended, none sleeps on a wake-up that never comes.
bool Released(const std::weak_ptr<const void>& held) {
  const auto until = std::chrono::steady_clock::now() + kLongestRun;
  while (!held.expired()) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Bounds so small that every wait for room is taken many times in a run; 0 for the defaults.
ReadAheadLimits TinyLimits(std::size_t k, std::chrono::microseconds longFileJob) {
  if (k == 0)
    return {.longFileJob = longFileJob};
  return {.listings = k,
          .handedOut = k,
          .listedBytes = k * 200,
          .filesPerJob = std::min(k, kMaxFilesPerJob),
          .longFileJob = longFileJob};
}

// Everything a run showed, in order, then the paths it would open and those it could not read.
// Elapsed times differ from run to run and are left out; without pumps, so is where the calling
// thread pumped while it read a large file.
std::vector<std::string> Story(const FakeRunView& view, bool withPumps = true) {
  std::vector<std::string> story;
  for (const std::string& entry : view.log) {
    if (entry.starts_with("time "))
      story.push_back("time");
    else if (withPumps || entry != "pump")
      story.push_back(entry);
  }
  for (const SearchResult& result : view.results)
    story.push_back("opens " + fs::path(result.nativePath).string());
  for (const auto& [path, error] : view.unreadable)
    story.push_back("unreadable " + fs::path(path).string() + " " + std::to_string(error));
  return story;
}

struct RunOptions {
  bool withPumps = true;
  std::chrono::milliseconds frame = std::chrono::hours(1);
  FolderVisitor visitFolder = VisitFolder;
  std::function<void(FakeRunView&, SearchState&)> setUp = {};
  std::size_t limits = 0;  // TinyLimits
  std::chrono::microseconds longFileJob = ReadAheadLimits{}.longFileJob;
  bool subfolders = true;
};

// Searches the tree for "needle" in the extensions txt, log and the empty one. The end of the
// run waits for its threads as long as they take, so that one that is never woken hangs the
// run; and after the run every thread must have ended.
std::vector<std::string> Search(const TempTree& tree, unsigned threads,
                                const RunOptions& options = {}) {
  std::vector<std::string> story;
  std::weak_ptr<const void> held;
  {
    SearchState state;
    state.SearchSubfolders = options.subfolders;
    FakeRunView view(state);
    auto token = std::make_shared<const int>(0);
    held = token;
    view.workers = {.threads = threads,
                    .frame = options.frame,
                    .visitFolder = [token, visit = options.visitFolder](
                                       const fs::path& folder,
                                       const ListingGoesOn& goOn) { return visit(folder, goOn); },
                    .limits = TinyLimits(options.limits, options.longFileJob),
                    .endWait = std::chrono::hours(1)};
    view.SetInputs(tree.FolderText(), u"txt,log,", u"needle");
    if (options.setUp)
      options.setUp(view, state);
    const Watchdog watchdog("a search");
    view.Press();
    story = Story(view, options.withPumps);
  }
  EXPECT_TRUE(Released(held)) << "a thread of the run is still running";
  return story;
}

// A random tree of folders and small files: names with wanted and unwanted extensions, names
// without a dot or ending in one, texts with the needle in UTF-8 or UTF-16LE or without it.
void Grow(const TempTree& tree, std::mt19937& random, const std::string& folder, int depth) {
  const char* const names[] = {"a.txt", "b.log", "C.TXT", "d.md", "README", "e.", ".f.txt"};
  const std::string texts[] = {"hay", "a needle in hay", std::string("n\0e\0e\0d\0l\0e\0", 12), "",
                               "needl"};
  tree.Folder(folder);
  const int files = static_cast<int>(random() % 12);
  for (int i = 0; i < files; ++i) {
    const std::string name = std::to_string(i) + names[random() % std::size(names)];
    tree.File(folder + "/" + name, texts[random() % std::size(texts)]);
  }
  const int subfolders = depth >= 4 ? 0 : static_cast<int>(2 + random() % (5 - depth));
  for (int i = 0; i < subfolders; ++i)
    Grow(tree, random, folder + "/sub" + std::to_string(i), depth + 1);
}

void MakeRandomTree(const TempTree& tree, unsigned seed) {
  std::mt19937 random(seed);
  Grow(tree, random, "top", 0);
}

// Worker counts, each with the default bounds and with bounds from 1 to 8.
class ManyWorkers : public testing::TestWithParam<std::tuple<unsigned, std::size_t>> {};

TEST_P(ManyWorkers, TellTheStoryOfOne) {
  const auto [threads, limits] = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempTree tree;
    MakeRandomTree(tree, seed);
    const std::vector<std::string> one = Search(tree, kOneThread);
    ASSERT_GT(one.size(), 40u) << "the tree holds a few dozen files";
    EXPECT_EQ(Search(tree, threads, {.limits = limits}), one);
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, ManyWorkers,
                         testing::Combine(testing::Values(2u, 8u, 32u),
                                          testing::Values(0u, 1u, 2u, 3u, 5u, 8u)),
                         [](const auto& info) {
                           const std::size_t limits = std::get<1>(info.param);
                           return std::to_string(std::get<0>(info.param)) + "Workers" +
                                  (limits == 0 ? std::string("DefaultBounds")
                                               : "Bounds" + std::to_string(limits));
                         });

// Every job of several files hands the files after its first to other workers, as jobs that
// read large files do.
TEST(ReadAhead, FilesHandedOnByALongJobLeaveTheStoryAsItIs) {
  TempTree tree;
  MakeRandomTree(tree, 4);
  const std::vector<std::string> one = Search(tree, kOneThread);
  for (std::size_t limits : {0u, 3u}) {
    SCOPED_TRACE("limits " + std::to_string(limits));
    EXPECT_EQ(Search(tree, 8, {.limits = limits, .longFileJob = std::chrono::microseconds(0)}),
              one);
  }
}

TEST(ReadAhead, BoundsOnWhatIsHeldAheadLeaveTheStoryAsItIs) {
  TempTree tree;
  // More files than the read-ahead holds, more folders than it queues, and one large file
  // the workers read in many chunks, among them.
  for (int i = 0; i < 5000; ++i)
    tree.File("wide/" + std::to_string(i) + ".txt", i % 7 == 0 ? "needle" : "hay");
  for (int i = 0; i < 4200; ++i)
    tree.Folder("many/" + std::to_string(i));
  tree.File("many/large/large.txt", std::string(5 << 20, 'x') + "needle");
  tree.File("many/large/small.txt", "needle");
  const RunOptions noPumps{.withPumps = false};
  const std::vector<std::string> one = Search(tree, kOneThread, noPumps);
  EXPECT_EQ(Search(tree, 8, noPumps), one);
  EXPECT_EQ(Search(tree, 8, {.withPumps = false, .limits = 3}), one);
  EXPECT_EQ(std::count(one.begin(), one.end(), "folders 4204"), 1);
  EXPECT_EQ(std::count(one.begin(), one.end(), "found 717"), 1) << "715 in wide, 2 in large";
}

// A chain of single folders, each with a file: a worker lists it down on its own, taking the
// turn each listing owes, until room runs out and the walk hands the turn back.
TEST(ReadAhead, ChainOfSingleFoldersTellsTheStoryOfOne) {
  TempTree tree;
  std::string folder = "chain";
  for (int level = 0; level < 300; ++level) {
    folder += "/d";
    tree.File(folder + "/f.txt", level % 3 == 0 ? "needle" : "hay");
  }
  const RunOptions noPumps{.withPumps = false};
  const std::vector<std::string> one = Search(tree, kOneThread, noPumps);
  ASSERT_EQ(std::count(one.begin(), one.end(), "found 100"), 1);
  for (unsigned threads : {2u, 8u}) {
    for (std::size_t limits : {0u, 1u, 3u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, limits " + std::to_string(limits));
      EXPECT_EQ(Search(tree, threads, {.withPumps = false, .limits = limits}), one);
    }
  }
}

// Folders a "!" element names are neither listed nor counted, on one thread or many, and what
// they hold is never shown; a file of such a name is not examined.
TEST(SkippedFolders, AreNeitherListedNorCountedOnAnyThread) {
  TempTree tree;
  tree.File("index.php", "needle");
  tree.File("app.min.js", "needle");
  tree.File("vendor", "needle");
  tree.File("src/app.js", "needle");
  tree.File("src/vendor/lib.php", "needle");
  tree.File(".git/hooks/pre.php", "needle");
  tree.File("node_modules/m/index.js", "needle");
  tree.Folder("node_modules/deep/er");
  for (unsigned threads : {kOneThread, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::mutex mutex;
    std::vector<fs::path> listed;
    RunOptions options{.visitFolder = [&](const fs::path& folder, const ListingGoesOn& goOn) {
      const std::lock_guard lock(mutex);
      listed.push_back(folder);
      return VisitFolder(folder, goOn);
    }};
    options.setUp = [](FakeRunView& view, SearchState&) {
      view.SetInput(InputBox::Filter, u"php,js,!.git,!node_modules,!vendor,!*.min.js");
    };
    const std::vector<std::string> story = Search(tree, threads, options);
    EXPECT_EQ(listed.size(), 2u) << "the start folder and src";
    for (const fs::path& folder : listed)
      EXPECT_EQ(folder.native().find(fs::path("src/vendor").make_preferred().native()),
                fs::path::string_type::npos);
    EXPECT_EQ(std::count(story.begin(), story.end(), "folders 2"), 1);
    EXPECT_EQ(std::count(story.begin(), story.end(), "folders 3"), 0);
    EXPECT_EQ(std::count(story.begin(), story.end(), "files 2"), 1);
    EXPECT_EQ(std::count(story.begin(), story.end(), "files 3"), 0);
    EXPECT_EQ(std::count(story.begin(), story.end(), "found 2"), 1);
    EXPECT_EQ(std::count(story.begin(), story.end(), "found 3"), 0);
  }
}

// Right after a folder named "changing" has been listed, its subfolder "gone" is removed, its
// file vanish.txt deleted and the needle appended to grow.txt: as when another program changes
// the tree while it is searched. Each folder is listed once, on whatever thread.
FolderVisit ListAndChange(const fs::path& folder, const ListingGoesOn& goOn) {
  FolderVisit visit = VisitFolder(folder, goOn);
  if (folder.parent_path().filename() == "changing") {
    fs::remove_all(folder / "gone");
    fs::remove(folder / "vanish.txt");
    std::ofstream(folder / "grow.txt", std::ios::app) << "needle";
  }
  return visit;
}

TEST(ReadAhead, FoldersAndFilesChangingDuringTheRunAreSeenAsByOneThread) {
  const auto run = [](unsigned threads) {
    TempTree tree;
    tree.File("a/changing/vanish.txt", "needle");
    tree.File("a/changing/grow.txt", "hay ");
    tree.File("a/changing/gone/x.txt", "needle");
    tree.File("a/changing/stays/y.txt", "needle");
    tree.File("b/z.txt", "needle");
    std::vector<std::string> story = Search(tree, threads, {.visitFolder = ListAndChange});
    const std::string root = platform::EncodeUtf8(tree.FolderText());
    for (std::string& entry : story) {  // each run has a tree of its own
      if (const std::size_t at = entry.find(root); at != std::string::npos)
        entry.erase(at, root.size());
    }
    return story;
  };
  const std::vector<std::string> one = run(kOneThread);
  EXPECT_EQ(run(8), one);
  const std::string sep = platform::EncodeUtf8(std::u16string(1, platform::kPathSeparator));
  const std::string gone = "message 目录：a" + sep + "changing" + sep + "gone" + sep + " 不存在！";
  EXPECT_EQ(std::count(one.begin(), one.end(), gone), 1);
  EXPECT_EQ(std::count(one.begin(), one.end(), "result a" + sep + "changing" + sep + "grow.txt"),
            1);
  EXPECT_EQ(std::count(one.begin(), one.end(), "files 4"), 1) << "vanish.txt is still counted";
  EXPECT_EQ(std::count(one.begin(), one.end(), "found 3"), 1);
}

// A stop or a close at every pump of a run: the story up to it and its end must be those of
// one thread, however far the workers had read ahead.
class StopAtEveryPump : public testing::TestWithParam<std::tuple<bool, std::size_t>> {};

TEST_P(StopAtEveryPump, EndsTheRunAsOnOneThread) {
  const auto [close, limits] = GetParam();
  TempTree tree;
  MakeRandomTree(tree, 4);
  const int pumps = [&] {
    RunOptions options;
    int count = 0;
    options.setUp = [&](FakeRunView& view, SearchState&) { view.onPump = [&] { ++count; }; };
    Search(tree, kOneThread, options);
    return count;
  }();
  ASSERT_GT(pumps, 20);
  for (int k = 1; k <= pumps; ++k) {
    SCOPED_TRACE("stop at pump " + std::to_string(k));
    RunOptions options{.limits = limits};
    options.setUp = [k, close = close](FakeRunView& view, SearchState& state) {
      if (close)
        view.AtPump(k, [&state] { state.Idle = true; });  // as the window's close does
      else
        view.PressAtPump(k);
    };
    const std::vector<std::string> one = Search(tree, kOneThread, options);
    EXPECT_EQ(Search(tree, 8, options), one);
  }
}

INSTANTIATE_TEST_SUITE_P(StopOrClose, StopAtEveryPump,
                         testing::Combine(testing::Bool(), testing::Values(0u, 1u, 4u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Close" : "Stop") +
                                  "Bounds" + std::to_string(std::get<1>(info.param));
                         });

// A folder whose listing takes its time: the calling thread pumps once a frame meanwhile, and a
// close in one of those pumps ends the run there, the folder neither counted nor entered.
TEST(ReadAheadWaits, CloseWhileAFolderIsListedEndsTheRunThere) {
  TempTree tree;
  tree.File("a.txt", "needle");
  tree.File("slow/b.txt", "needle");
  tree.File("slow/deeper/c.txt", "needle");
  std::mutex mutex;
  std::condition_variable changed;
  bool listing = false, released = false;
  const auto slowListing = [&](const fs::path& folder, const ListingGoesOn& goOn) {
    if (folder.parent_path().filename() == "slow") {
      std::unique_lock lock(mutex);
      listing = true;
      changed.wait(lock, [&] { return released; });
    }
    return VisitFolder(folder, goOn);
  };
  SearchState state;
  state.SearchSubfolders = true;
  FakeRunView view(state);
  view.workers = {.threads = 4,
                  .frame = std::chrono::milliseconds(2),
                  .visitFolder = slowListing,
                  .endWait = std::chrono::hours(1)};
  view.SetInputs(tree.FolderText(), u"txt", u"needle");
  view.onPump = [&] {
    // Once a.txt is listed, every pump is one of the waits for the slow folder.
    const std::lock_guard lock(mutex);
    if (listing && !released && view.results.size() == 1) {
      state.Idle = true;
      released = true;
      changed.notify_all();
    }
  };
  {
    const Watchdog watchdog("a close while a folder is listed");
    view.Press();
  }
  EXPECT_TRUE(released);
  EXPECT_EQ(state.FolderCount, 1);
  EXPECT_EQ(state.FileCount, 1);
  EXPECT_EQ(state.FoundCount, 1);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(view.runTimes.size(), 2u) << "the run ended";
}

// A stop in the first pump after a large file's own: on one thread a pump between its chunks,
// with workers a pump while the calling thread waits for its answer, or the pump of its match.
// Either way the file is not found and the run ends there.
TEST(ReadAheadWaits, StopWhileALargeFileIsReadLeavesItUnfound) {
  TempTree tree;
  tree.File("a.txt", "hay");
  tree.File("large/large.txt", std::string(8 << 20, 'x') + "needle");
  tree.File("large/after/c.txt", "needle");
  const std::u16string large = tree.FileText("large/large.txt");
  RunOptions options{.withPumps = false, .frame = std::chrono::milliseconds(1)};
  options.setUp = [&large](FakeRunView& view, SearchState& state) {
    view.onPump = [&view, &state, &large, seen = 0]() mutable {
      if (!view.currentFiles.empty() && view.currentFiles.back() == large && ++seen == 2) {
        state.Idle = true;
      }
    };
  };
  const std::vector<std::string> one = Search(tree, kOneThread, options);
  EXPECT_EQ(Search(tree, 8, options), one);
  EXPECT_EQ(std::count(one.begin(), one.end(), "files 2"), 1);
  EXPECT_EQ(std::count(one.begin(), one.end(), "found 1"), 0);
  EXPECT_EQ(std::count(one.begin(), one.end(), "folders 3"), 0);
}

// A listing that does not return until the test lets it: a read stuck in the system. The gate
// is shared with the visitor, which a thread that outlives the run still holds.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false;
  bool open = false;

  void WaitInside() {
    std::unique_lock lock(mutex);
    inside = true;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  bool Inside() {
    const std::lock_guard lock(mutex);
    return inside;
  }
  void Open() {
    const std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

// A stop while a worker is stuck in a listing ends the run at once: the worker's answer is
// dropped, and it ends on its own once the system lets it go.
TEST(ReadAheadEnds, StopWhileAWorkerIsStuckInAListingEndsTheRunAtOnce) {
  TempTree tree;
  tree.File("a.txt", "needle");
  tree.File("stuck/b.txt", "needle");
  auto gate = std::make_shared<Gate>();
  std::weak_ptr<const void> held;
  {
    SearchState state;
    state.SearchSubfolders = true;
    FakeRunView view(state);
    auto token = std::make_shared<const int>(0);
    held = token;
    view.workers = {
        .threads = 4,
        .frame = std::chrono::milliseconds(2),
        .visitFolder = [gate, token](const fs::path& folder, const ListingGoesOn& goOn) {
          if (folder.parent_path().filename() == "stuck")
            gate->WaitInside();
          return VisitFolder(folder, goOn);
        }};
    view.SetInputs(tree.FolderText(), u"txt", u"needle");
    view.onPump = [&] {
      if (gate->Inside() && state.FoundCount == 1)
        state.Idle = true;
    };
    {
      const Watchdog watchdog("a stop while a worker is stuck");
      view.Press();
    }
    EXPECT_TRUE(gate->Inside());
    EXPECT_EQ(state.FolderCount, 1);
    EXPECT_EQ(state.FoundCount, 1);
    EXPECT_EQ(view.runTimes.size(), 2u) << "the run ended";
    EXPECT_FALSE(held.expired()) << "the stuck worker still holds what it uses";
  }
  gate->Open();
  EXPECT_TRUE(Released(held));
}

// Visitors that fail at the folder named "bad": the others list as the system does.
FolderVisitor FailingAt(std::function<void()> fail) {
  return [fail](const fs::path& folder, const ListingGoesOn& goOn) {
    if (folder.parent_path().filename() == "bad")
      fail();
    return VisitFolder(folder, goOn);
  };
}

void MakeTreeWithBadFolder(const TempTree& tree) {
  tree.File("a/x.txt", "needle");
  tree.File("bad/y.txt", "needle");
  tree.File("bad/under/z.txt", "needle");
  tree.File("c/w.txt", "needle");
}

// A listing that throws is a folder that cannot be listed: counted, empty, not reported, and
// the walk goes on past it, on a worker as on the calling thread.
TEST(ReadAheadEnds, ListingThatThrowsIsAFolderThatCannotBeListed) {
  TempTree tree;
  MakeTreeWithBadFolder(tree);
  const RunOptions options{.visitFolder =
                               FailingAt([] { throw std::runtime_error("listing broke"); })};
  const std::vector<std::string> one = Search(tree, kOneThread, options);
  EXPECT_EQ(std::count(one.begin(), one.end(), "folders 4"), 1) << "the start, a, bad, c";
  EXPECT_EQ(std::count(one.begin(), one.end(), "found 2"), 1);
  EXPECT_EQ(std::count_if(one.begin(), one.end(), [](auto& e) { return e.starts_with("message"); }),
            0);
  for (std::size_t limits : {0u, 1u})
    EXPECT_EQ(Search(tree, 8, {.visitFolder = options.visitFolder, .limits = limits}), one);
}

// Out of memory ends the run with the critical message, on one thread and on many.
TEST(ReadAheadEnds, OutOfMemoryEndsTheRunWithAMessage) {
  TempTree tree;
  MakeTreeWithBadFolder(tree);
  const std::string message = "message " + platform::EncodeUtf8(u"内存不足，查找已中断！");
  for (unsigned threads : {kOneThread, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const std::vector<std::string> story =
        Search(tree, threads, {.visitFolder = FailingAt([] { throw std::bad_alloc(); })});
    EXPECT_EQ(std::count(story.begin(), story.end(), message), 1);
    EXPECT_EQ(std::count(story.begin(), story.end(), "folders 4"), 0) << "the walk broke off";
    const auto lastShown = std::find_if(story.rbegin(), story.rend(), [](const std::string& e) {
      return !e.starts_with("opens ") && !e.starts_with("unreadable ");
    });
    ASSERT_NE(lastShown, story.rend());
    EXPECT_EQ(*lastShown, "time") << "the run ended as runs do";
  }
}

// Without subfolders only the start folder is looked at, however many workers could list ahead.
TEST(ReadAheadEnds, SearchWithoutSubfoldersListsOnlyTheStartFolder) {
  TempTree tree;
  tree.File("a.txt", "needle");
  for (int i = 0; i < 50; ++i)
    tree.File("sub" + std::to_string(i) + "/b.txt", "needle");
  auto listed = std::make_shared<std::vector<fs::path>>();
  auto mutex = std::make_shared<std::mutex>();
  const FolderVisitor recording = [listed, mutex](const fs::path& folder,
                                                  const ListingGoesOn& goOn) {
    {
      const std::lock_guard lock(*mutex);
      listed->push_back(folder);
    }
    return VisitFolder(folder, goOn);
  };
  const RunOptions options{.visitFolder = recording, .subfolders = false};
  const std::vector<std::string> one = Search(tree, kOneThread, options);
  EXPECT_EQ(listed->size(), 1u);
  EXPECT_EQ(Search(tree, 8, options), one);
  EXPECT_EQ(listed->size(), 2u) << "the start folder once more, and nothing else";
}

// A folder whose listing goes on and on, like one of millions of entries: the run pumps while
// it is listed, and a stop in one of those pumps breaks the listing off. The counters after
// the stop are the same whatever the thread count.
TEST(ReadAheadEnds, StopWhileAHugeFolderIsListedBreaksTheListingOff) {
  TempTree tree;
  tree.File("a.txt", "needle");
  tree.File("huge/b.txt", "needle");
  const auto endless = [](const fs::path& folder, const ListingGoesOn& goOn) {
    if (folder.parent_path().filename() != "huge")
      return VisitFolder(folder, goOn);
    const auto until = std::chrono::steady_clock::now() + kLongestRun;
    while (goOn() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(std::chrono::steady_clock::now(), until) << "the stop was never seen";
    FolderVisit visit = VisitFolder(folder, goOn);
    visit.listing.status = platform::ListStatus::Failed;
    return visit;
  };
  for (unsigned threads : {kOneThread, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    SearchState state;
    state.SearchSubfolders = true;
    FakeRunView view(state);
    view.workers = {.threads = threads,
                    .frame = std::chrono::milliseconds(1),
                    .visitFolder = endless,
                    .endWait = std::chrono::hours(1)};
    view.tickStep = 1;  // the clock moves on, so the listing's pumps come
    view.SetInputs(tree.FolderText(), u"txt", u"needle");
    view.onPump = [&] {
      if (state.FoundCount == 1)
        state.Idle = true;
    };
    const Watchdog watchdog("a stop while a huge folder is listed");
    view.Press();
    EXPECT_EQ(state.FolderCount, 1);
    EXPECT_EQ(state.FileCount, 1);
    EXPECT_EQ(state.FoundCount, 1);
  }
}

// Folders whose listings wait until both workers are listing one: each worker handed a job
// must be woken to take it, even when nothing more is handed out meanwhile. The calling
// thread, which walks, lists none.
TEST(ReadAheadEnds, WorkersListFoldersSideBySide) {
  TempTree tree;
  for (const char* name : {"sub0", "sub1", "sub2"})
    tree.File(std::string(name) + "/a.txt", "needle");
  struct Seen {
    std::mutex mutex;
    std::thread::id walk = std::this_thread::get_id();
    int walkListed = 0;
    int workersInside = 0;
  };
  auto seen = std::make_shared<Seen>();
  const FolderVisitor together = [seen](const fs::path& folder, const ListingGoesOn& goOn) {
    {
      const std::lock_guard lock(seen->mutex);
      if (seen->walk == std::this_thread::get_id())
        ++seen->walkListed;
      if (!folder.parent_path().filename().string().starts_with("sub"))
        return VisitFolder(folder, goOn);
      ++seen->workersInside;
    }
    const auto until = std::chrono::steady_clock::now() + kLongestRun / 2;
    for (;;) {
      {
        const std::lock_guard lock(seen->mutex);
        if (seen->workersInside >= 2 || std::chrono::steady_clock::now() > until) {
          EXPECT_GE(seen->workersInside, 2) << "a worker was never woken";
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return VisitFolder(folder, goOn);
  };
  const std::vector<std::string> story = Search(tree, 2, {.visitFolder = together});
  EXPECT_EQ(std::count(story.begin(), story.end(), "found 3"), 1);
  EXPECT_EQ(seen->walkListed, 0);
}

}  // namespace

}  // namespace sorvane

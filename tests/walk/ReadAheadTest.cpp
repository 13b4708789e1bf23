// The threaded run against the run on one thread: with folders listed and files read ahead by
// workers, the view must see exactly what it sees when everything happens on its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "FakeRunView.h"
#include "TempTree.h"
#include "search/WalkOrder.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kOneThread = 1;

// Everything a run showed, in order. Elapsed times differ from run to run and are left out;
// without pumps, so is where the calling thread pumped while it read a large file.
std::vector<std::string> Story(const FakeRunView& view, bool withPumps = true) {
  std::vector<std::string> story;
  for (const std::string& entry : view.log) {
    if (entry.starts_with("time "))
      story.push_back("time");
    else if (withPumps || entry != "pump")
      story.push_back(entry);
  }
  return story;
}

struct RunOptions {
  bool withPumps = true;
  std::chrono::milliseconds frame = std::chrono::hours(1);
  FolderVisitor visitFolder = VisitFolder;
  std::function<void(FakeRunView&, SearchState&)> setUp = {};
};

// Searches the tree with subfolders for "needle" in the extensions txt, log and the empty one.
std::vector<std::string> Search(const TempTree& tree, unsigned threads,
                                const RunOptions& options = {}) {
  SearchState state;
  state.SearchSubfolders = true;
  FakeRunView view(state);
  view.workers = {threads, options.frame, options.visitFolder};
  view.SetInputs(tree.FolderText(), u"txt,log,", u"needle");
  if (options.setUp)
    options.setUp(view, state);
  view.Press();
  return Story(view, options.withPumps);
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

class ManyWorkers : public testing::TestWithParam<unsigned> {};

TEST_P(ManyWorkers, TellTheStoryOfOne) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempTree tree;
    MakeRandomTree(tree, seed);
    const std::vector<std::string> one = Search(tree, kOneThread);
    ASSERT_GT(one.size(), 40u) << "the tree holds a few dozen files";
    EXPECT_EQ(Search(tree, GetParam()), one);
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, ManyWorkers, testing::Values(2u, 8u, 32u));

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
  EXPECT_EQ(std::count(one.begin(), one.end(), "folders 4204"), 1);
  EXPECT_EQ(std::count(one.begin(), one.end(), "found 717"), 1) << "715 in wide, 2 in large";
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
    RunOptions options{.visitFolder = [&](const fs::path& folder) {
      const std::lock_guard lock(mutex);
      listed.push_back(folder);
      return VisitFolder(folder);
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
FolderVisit ListAndChange(const fs::path& folder) {
  FolderVisit visit = VisitFolder(folder);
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
class StopAtEveryPump : public testing::TestWithParam<bool> {};

TEST_P(StopAtEveryPump, EndsTheRunAsOnOneThread) {
  const bool close = GetParam();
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
    RunOptions options;
    options.setUp = [k, close](FakeRunView& view, SearchState& state) {
      if (close)
        view.AtPump(k, [&state] { state.Idle = true; });  // as the window's close does
      else
        view.PressAtPump(k);
    };
    const std::vector<std::string> one = Search(tree, kOneThread, options);
    EXPECT_EQ(Search(tree, 8, options), one);
  }
}

INSTANTIATE_TEST_SUITE_P(StopOrClose, StopAtEveryPump, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "close" : "stop";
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
  const auto slowListing = [&](const fs::path& folder) {
    if (folder.parent_path().filename() == "slow") {
      std::unique_lock lock(mutex);
      listing = true;
      changed.wait(lock, [&] { return released; });
    }
    return VisitFolder(folder);
  };
  SearchState state;
  state.SearchSubfolders = true;
  FakeRunView view(state);
  view.workers = {4, std::chrono::milliseconds(2), slowListing};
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
  view.Press();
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

}  // namespace

}  // namespace sorvane

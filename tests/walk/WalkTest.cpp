#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "FakeRunView.h"
#include "TempTree.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "search/ExtensionFilter.h"
#include "search/WalkOrder.h"
#include "tests/common/RowName.h"

namespace sorvane {

namespace {

std::u16string FolderOf(const std::u16string& file) {
  return file.substr(0, file.rfind(platform::kPathSeparator) + 1);
}

bool IsWithin(const std::u16string& folder, const std::u16string& outer) {
  return folder.starts_with(outer);
}

// Files must come as a depth-first pre-order walk meets them: a folder's own files before
// anything below it, and the files of one subtree together.
void ExpectPreOrder(const std::vector<std::u16string>& files) {
  std::vector<std::u16string> left;  // folders whose subtree the walk has already left
  for (std::size_t i = 1; i < files.size(); ++i) {
    const std::u16string before = FolderOf(files[i - 1]), now = FolderOf(files[i]);
    SCOPED_TRACE(platform::EncodeUtf8(files[i]));
    EXPECT_FALSE(now != before && IsWithin(before, now)) << "a folder's file after its subfolder's";
    for (std::u16string folder = before; !IsWithin(now, folder);
         folder = FolderOf(folder.substr(0, folder.size() - 1)))
      left.push_back(folder);
    for (const std::u16string& done : left)
      EXPECT_FALSE(IsWithin(now, done)) << "returned into " << platform::EncodeUtf8(done);
  }
}

class Walk : public testing::Test {
 protected:
  Walk() : view(state) {
    tree.File("a.txt", "a needle here");
    tree.File("b.log", "needle");
    tree.File("README", "needle");
    tree.File("one/c.txt");
    tree.File("one/two/d.txt", "needle");
    tree.File("one/two/e.TXT", "needle");
    tree.File("three/f.txt");
    tree.Folder("empty");
    view.SetInputs(tree.FolderText(), u"txt", u"needle");
  }

  std::vector<std::u16string> ResultTexts() const {
    std::vector<std::u16string> texts;
    for (const SearchResult& result : view.results)
      texts.push_back(result.displayPath);
    return texts;
  }

  TempTree tree;
  SearchState state;
  FakeRunView view;
};

// The folders the walk visits, each with its place and its listed subfolders.
class PlaceRecorder : public FolderSource, public WalkSink {
 public:
  FolderVisit Visit(const WalkFolder& folder, const WalkPlace& place) override {
    FolderVisit visit = VisitFolder(folder.native);
    visited.emplace_back(folder.native, place);
    subfolders[folder.native] = visit.listing.subfolders;
    return visit;
  }
  bool EnterFolder(const WalkFolder&, std::vector<std::filesystem::path>) override { return true; }
  void FolderMissing(const WalkFolder&) override {}
  bool BetweenFolders() override { return true; }

  std::vector<std::pair<platform::NativeString, WalkPlace>> visited;
  std::map<platform::NativeString, std::vector<std::filesystem::path>> subfolders;
};

// Each folder's place is its parent's and its index in the parent's listing, counting the
// folders the filter skips; so the places grow in the walk's order, as listings ahead rely on.
TEST(WalkPlaces, AreTheParentsAndTheIndexInItsListing) {
  TempTree tree;
  for (const char* folder : {"a/x", "a/y/z", "b", "skipped/q", "c/w/v"})
    tree.Folder(folder);
  PlaceRecorder recorder;
  WalkTree(WalkStart(tree.FolderText()), ExtensionFilter({u"txt", u"!skipped"}), recorder,
           recorder);
  ASSERT_EQ(recorder.visited.size(), 9u);  // the start and eight below it, none skipped
  EXPECT_TRUE(recorder.visited[0].second.empty());
  for (std::size_t i = 1; i < recorder.visited.size(); ++i) {
    const auto& [folder, place] = recorder.visited[i];
    SCOPED_TRACE(folder);
    EXPECT_LT(recorder.visited[i - 1].second, place);
    const std::size_t nameAt =
        folder.rfind(std::filesystem::path::preferred_separator, folder.size() - 2) + 1;
    const platform::NativeString parent = folder.substr(0, nameAt);
    const auto from = std::find_if(recorder.visited.begin(), recorder.visited.end(),
                                   [&](const auto& seen) { return seen.first == parent; });
    ASSERT_NE(from, recorder.visited.end());
    const std::vector<std::filesystem::path>& listed = recorder.subfolders[parent];
    const std::filesystem::path name = folder.substr(nameAt, folder.size() - nameAt - 1);
    WalkPlace expected = from->second;
    expected.push_back(std::find(listed.begin(), listed.end(), name) - listed.begin());
    EXPECT_EQ(place, expected);
  }
}

TEST_F(Walk, WithSubfoldersVisitsEveryFolderInPreOrder) {
  state.SearchSubfolders = true;
  view.Press();
  EXPECT_EQ(state.FolderCount, 5);
  EXPECT_EQ(state.FileCount, 4);
  EXPECT_EQ(state.FoundCount, 2);
  std::vector<std::u16string> shown = view.currentFiles;
  ExpectPreOrder(shown);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::u16string>{tree.FileText("a.txt"), tree.FileText("one/c.txt"),
                                                tree.FileText("one/two/d.txt"),
                                                tree.FileText("three/f.txt")}));
  EXPECT_EQ(ResultTexts(),
            (std::vector<std::u16string>{tree.FileText("a.txt"), tree.FileText("one/two/d.txt")}));
  for (const SearchResult& result : view.results)
    EXPECT_EQ(platform::DisplayText(result.nativePath), result.displayPath);
  EXPECT_EQ(view.pumps, state.FileCount + state.FoundCount) << "one pump per file and per match";
}

TEST_F(Walk, WithoutSubfoldersExaminesOnlyTheStartFolder) {
  view.Press();
  EXPECT_EQ(state.FolderCount, 1);
  EXPECT_EQ(state.FileCount, 1);
  EXPECT_EQ(view.currentFiles, std::vector<std::u16string>{tree.FileText("a.txt")});
  EXPECT_EQ(ResultTexts(), std::vector<std::u16string>{tree.FileText("a.txt")});
}

TEST_F(Walk, StarListTakesEveryFileAndLabelsEndExact) {
  state.SearchSubfolders = true;
  view.SetInput(InputBox::Filter, u"*");
  view.Press();
  EXPECT_EQ(state.FileCount, 7);
  EXPECT_EQ(state.FoundCount, 5);
  const auto last = [&](const std::string& prefix) {
    auto it = std::find_if(view.log.rbegin(), view.log.rend(),
                           [&](const std::string& entry) { return entry.starts_with(prefix); });
    return it == view.log.rend() ? std::string() : *it;
  };
  EXPECT_EQ(last("folders "), "folders 5");
  EXPECT_EQ(last("files "), "files 7");
  EXPECT_EQ(last("found "), "found 5");
}

TEST_F(Walk, SecondRunStartsFromZero) {
  state.SearchSubfolders = true;
  view.Press();
  view.Press();
  EXPECT_EQ(state.FolderCount, 5);
  EXPECT_EQ(state.FoundCount, 2);
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "clear"), 2);
}

// One file per folder down a chain, so the pumps come in a known order:
// 1 f1.txt, 2 f2.txt (root, either order), 3 a/f.txt, 4 its match, 5 a/b/f.txt, 6 its match.
class Stop : public testing::Test {
 protected:
  Stop() : view(state) {
    tree.File("f1.txt");
    tree.File("f2.txt");
    tree.File("a/f.txt", "needle");
    tree.File("a/b/f.txt", "needle");
    view.SetInputs(tree.FolderText(), u"txt", u"needle");
    state.SearchSubfolders = true;
  }

  void ExpectStoppedRun() {
    EXPECT_TRUE(state.Idle);
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "caption 查找"), 2);
    EXPECT_EQ(view.runTimes.size(), 2u);
    EXPECT_EQ(view.saves, 1);
  }

  TempTree tree;
  SearchState state;
  FakeRunView view;
};

struct StopCase {
  const char* name;
  int pump;
  int folders, files;
};
void PrintTo(const StopCase& row, std::ostream* out) {
  *out << row.name;
}

class StopLands : public Stop, public testing::WithParamInterface<StopCase> {};

TEST_P(StopLands, EndsTheRunWithTheTotalsReached) {
  view.PressAtPump(GetParam().pump);
  view.Press();
  EXPECT_EQ(state.FolderCount, GetParam().folders);
  EXPECT_EQ(state.FileCount, GetParam().files);
  EXPECT_EQ(state.FoundCount, 0) << "no file's text is searched after the stop";
  EXPECT_TRUE(view.results.empty());
  EXPECT_EQ(view.pumps, GetParam().pump);
  ExpectStoppedRun();
}

INSTANTIATE_TEST_SUITE_P(Points, StopLands,
                         testing::Values(StopCase{"InAFolderFileLoop", 1, 1, 1},
                                         StopCase{"AtLastFileJustBeforeASubfolder", 2, 1, 2},
                                         StopCase{"AtAMatchingFileBeforeItsTextIsRead", 3, 2, 3},
                                         StopCase{"InAMatchPump", 4, 2, 3}),
                         RowName);

TEST_F(Stop, WithoutSubfoldersEndsTheFolderScan) {
  state.SearchSubfolders = false;
  view.PressAtPump(1);
  view.Press();
  EXPECT_EQ(state.FileCount, 1);
  ExpectStoppedRun();
}

TEST_F(Stop, PressRightAfterAStopDoesNotStartARunInsideTheStoppedOne) {
  view.AtPump(1, [this] {
    view.Press();
    view.Press();
  });
  view.Press();
  EXPECT_EQ(view.saves, 1);
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "clear"), 1);
  EXPECT_EQ(state.FolderCount, 1);
  EXPECT_EQ(state.FileCount, 1);
  ExpectStoppedRun();

  view.Press();  // once the stopped run has returned, a press starts a new one
  EXPECT_EQ(view.saves, 2);
  EXPECT_EQ(state.FolderCount, 3);
  EXPECT_EQ(state.FoundCount, 2);
}

TEST_F(Stop, PressWithAnEmptyInputFlashesButDoesNotStop) {
  view.AtPump(1, [this] {
    view.SetInput(InputBox::Pattern, u"");
    view.Press();
    view.SetInput(InputBox::Pattern, u"needle");
  });
  view.Press();
  EXPECT_EQ(view.flashes, std::vector<InputBox>{InputBox::Pattern});
  EXPECT_EQ(state.FolderCount, 3);
  EXPECT_EQ(state.FoundCount, 2);
}

// Three matching files in one folder: pump 1 is a.txt's, pump 2 its match's. A stop there
// must end the folder's file loop before the next file is counted.
TEST(StopInAFolder, EndsItsFileLoopBeforeTheNextFile) {
  TempTree tree;
  SearchState state;
  FakeRunView view(state);
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    tree.File(name, "needle");
  view.SetInputs(tree.FolderText(), u"txt", u"needle");
  view.PressAtPump(2);
  view.Press();
  EXPECT_EQ(state.FileCount, 1);
  EXPECT_EQ(state.FoundCount, 0);
  EXPECT_EQ(view.pumps, 2);
}

// Folders whose files are not searched: without pumps of their own the window would neither
// repaint nor see a stop until the walk reached a file it searches.
class ListingPump : public testing::Test {
 protected:
  ListingPump() : view(state) {
    state.SearchSubfolders = true;
    view.tickStep = 10;  // a frame passes every other read of the clock
  }

  void Search() {
    view.SetInputs(tree.FolderText(), u"txt", u"needle");
    view.Press();
  }

  TempTree tree;
  SearchState state;
  FakeRunView view;
};

TEST_F(ListingPump, StopWhileFilesAreSkippedEndsTheWalk) {
  for (int i = 0; i < 20; ++i)
    tree.File(std::to_string(i) + ".log");
  tree.File("below/a.txt", "needle");
  view.PressAtPump(1);
  Search();
  EXPECT_EQ(view.pumps, 1);
  EXPECT_EQ(state.FolderCount, 1) << "no folder is entered after the stop";
  EXPECT_EQ(state.FileCount, 0);
}

TEST_F(ListingPump, StopWhileFoldersAreListedEndsTheWalk) {
  for (int i = 0; i < 20; ++i)
    tree.Folder("empty" + std::to_string(i));
  view.PressAtPump(1);
  Search();
  EXPECT_EQ(view.pumps, 1);
  EXPECT_LT(state.FolderCount, 21);
}

TEST_F(ListingPump, NoPumpBeforeAFrameHasPassed) {
  for (int i = 0; i < 20; ++i)
    tree.File(std::to_string(i) + ".log");
  view.tickStep = 0;
  Search();
  EXPECT_EQ(view.pumps, 0);
  EXPECT_EQ(state.FolderCount, 1);
}

// A message box runs its own event loop, in which the window may be closed. Two folders that
// vanish after their parent was listed would give two messages; the close ends the walk after
// the first.
TEST_F(ListingPump, CloseDuringAMessageEndsTheWalk) {
  tree.File("f.txt");
  tree.Folder("a");
  tree.Folder("b");
  view.tickStep = 0;
  // The folders go away in the middle of the run, after workers may have listed them already;
  // ReadAheadTest removes folders where both kinds of run see it at the same point.
  view.workers.threads = 1;
  view.AtPump(1, [&] {
    std::filesystem::remove(tree.Root() / "a");
    std::filesystem::remove(tree.Root() / "b");
  });
  view.onMessage = [&] {
    state.Idle = true;  // what a close does
    view.ticks += 1000;
  };
  Search();
  EXPECT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.pumps, 2);
}

}  // namespace

}  // namespace sorvane

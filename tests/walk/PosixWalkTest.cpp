// Walk cases that need POSIX file kinds: permissions, symbolic links, FIFOs, byte names.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeRunView.h"
#include "TempTree.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

class PosixWalk : public testing::Test {
 protected:
  PosixWalk() : view(state) { state.SearchSubfolders = true; }

  void Search(const std::u16string& filter = u"*") {
    view.SetInputs(tree.FolderText(), filter, u"needle");
    view.Press();
  }
  bool Shown(const std::u16string& file) const {
    return std::count(view.currentFiles.begin(), view.currentFiles.end(), file) == 1;
  }

  TempTree tree;
  SearchState state;
  FakeRunView view;
};

// Restores a folder's permissions when the test ends, so the tree can be removed.
class Locked {
 public:
  Locked(fs::path folder, fs::perms perms) : folder_(std::move(folder)) {
    fs::permissions(folder_, perms);
  }
  ~Locked() { fs::permissions(folder_, fs::perms::owner_all); }

 private:
  fs::path folder_;
};

#define SKIP_AS_ROOT()                                                         \
  if (geteuid() == 0)                                                          \
  GTEST_SKIP() << "root reads every folder regardless of permissions; run as " \
                  "an unprivileged user to test permission denied"

TEST_F(PosixWalk, UnreadableFolderEndsOnlyItsOwnListing) {
  SKIP_AS_ROOT();
  tree.File("a.txt");
  tree.File("locked/hidden.txt", "needle");
  tree.File("locked/below/deeper.txt", "needle");
  tree.File("next/b.txt", "needle");
  const Locked locked(tree.Root() / "locked", fs::perms::owner_write | fs::perms::owner_exec);
  Search();
  EXPECT_EQ(state.FolderCount, 3) << "the locked folder is still counted";
  EXPECT_EQ(state.FileCount, 2);
  EXPECT_TRUE(Shown(tree.FileText("next/b.txt")));
  EXPECT_EQ(state.FoundCount, 1);
  EXPECT_TRUE(view.messages.empty());
  using Told = std::pair<std::string, unsigned long>;
  EXPECT_EQ(view.unreadable, (std::vector<Told>{{(tree.Root() / "locked/").native(), EACCES}}));
}

TEST_F(PosixWalk, UnreadableStartFolderIsCountedAndTheRunEnds) {
  SKIP_AS_ROOT();
  tree.File("a.txt", "needle");
  const Locked locked(tree.Root(), fs::perms::owner_exec);
  Search();
  EXPECT_EQ(state.FolderCount, 1);
  EXPECT_EQ(state.FileCount, 0);
  EXPECT_EQ(view.runTimes.size(), 2u);
}

TEST_F(PosixWalk, UnreadableFileIsCountedButNotFound) {
  SKIP_AS_ROOT();
  const fs::path file = tree.File("secret.txt", "needle");
  fs::permissions(file, fs::perms::none);
  tree.File("open.txt", "needle");
  Search();
  EXPECT_EQ(state.FileCount, 2);
  EXPECT_EQ(state.FoundCount, 1);
  using Told = std::pair<std::string, unsigned long>;
  EXPECT_EQ(view.unreadable, (std::vector<Told>{{file.native(), EACCES}}));
}

TEST_F(PosixWalk, LinkLoopEndsAndEachRealFolderIsWalkedOnce) {
  tree.File("a/x.txt", "needle");
  fs::create_directory_symlink("..", tree.Root() / "a" / "up");
  fs::create_directory_symlink(".", tree.Root() / "a" / "self");
  fs::create_directory_symlink(tree.Root() / "a", tree.Root() / "alias");
  fs::create_symlink("a/x.txt", tree.Root() / "linked.txt");
  fs::create_symlink("nowhere", tree.Root() / "dangling");
  Search();
  // root and a, by whichever of a and alias is listed first.
  EXPECT_EQ(state.FolderCount, 2);
  EXPECT_EQ(state.FoundCount, 2);
  EXPECT_NE(Shown(tree.FileText("a/x.txt")), Shown(tree.FileText("alias/x.txt")));
  EXPECT_TRUE(Shown(tree.FileText("linked.txt")));
}

// Each folder links twice to the next, so walking every path would visit 2^13 folders.
TEST_F(PosixWalk, TreeOfLinksCostsNoMoreThanItsRealFolders) {
  constexpr int kFolders = 12;
  for (int i = 0; i < kFolders; ++i) {
    const std::string name = "f" + std::to_string(i);
    tree.File(name + "/x.txt", "needle");
    const std::string next = "../f" + std::to_string(i + 1);
    fs::create_directory_symlink(next, tree.Root() / name / "one");
    fs::create_directory_symlink(next, tree.Root() / name / "two");
  }
  Search(u"txt");
  EXPECT_EQ(state.FolderCount, kFolders + 1);
  EXPECT_EQ(state.FoundCount, kFolders);
  EXPECT_TRUE(view.messages.empty()) << "the links to the missing f12 are dangling, not listed";
}

// A folder whose subfolders cannot be looked up (read but not search permission): they exist,
// so they are not reported missing; each is counted as a folder that holds nothing.
TEST_F(PosixWalk, FolderThatCannotBeEnteredIsNotReportedMissing) {
  SKIP_AS_ROOT();
  tree.File("shut/one/a.txt", "needle");
  tree.File("shut/two/b.txt", "needle");
  tree.File("open/c.txt", "needle");
  const Locked locked(tree.Root() / "shut", fs::perms::owner_read);
  Search();
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(state.FoundCount, 1);
  EXPECT_TRUE(Shown(tree.FileText("open/c.txt")));
  EXPECT_EQ(state.FolderCount, 5) << "root, open, shut and its two subfolders";
  EXPECT_EQ(view.unreadable.size(), 2u) << "shut/one and shut/two, refused";
  for (const auto& [path, error] : view.unreadable)
    EXPECT_EQ(error, static_cast<unsigned long>(EACCES)) << path;

  // The same for a start folder that cannot be looked up, with and without subfolders.
  for (bool subfolders : {true, false}) {
    state.SearchSubfolders = subfolders;
    view.SetInputs(tree.FolderText("shut/one"), u"*", u"needle");
    view.Press();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(state.FolderCount, 1);
    EXPECT_EQ(state.FileCount, 0);
  }
}

TEST_F(PosixWalk, FifoIsNeitherCountedNorOpened) {
  tree.File("a.txt", "needle");
  ASSERT_EQ(mkfifo((tree.Root() / "pipe.txt").c_str(), 0600), 0);
  Search(u"txt");  // opening the FIFO would block this test forever
  EXPECT_EQ(state.FileCount, 1);
  EXPECT_EQ(state.FoundCount, 1);
}

TEST_F(PosixWalk, HiddenFilesAndFoldersAreSearched) {
  tree.File(".hidden/.secret", "needle");
  Search();
  EXPECT_EQ(state.FolderCount, 2);
  EXPECT_EQ(state.FoundCount, 1);
}

TEST_F(PosixWalk, NameInvalidInUtf8IsShownReplacedAndKeepsItsBytes) {
  const fs::path file = tree.File("bad\xff\xfe.txt", "needle");
  Search(u"txt");
  ASSERT_EQ(view.results.size(), 1u);
  EXPECT_EQ(view.results[0].nativePath, file);
  EXPECT_EQ(view.results[0].displayPath, tree.FolderText() + u"bad\uFFFD\uFFFD.txt");
}

// Paths pass PATH_MAX long before the bottom; the walk must neither recurse on the thread's
// stack nor give up at the limit.
// Builds root/d/d/.../d with a file at the bottom; paths pass PATH_MAX on the way down.
void MakeChain(const fs::path& root, int levels, const char* bottomFile, const char* name = "d") {
  ASSERT_EQ(chdir(root.c_str()), 0);
  for (int level = 0; level < levels; ++level)
    ASSERT_TRUE(mkdir(name, 0700) == 0 && chdir(name) == 0);
  std::ofstream(bottomFile) << "needle";
  ASSERT_EQ(chdir("/"), 0);
}

// remove_all cannot reach below PATH_MAX, so the chain is taken down from its bottom.
void RemoveChain(const fs::path& root, const char* bottomFile, const char* name = "d") {
  if (chdir(root.c_str()) != 0)
    return;
  int depth = 0;
  while (chdir(name) == 0)
    ++depth;
  unlink(bottomFile);
  for (; depth > 0; --depth)
    if (chdir("..") != 0 || rmdir(name) != 0)
      break;
  if (chdir("/") != 0)
    return;
}

// The walk must neither recurse on the thread's stack nor give up at the path limit.
TEST_F(PosixWalk, TreeThreeThousandLevelsDeepIsWalkedToTheBottom) {
  constexpr int kLevels = 3000;
  MakeChain(tree.Root(), kLevels, "bottom.txt");
  Search(u"txt");
  EXPECT_EQ(state.FolderCount, kLevels + 1);
  ASSERT_EQ(view.results.size(), 1u);
  EXPECT_GT(view.results[0].nativePath.size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_TRUE(view.messages.empty());
  RemoveChain(tree.Root(), "bottom.txt");
}

#ifdef __GLIBC__
// Each open level of the walk once kept a copy of its whole path, so memory grew with the
// square of the depth: 48 MB for this chain of 400 names of 200 bytes, where one path is 80 KB.
TEST_F(PosixWalk, MemoryGrowsLinearlyWithTheDepth) {
  constexpr int kLevels = 400;
  const std::string name(200, 'n');
  MakeChain(tree.Root(), kLevels, "bottom.txt", name.c_str());
  tree.File("top.txt");
  // The first pump comes at the top file, the second at the bottom, with every level open.
  std::size_t atTop = 0, atBottom = 0;
  view.AtPump(1, [&] { atTop = mallinfo2().uordblks; });
  view.AtPump(2, [&] { atBottom = mallinfo2().uordblks; });
  Search(u"txt");
  RemoveChain(tree.Root(), "bottom.txt", name.c_str());
  ASSERT_EQ(state.FoundCount, 1);
  EXPECT_LT(atBottom, atTop + 8 * 1024 * 1024) << "bytes in use at the bottom";
}
#endif

// Every path length around the limit, with and without the final separator, since a long
// path is opened in pieces and the last piece is where the cut can go wrong.
TEST(LongPath, FolderServicesWorkAtEveryLengthAroundTheLimit) {
  TempTree tree;
  const int levels = PATH_MAX / 2 + 4;
  MakeChain(tree.Root(), levels, "f.txt");
  std::string folder = tree.Root().native();
  for (int level = 0; level < levels; ++level) {
    folder += "/d";
    if (folder.size() + 4 < PATH_MAX)
      continue;
    for (const std::string& path : {folder, folder + "/"}) {
      SCOPED_TRACE("length " + std::to_string(path.size()));
      const platform::FolderListing listing = platform::ListFolder(path);
      EXPECT_EQ(listing.status, platform::ListStatus::Ok);
      EXPECT_EQ(listing.subfolders.size() + listing.files.size(), 1u);
      EXPECT_TRUE(platform::FolderExists(path));
      EXPECT_TRUE(platform::PathExists(path));
      EXPECT_TRUE(platform::IdentifyFolder(path).has_value());
    }
  }
  EXPECT_TRUE(platform::IsOrdinaryFile(folder + "/f.txt"));
  EXPECT_FALSE(platform::PathExists(folder + "/none"));
  RemoveChain(tree.Root(), "f.txt");
}

// A relative long path starts from the current folder, and names another folder at once when
// the current folder changes, however recently the same path was opened.
TEST(LongPath, RelativePathsLongerThanTheLimitFollowTheCurrentFolder) {
  TempTree tree;
  const int levels = PATH_MAX / 2 + 4;
  for (const char* top : {"one", "two"}) {
    fs::create_directory(tree.Root() / top);
    MakeChain(tree.Root() / top, levels, (std::string(top) + ".txt").c_str());
  }
  std::string folder = "d";
  for (int level = 1; level < levels; ++level)
    folder += "/d";
  const std::string before = fs::current_path().native();
  std::vector<fs::path> seen[2];
  for (const char* current : {"one", "two"}) {
    ASSERT_EQ(chdir((tree.Root() / current).c_str()), 0);
    seen[current[0] == 't'] = platform::ReadFolder(folder + "/").listing.files;
  }
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(seen[0], std::vector<fs::path>{"one.txt"});
  EXPECT_EQ(seen[1], std::vector<fs::path>{"two.txt"});
  RemoveChain(tree.Root() / "one", "one.txt");
  RemoveChain(tree.Root() / "two", "two.txt");
}

// A long path is opened from the folder the last one reached, kept open for a moment; a folder
// renamed and made anew since must be the one found once that moment has passed.
TEST(LongPath, AFolderMadeAnewInPlaceOfTheOldIsFoundAfterAMoment) {
  TempTree tree;
  const int levels = PATH_MAX / 2 + 4;
  MakeChain(tree.Root(), levels, "old.txt");
  std::string folder = tree.Root().native();
  for (int level = 0; level < levels; ++level)
    folder += "/d";
  ASSERT_EQ(platform::ListFolder(folder).files, std::vector<fs::path>{"old.txt"});

  fs::rename(tree.Root() / "d", tree.Root() / "old");
  MakeChain(tree.Root(), levels, "new.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(platform::ListFolder(folder).files, std::vector<fs::path>{"new.txt"});
  EXPECT_TRUE(platform::IsOrdinaryFile(folder + "/new.txt"));
  RemoveChain(tree.Root(), "new.txt");
  RemoveChain(tree.Root() / "old", "old.txt");
}

}  // namespace

}  // namespace sorvane

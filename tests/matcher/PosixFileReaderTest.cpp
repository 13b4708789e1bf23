// File kinds the Windows build cannot make: FIFOs, symbolic links, paths beyond PATH_MAX.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "MatcherFiles.h"
#include "platform/FileSystem.h"
#include "search/TextMatcher.h"

namespace sorvane {

namespace {

TEST(PosixFileReader, FifoIsRefusedWithoutBlocking) {
  TempFolder files;
  const auto fifo = files.Root() / "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(platform::FileReader(fifo).IsOpen());
  EXPECT_FALSE(TextMatcher(u"a").FileContainsText(fifo, KeepGoing));
}

// A FIFO or a device put where a listed file was is not opened, and never read: a device such
// as /dev/zero would read forever.
TEST(PosixFileReader, FifoOrDeviceInAListedFilesPlaceIsNotOpened) {
  TempFolder files;
  const auto fifo = files.Root() / "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(platform::FileReader(fifo, platform::FileOrigin::Listed).IsOpen());
  EXPECT_FALSE(TextMatcher(u"a").FileContainsText(fifo, KeepGoing, platform::FileOrigin::Listed));
  const auto device = files.Root() / "zero.txt";
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0)
    GTEST_SKIP() << "making a device takes a privilege this run does not have";
  EXPECT_FALSE(platform::FileReader(device, platform::FileOrigin::Listed).IsOpen());
  EXPECT_FALSE(platform::FileReader(device).IsOpen());
}

TEST(PosixFileReader, SymbolicLinkIsFollowed) {
  TempFolder files;
  const auto target = files.Write("target.txt", "needle");
  const auto link = files.Root() / "link.txt";
  std::filesystem::create_symlink(target, link);
  for (const auto origin : {platform::FileOrigin::Anywhere, platform::FileOrigin::Listed})
    EXPECT_TRUE(TextMatcher(u"needle").FileContainsText(link, KeepGoing, origin));
  const auto fifo = files.Root() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, files.Root() / "fifolink.txt");
  EXPECT_FALSE(
      platform::FileReader(files.Root() / "fifolink.txt", platform::FileOrigin::Listed).IsOpen());
}

// Beyond PATH_MAX a folder can only be made and removed relative to an open one, so the test
// walks down and back up through the working folder.
TEST(PosixFileReader, PathLongerThanPathMaxIsRead) {
  TempFolder files;
  const std::string name(200, 'd');
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(files.Root());
  std::filesystem::path deep = files.Root();
  int depth = 0;
  for (; deep.native().size() <= PATH_MAX + 100; ++depth) {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    deep /= name;
  }
  std::ofstream("file.txt") << "a needle here";

  const bool found =
      TextMatcher(u"needle").FileContainsText(deep / "file.txt", KeepGoing).has_value();

  unlink("file.txt");
  for (; depth > 0; --depth) {
    ASSERT_EQ(chdir(".."), 0);
    rmdir(name.c_str());
  }
  std::filesystem::current_path(previous);
  EXPECT_TRUE(found);
}

}  // namespace

}  // namespace sorvane

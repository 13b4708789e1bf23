// File kinds the Windows build cannot make: FIFOs, symbolic links, paths beyond PATH_MAX.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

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
// as /dev/zero would read forever. Refused for its kind, it has no error to report, whatever
// an earlier call left in errno.
TEST(PosixFileReader, FifoOrDeviceInAListedFilesPlaceIsNotOpened) {
  TempFolder files;
  const auto fifo = files.Root() / "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  errno = EACCES;
  const platform::FileReader refused(fifo, platform::FileOrigin::Listed);
  EXPECT_FALSE(refused.IsOpen());
  EXPECT_EQ(refused.Error(), 0u);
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

std::string ReadAll(platform::FileReader& reader, std::size_t piece) {
  std::string bytes;
  std::vector<char> buffer(piece);
  std::ptrdiff_t got;
  while ((got = reader.Read(buffer.data(), buffer.size())) > 0)
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  EXPECT_EQ(got, 0);
  return bytes;
}

// The reader knows the size a file had when opened; what changes after still counts.
TEST(PosixFileReader, FileChangedAfterOpeningIsReadAsItIsNow) {
  TempFolder files;
  const auto path = files.Write("grows.txt", "0123456789");
  platform::FileReader grown(path, platform::FileOrigin::Listed);
  std::ofstream(path, std::ios::app) << "abcdef";
  EXPECT_EQ(ReadAll(grown, 5), "0123456789abcdef");

  platform::FileReader shrunk(path);
  ASSERT_EQ(truncate(path.c_str(), 4), 0);
  EXPECT_EQ(ReadAll(shrunk, 64), "0123");
  ASSERT_TRUE(shrunk.Rewind());
  EXPECT_EQ(ReadAll(shrunk, 3), "0123");
}

struct CountingListener : platform::CacheMissListener {
  int told = 0;
  void CacheMissed() override { ++told; }
};

// Whether the file system of path can read a file from the page cache alone; asked of a file
// of its own, since asking starts the reading of what is not there.
bool CanReadFromCacheAlone(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char byte;
  iovec piece{&byte, 1};
  const bool can = preadv2(fd, &piece, 1, 0, RWF_NOWAIT) >= 0 || errno == EAGAIN;
  close(fd);
  return can;
}

// -1 when the system cannot tell whether the file's first page is in the page cache.
int StartIsResident(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  void* const mapped = mmap(nullptr, 1, PROT_READ, MAP_SHARED, fd, 0);
  unsigned char resident = 0;
  const bool known = mapped != MAP_FAILED && mincore(mapped, 1, &resident) == 0;
  if (mapped != MAP_FAILED)
    munmap(mapped, 1);
  close(fd);
  return known ? resident & 1 : -1;
}

// Told once, by the first read, and only when the start is not in the page cache; whatever
// the listener hears, every byte is read.
TEST(PosixFileReader, CacheMissIsToldByTheFirstReadOnly) {
  TempFolder files;
  const std::string text(100000, 'x');
  const auto path = files.Write("cached.txt", text);
  if (!CanReadFromCacheAlone(files.Write("probe.txt", "x")))
    GTEST_SKIP() << "this file system cannot read from the page cache alone";
  platform::FileReader cached(path, platform::FileOrigin::Listed);
  CountingListener cachedListener;
  cached.ReportCacheMiss(cachedListener);
  const int cachedResident = StartIsResident(path);
  EXPECT_EQ(ReadAll(cached, 4096), text);
  if (cachedResident == 1) {
    EXPECT_EQ(cachedListener.told, 0);
  }

  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(fdatasync(fd), 0);
  ASSERT_EQ(posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
  close(fd);
  if (StartIsResident(path) != 0)
    GTEST_SKIP() << "this file system keeps the file in memory or cannot tell";
  platform::FileReader dropped(path);
  CountingListener droppedListener;
  dropped.ReportCacheMiss(droppedListener);
  EXPECT_EQ(ReadAll(dropped, 4096), text);
  EXPECT_EQ(droppedListener.told, 1);
}

}  // namespace

}  // namespace sorvane

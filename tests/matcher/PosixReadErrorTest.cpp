// A read that fails in the middle of a file. The test binary is linked with --wrap=read, so
// every read() of the program comes here first; reads of the one file a test names fail once
// they reach a given offset, as a failing disk or a network share that went away would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "MatcherFiles.h"
#include "platform/FileSystem.h"
#include "search/TextMatcher.h"

namespace sorvane {

namespace {

struct ReadFault {
  ino_t inode = 0;  // 0: no fault
  off_t offset = 0;
  int injected = 0;
} fault;

}  // namespace

extern "C" ssize_t __real_read(int fd, void* buffer, size_t size);

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  struct stat info {};
  if (fault.inode != 0 && fstat(fd, &info) == 0 && info.st_ino == fault.inode) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= fault.offset) {
      ++fault.injected;
      errno = EIO;
      return -1;
    }
    if (at + static_cast<off_t>(size) > fault.offset)
      size = static_cast<size_t>(fault.offset - at);
  }
  return __real_read(fd, buffer, size);
}

namespace {

class ReadError : public testing::Test {
 protected:
  // A file with the text near its start, whose reads fail from failAt on.
  std::filesystem::path FailingFile(std::size_t size, off_t failAt) {
    std::string bytes(size, 'x');
    bytes.replace(10, 6, "needle");
    const auto file = files.Write("file.txt", bytes);
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    fault = {info.st_ino, failAt, 0};
    return file;
  }
  ~ReadError() override { fault = {}; }

  TempFolder files;
};

TEST_F(ReadError, ReaderReportsItAfterTheBytesBeforeIt) {
  const auto file = FailingFile(100, 40);
  platform::FileReader reader(file);
  ASSERT_TRUE(reader.IsOpen());
  char buffer[100];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 40);
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), -1);
}

// The text lies in the part that could be read, so only the failure says no.
TEST_F(ReadError, FileThatCannotBeReadToItsEndDoesNotMatch) {
  for (std::size_t chunk : {std::size_t{16}, TextMatcher::kDefaultChunkSize}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    const auto file = FailingFile(3 * chunk, static_cast<off_t>(2 * chunk));
    EXPECT_EQ(TextMatcher(u"needle", chunk).FileContainsText(file, KeepGoing), std::nullopt);
    EXPECT_GT(fault.injected, 0) << "the reader no longer reads through read()";
    fault = {};
    EXPECT_EQ(TextMatcher(u"needle", chunk).FileContainsText(file, KeepGoing),
              (FileMatch{Decoding::Utf8, false}));
  }
}

}  // namespace

}  // namespace sorvane

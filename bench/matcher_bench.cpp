// The text matcher alone, single-threaded, against a plain open + read + memmem loop.
//
//   matcher-bench tree TEXT FOLDER...   every regular file under the folders (links are not
//                                       followed), read once to warm the page cache, then
//                                       searched in turns by the loop and by the matcher;
//                                       prints the best of several rounds of each and their
//                                       ratio
//   matcher-bench file TEXT FILE        one file searched once; prints the time and the peak
//                                       memory of the process before and after
#include <fcntl.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "search/TextMatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

std::vector<std::filesystem::path> FilesUnder(char** folders, int count) {
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < count; ++i) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             folders[i], std::filesystem::directory_options::skip_permission_denied)) {
      if (entry.is_regular_file() && !entry.is_symlink())
        files.push_back(entry.path());
    }
  }
  return files;
}

// The baseline: each file read whole in 1 MiB pieces, each piece searched with memmem.
bool PlainContains(const std::filesystem::path& file, const std::string& needle,
                   std::vector<char>& buffer, std::size_t& bytes) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool found = false;
  ssize_t got;
  while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
    bytes += static_cast<std::size_t>(got);
    found = found || memmem(buffer.data(), got, needle.data(), needle.size()) != nullptr;
  }
  close(fd);
  return found;
}

template <typename Search>
double BestSeconds(Search search) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    search();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

int Tree(const std::u16string& text, char** folders, int count) {
  const auto files = FilesUnder(folders, count);
  const std::string needle = platform::EncodeUtf8(text);
  std::vector<char> buffer(std::size_t{1} << 20);
  std::size_t bytes = 0;
  long plainFound = 0;
  long matcherFound = 0;
  for (const auto& file : files)
    plainFound += PlainContains(file, needle, buffer, bytes);  // warms the page cache
  const sorvane::TextMatcher matcher(text);
  const auto keepGoing = [] { return true; };
  const double plain = BestSeconds([&] {
    std::size_t ignored = 0;
    for (const auto& file : files)
      PlainContains(file, needle, buffer, ignored);
  });
  const double fast = BestSeconds([&] {
    matcherFound = 0;
    for (const auto& file : files)
      matcherFound += matcher.FileContainsText(file, keepGoing).has_value();
  });
  std::printf("files %zu, bytes %zu, found by memmem %ld, by the matcher %ld\n", files.size(),
              bytes, plainFound, matcherFound);
  std::printf("open+read+memmem %.3f s (%.2f GB/s), matcher %.3f s (%.2f GB/s), ratio %.3f\n",
              plain, bytes / plain / 1e9, fast, bytes / fast / 1e9, fast / plain);
  return 0;
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int File(const std::u16string& text, const char* file) {
  const long before = PeakKiB();
  const sorvane::TextMatcher matcher(text);
  long chunks = 0;
  const auto start = Clock::now();
  const bool found = matcher.FileContainsText(file, [&] { return ++chunks, true; }).has_value();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long after = PeakKiB();
  std::printf("found %d, %ld chunks, %.3f s, peak memory %ld KiB before, %ld KiB after (+%ld)\n",
              found, chunks + 1, seconds, before, after, after - before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s tree TEXT FOLDER... | file TEXT FILE\n", argv[0]);
    return 2;
  }
  const std::u16string text = platform::DecodeUtf8(argv[2]);
  const std::string mode = argv[1];
  if (mode == "tree")
    return Tree(text, argv + 3, argc - 3);
  if (mode == "file")
    return File(text, argv[3]);
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 2;
}

// The lines window's reading, as the window drives it: a MatchingLinesReading taken from once
// a frame (15 ms). Prints when the first lines arrived (the first screen), when the reading
// ended, how many lines it found, and the process's peak memory before and after.
//
//   lines-bench FILE TEXT [utf8|gb2312|utf16le]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Utf8.h"
#include "search/MatchingLines.h"

namespace {

using Clock = std::chrono::steady_clock;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

sorvane::Decoding DecodingNamed(const std::string& name) {
  if (name == "gb2312")
    return sorvane::Decoding::Cp936;
  if (name == "utf16le")
    return sorvane::Decoding::Utf16le;
  return sorvane::Decoding::Utf8;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE TEXT [utf8|gb2312|utf16le]\n", argv[0]);
    return 2;
  }
  const long before = PeakKiB();
  const auto start = Clock::now();
  sorvane::MatchingLinesReading reading(argv[1], DecodingNamed(argc > 3 ? argv[3] : "utf8"),
                                        platform::DecodeUtf8(argv[2]));
  double first = -1;
  std::size_t lines = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    const sorvane::MatchingLinesReading::Progress progress = reading.Take();
    lines += progress.newLines.size();
    if (first < 0 && lines > 0)
      first = std::chrono::duration<double>(Clock::now() - start).count();
    if (progress.done) {
      const double total = std::chrono::duration<double>(Clock::now() - start).count();
      std::printf("first lines after %.3f s, all read after %.3f s: %zu lines listed, %lld more\n",
                  first, total, lines, static_cast<long long>(progress.total.moreLines));
      break;
    }
  }
  const long after = PeakKiB();
  std::printf("peak memory %ld KiB before, %ld KiB after (+%ld)\n", before, after, after - before);
  return 0;
}

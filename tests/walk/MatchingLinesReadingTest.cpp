// The lines window's reading on its own thread: every line handed over, and a stop that waits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "search/MatchingLines.h"
#include "tests/common/TempFolder.h"

namespace sorvane {

namespace {

MatchingLinesReading::Progress TakeUntilDone(MatchingLinesReading& reading,
                                             std::vector<MatchingLine>& lines) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    MatchingLinesReading::Progress progress = reading.Take();
    lines.insert(lines.end(), progress.newLines.begin(), progress.newLines.end());
    if (progress.done || std::chrono::steady_clock::now() > deadline)
      return progress;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(MatchingLinesReading, HandsOverEveryLineFromItsThread) {
  TempFolder files;
  std::string bytes;
  for (int i = 0; i < 3000; ++i)
    bytes += std::string(100, 'x') + " needle\n";
  const auto file = files.Write("file.txt", bytes);
  MatchingLinesReading reading(file, Decoding::Utf8, u"needle");
  std::vector<MatchingLine> lines;
  const MatchingLinesReading::Progress last = TakeUntilDone(reading, lines);
  ASSERT_TRUE(last.done);
  EXPECT_EQ(last.total.end, LinesEnd::Read);
  ASSERT_EQ(lines.size(), 3000u);
  EXPECT_EQ(lines[2999].lineNumber, 3000);
}

TEST(MatchingLinesReading, DestroyedWhileReadingStopsAndWaits) {
  TempFolder files;
  const auto file = files.Write("big.txt", std::string(std::size_t{32} << 20, 'a'));
  for (int i = 0; i < 5; ++i) {
    MatchingLinesReading reading(file, Decoding::Utf8, u"a");
  }
}

}  // namespace

}  // namespace sorvane

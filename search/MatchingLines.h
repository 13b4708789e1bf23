#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "search/Decoding.h"

namespace sorvane {

// One line of a file that holds the text searched for.
struct MatchingLine {
  std::int64_t lineNumber = 0;  // counted from 1; lines end at a line feed of the decoding
  // The line, or about kShownLineLength code units of it around its first occurrence of the
  // text with "…" where it is cut; a CR before the line feed dropped, other control characters
  // shown as blanks.
  std::u16string text;
  std::vector<std::size_t> matchStarts;  // where the text occurs in text, in code units
};

inline constexpr std::size_t kShownLineLength = 400;
inline constexpr std::size_t kMaxShownLines = 10000;

// How reading the lines ended.
enum class LinesEnd { Read, Unreadable, Stopped };

// Collects the matching lines of decoded text fed piece by piece, in memory bounded whatever
// the lengths of the lines or of the text: the first maxKept are kept, later ones only counted.
// The text must not be empty nor hold a line feed.
class MatchingLinesCollector {
 public:
  explicit MatchingLinesCollector(std::u16string text, std::size_t maxKept = kMaxShownLines);

  void Feed(std::u16string_view units);
  // Ends the last line; no more units follow.
  void Finish();

  // The lines kept since the last call, handed over.
  std::vector<MatchingLine> TakeLines();
  std::int64_t MoreLines() const { return moreLines_; }  // matching lines past those kept

 private:
  void FeedLinePiece(std::u16string_view piece);
  void EndLine();
  bool Keeping() const { return keptCount_ < maxKept_; }
  MatchingLine ShownLine() const;

  std::u16string text_;
  std::size_t maxKept_;
  std::int64_t lineNumber_ = 1;
  std::u16string line_;  // the current line as far as it is kept
  bool lineHeadDropped_ = false;
  bool lineTailDropped_ = false;
  std::size_t matchAt_ = std::u16string::npos;  // the first occurrence in line_
  bool lineMatches_ = false;
  std::vector<MatchingLine> lines_;
  std::size_t keptCount_ = 0;
  std::int64_t moreLines_ = 0;
};

// Reads a file from its start in decoding (DecodedStream) and collects its matching lines, the
// first maxKept of them. onLines is called with each batch of new lines as the reading goes,
// keepGoing between pieces; the counts are final once it returns. A file that cannot be opened
// or read is Unreadable, whatever was found before; an empty text or one holding a line feed
// is on no line.
struct MatchingLinesTotal {
  LinesEnd end = LinesEnd::Read;
  std::int64_t moreLines = 0;
};
MatchingLinesTotal ReadMatchingLines(const std::filesystem::path& file, Decoding decoding,
                                     std::u16string_view text,
                                     const std::function<void(std::vector<MatchingLine>)>& onLines,
                                     const std::function<bool()>& keepGoing,
                                     std::size_t maxKept = kMaxShownLines);

// ReadMatchingLines on a thread of its own, for a window: Take hands over what was found since
// it was last called. Destroying the object stops the reading within a piece and waits for it.
class MatchingLinesReading {
 public:
  MatchingLinesReading(std::filesystem::path file, Decoding decoding, std::u16string text);
  ~MatchingLinesReading();
  MatchingLinesReading(const MatchingLinesReading&) = delete;
  MatchingLinesReading& operator=(const MatchingLinesReading&) = delete;

  struct Progress {
    std::vector<MatchingLine> newLines;
    bool done = false;  // the reading has ended; total holds how
    MatchingLinesTotal total;
  };
  Progress Take();

 private:
  std::mutex mutex_;
  std::vector<MatchingLine> pending_;  // guarded by mutex_
  bool done_ = false;                  // guarded by mutex_
  MatchingLinesTotal total_;           // guarded by mutex_
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace sorvane

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "search/Decoding.h"

namespace sorvane {

// Where a listed file holds the text searched for, looked up again when a result is shown.
struct MatchLine {
  std::int64_t lineNumber = 0;  // counted from 1; lines end at a line feed of the decoding
  // About kMatchExcerptLength code units of the line around the first occurrence, "…" where
  // the line is cut, line breaks and other control characters as blanks.
  std::u16string excerpt;
};

inline constexpr std::size_t kMatchExcerptLength = 120;

// The first line of file, read in decoding, that holds text, or none when the file cannot be
// read, no longer holds the text (it changed or went after the search), the text is empty or
// holds a line feed. Reads the file in pieces, so a file of any size costs bounded memory.
std::optional<MatchLine> FindMatchLine(const std::filesystem::path& file, Decoding decoding,
                                       std::u16string_view text);

// The same search on text decoded already, fed piece by piece; for FindMatchLine and tests.
class MatchLineSearch {
 public:
  explicit MatchLineSearch(std::u16string_view text);

  // Takes the next decoded units; true once the excerpt is complete and no more are needed.
  bool Feed(std::u16string_view units);
  // The line found once the text ends, or none.
  std::optional<MatchLine> Finish();

 private:
  bool FeedLinePiece(std::u16string_view piece);
  bool EndLine();
  bool ExcerptComplete() const;
  void DropLineHead();

  std::u16string_view text_;
  std::int64_t lineNumber_ = 1;
  std::u16string line_;  // the current line, or its last part
  bool lineHeadDropped_ = false;
  std::optional<std::size_t> matchAt_;  // in line_
  bool done_ = false;
};

}  // namespace sorvane

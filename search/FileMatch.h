#pragma once

#include "search/Decoding.h"

namespace sorvane {

// What the matcher answers for a file that holds the text searched for: the decoding it is
// reported in and whether that is a doubtful UTF-16LE match (see DoubtfulMatch.h).
struct FileMatch {
  Decoding decoding = Decoding::Utf16le;
  bool doubtful = false;
  friend bool operator==(const FileMatch&, const FileMatch&) = default;
};

}  // namespace sorvane

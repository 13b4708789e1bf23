#pragma once

#include <filesystem>
#include <string>

#include "search/Decoding.h"

namespace sorvane {

// One matching file: its native path, used to open it, the text shown for it, the decoding
// it is reported in and whether that is a doubtful UTF-16LE match (both set once the file has
// matched; see DoubtfulMatch.h).
struct SearchResult {
  std::filesystem::path nativePath;
  std::u16string displayPath;
  Decoding decoding = Decoding::Utf16le;
  bool doubtful = false;
};

}  // namespace sorvane

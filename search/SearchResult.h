#pragma once

#include <filesystem>
#include <string>

#include "search/Decoding.h"

namespace sorvane {

// One matching file: its native path, used to open it, the text shown for it, the decoding
// it is reported in and whether that is a doubtful UTF-16LE match (both set once the file has
// matched; see DoubtfulMatch.h). The path is kept as text, as the walk builds it: every file
// the walk meets is one of these, and a std::filesystem::path would take it apart each time.
struct SearchResult {
  std::filesystem::path::string_type nativePath;
  std::u16string displayPath;
  Decoding decoding = Decoding::Utf16le;
  bool doubtful = false;
};

}  // namespace sorvane

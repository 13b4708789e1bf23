#pragma once

#include <filesystem>
#include <string>

#include "search/Decoding.h"

namespace sorvane {

// One matching file: its native path, used to open it, the text shown for it, and the first
// decoding whose text held the text searched for (set once the file has matched).
struct SearchResult {
  std::filesystem::path nativePath;
  std::u16string displayPath;
  Decoding decoding = Decoding::Utf16le;
};

}  // namespace sorvane

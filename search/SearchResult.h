#pragma once

#include <filesystem>
#include <string>

// One matching file: its native path, used to open it, and the text shown for it.
struct SearchResult {
  std::filesystem::path nativePath;
  std::u16string displayPath;
};

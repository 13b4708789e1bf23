#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/common/TempFolder.h"

namespace sorvane {

// A temporary folder whose files the settings code is given by their text paths.
class SettingsFolder : public TempFolder {
 public:
  std::filesystem::path PathOf(std::string_view name) const { return Root() / name; }
  // The program's text form of a file's path in this folder.
  std::u16string File(std::string_view name) const { return PathOf(name).u16string(); }
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of everything in folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sorvane

#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/PathText.h"
#include "platform/ProgramInfo.h"

// A fresh folder tree under the system's temporary folder, removed when the test ends.
class TempTree {
 public:
  TempTree() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("sorvane-walk-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path Folder(std::string_view relative) {
    std::filesystem::path folder = root_ / relative;
    std::filesystem::create_directories(folder);
    return folder;
  }

  // Writes a file, making its folders; the bytes default to a text without the needle.
  std::filesystem::path File(std::string_view relative, std::string_view bytes = "hay") {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return file;
  }

  // The text the user would type for a folder of the tree, ending in a separator.
  std::u16string FolderText(std::string_view relative = "") const {
    std::u16string text = platform::DisplayText((root_ / relative).lexically_normal());
    if (text.back() != platform::kPathSeparator)
      text += platform::kPathSeparator;
    return text;
  }

  // The text shown for a file of the tree.
  std::u16string FileText(std::string_view relative) const {
    return platform::DisplayText((root_ / relative).lexically_normal());
  }

 private:
  std::filesystem::path root_;
};

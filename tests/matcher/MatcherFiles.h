#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder for a test's files, removed afterwards.
class MatcherFiles {
 public:
  MatcherFiles() {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("sorvane-matcher-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~MatcherFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  MatcherFiles(const MatcherFiles&) = delete;
  MatcherFiles& operator=(const MatcherFiles&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path Write(std::string_view name, std::string_view bytes) {
    const std::filesystem::path file = root_ / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return file;
  }

 private:
  std::filesystem::path root_;
};

// Never stops a search.
inline bool KeepGoing() {
  return true;
}

// Bytes as "ff fe 41", for messages about a file's content.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty())
      out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

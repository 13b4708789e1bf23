#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder for one test, removed with everything in
// it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory reports a folder that was already there, so two tests never share one.
    do {
      root_ = base / ("sorvane-test-" + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(root_));
  }
  ~TempFolder() {
    RestoreOwnerAccess(root_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // Writes a file at a path relative to the root, making its folders.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, bytes);
    return file;
  }

  std::filesystem::path Folder(std::string_view relative) const {
    std::filesystem::path folder = root_ / relative;
    std::filesystem::create_directories(folder);
    return folder;
  }

 private:
  // A test may leave a folder it made unreadable or read-only, which remove_all cannot list or
  // empty. Links are left alone so nothing outside the tree is touched.
  static void RestoreOwnerAccess(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (entry->symlink_status(ignored).type() == std::filesystem::file_type::directory)
        RestoreOwnerAccess(entry->path());
    }
  }

  std::filesystem::path root_;
};

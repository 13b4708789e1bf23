#pragma once

#include <filesystem>

// The system's file manager, for "open the containing folder". Plain C++, so that either window
// can show it its own way; tests record the calls instead.
class FileManager {
 public:
  virtual ~FileManager() = default;

  // Opens the folder holding file with file selected where the system can, or the folder
  // alone. Returns at once; a failure is not reported.
  virtual void ShowInFolder(const std::filesystem::path& file) = 0;
};

#pragma once

#include <filesystem>
#include <vector>

#include "ui/shared/EditorLauncher.h"
#include "ui/shared/FileManager.h"

// The doubles of the editor launch and of the file manager, shared by both windows' tests, so
// that no test starts a real program by accident.

// Records each editor launch instead of starting a process; every launch succeeds.
class RecordingLauncher final : public sorvane::EditorLauncher {
 public:
  struct Launch {
    std::filesystem::path editor;
    std::filesystem::path file;  // the last argument: the file, for an editor not told a line
    std::vector<std::filesystem::path> arguments;
  };

  using sorvane::EditorLauncher::Launch;
  bool Launch(const std::filesystem::path& editor,
              const std::vector<std::filesystem::path>& arguments) override {
    launches.push_back(
        {editor, arguments.empty() ? std::filesystem::path() : arguments.back(), arguments});
    return true;
  }

  std::vector<struct Launch> launches;
};

// Records each file the file manager is asked to show instead of starting one.
class RecordingFileManager final : public FileManager {
 public:
  void ShowInFolder(const std::filesystem::path& file) override { shown.push_back(file); }

  std::vector<std::filesystem::path> shown;
};

#pragma once

#include "ui/shared/FileManager.h"

// Explorer on the file's folder with the file selected, through the shell's own call, so no
// command line is built from the path; the folder alone where the file cannot be selected.
class ExplorerFileManager final : public FileManager {
 public:
  void ShowInFolder(const std::filesystem::path& file) override;
};

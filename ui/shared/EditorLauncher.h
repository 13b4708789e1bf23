#pragma once

#include <filesystem>

// Starts the editor on an opened result. Each window passes its process launcher; tests can
// record the calls instead.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;

  // Starts editor as a separate process with file as its one argument and returns at once,
  // without waiting for it. No shell reads either path, so blanks, quotes, "$" or ";" in a
  // name reach the editor unchanged. Returns false when the process could not be started.
  virtual bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) = 0;
};

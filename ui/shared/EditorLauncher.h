#pragma once

#include <filesystem>

namespace sorvane {

// Starts the editor on an opened result. The windows use ProcessEditorLauncher; tests can
// record the calls instead.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;

  // Starts editor as a separate process with file as its one argument and returns at once,
  // without waiting for it. No shell reads either path, so blanks, quotes, "$" or ";" in a
  // name reach the editor unchanged. Returns false when the process could not be started.
  virtual bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) = 0;
};

// Starts the editor through the system's process start (platform::StartDetached), both paths
// in native form, so a name that is not valid in the system's encoding still reaches the
// editor unchanged.
class ProcessEditorLauncher final : public EditorLauncher {
 public:
  bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) override;
};

}  // namespace sorvane

#pragma once

#include <filesystem>
#include <vector>

namespace sorvane {

// Starts the editor on an opened result. The windows use ProcessEditorLauncher; tests can
// record the calls instead.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;

  // Starts editor as a separate process with arguments as its arguments, in that order, and
  // returns at once, without waiting for it. No shell reads them, so blanks, quotes, "$" or ";"
  // in a name reach the editor unchanged. Returns false when the process could not be started.
  virtual bool Launch(const std::filesystem::path& editor,
                      const std::vector<std::filesystem::path>& arguments) = 0;

  // The editor with file as its one argument.
  bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) {
    return Launch(editor, std::vector<std::filesystem::path>{file});
  }
};

// Starts the editor through the system's process start (platform::StartDetached), every path
// in native form, so a name that is not valid in the system's encoding still reaches the
// editor unchanged.
class ProcessEditorLauncher final : public EditorLauncher {
 public:
  using EditorLauncher::Launch;
  bool Launch(const std::filesystem::path& editor,
              const std::vector<std::filesystem::path>& arguments) override;
};

}  // namespace sorvane

#pragma once

#include "ui/shared/EditorLauncher.h"

// Starts the editor through CreateProcessW with a command line that gives it the file as
// exactly one argument.
class EditorProcess final : public EditorLauncher {
 public:
  bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) override;
};

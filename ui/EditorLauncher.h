#pragma once

#include <filesystem>

#include "ui/shared/EditorLauncher.h"

// Starts the editor from its program path and an argument vector, both in native form, so a
// name that is not valid in the system's encoding still reaches the editor byte for byte.
class ProcessEditorLauncher final : public EditorLauncher {
 public:
  bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) override;
};

#include "ui/EditorLauncher.h"

#include "platform/StartDetached.h"

bool ProcessEditorLauncher::Launch(const std::filesystem::path& editor,
                                   const std::filesystem::path& file) {
  return platform::StartDetached(editor, file);
}

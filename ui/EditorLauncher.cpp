#include "ui/EditorLauncher.h"

#include "ui/StartDetached.h"

bool ProcessEditorLauncher::Launch(const std::filesystem::path& editor,
                                   const std::filesystem::path& file) {
  return StartDetached(editor.native(), file.native());
}

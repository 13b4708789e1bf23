#include "ui/shared/EditorLauncher.h"

#include "platform/StartDetached.h"

namespace sorvane {

bool ProcessEditorLauncher::Launch(const std::filesystem::path& editor,
                                   const std::filesystem::path& file) {
  return platform::StartDetached(editor, file);
}

}  // namespace sorvane

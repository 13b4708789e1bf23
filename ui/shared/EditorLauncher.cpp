#include "ui/shared/EditorLauncher.h"

#include "platform/StartDetached.h"

namespace sorvane {

bool ProcessEditorLauncher::Launch(const std::filesystem::path& editor,
                                   const std::vector<std::filesystem::path>& arguments) {
  return platform::StartDetached(editor, arguments);
}

}  // namespace sorvane

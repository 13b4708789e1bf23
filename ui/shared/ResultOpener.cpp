#include "ui/shared/ResultOpener.h"

#include "platform/Blanks.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace sorvane {

void OpenResult(const std::u16string& editorText, const SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                EditorLauncher& launcher) {
  const std::u16string editor(platform::TrimBlanks(editorText));
  const std::filesystem::path editorPath = platform::NativePath(editor);
  if (editor.empty() || !platform::IsOrdinaryFile(editorPath)) {
    flashEditor();
    return;
  }
  saveHistory();
  if (selected != nullptr) {
    launcher.Launch(editorPath, selected->nativePath);
  }
}

}  // namespace sorvane

#include "ui/ResultOpener.h"

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "ui/Blanks.h"

void OpenResult(const QString& editorText, const sorvane::SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                EditorLauncher& launcher) {
  const QString editor = TrimBlanks(editorText);
  const std::filesystem::path editorPath = platform::NativePath(editor.toStdU16String());
  if (editor.isEmpty() || !platform::IsOrdinaryFile(editorPath)) {
    flashEditor();
    return;
  }
  saveHistory();
  if (selected != nullptr) {
    launcher.Launch(editorPath, selected->nativePath);
  }
}

#include "ui/ResultOpener.h"

#include "ui/shared/ResultOpener.h"

void OpenResult(const QString& editorText, const SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                EditorLauncher& launcher) {
  ::OpenResult(editorText.toStdU16String(), selected, flashEditor, saveHistory, launcher);
}

#include "ui/qt/ResultOpener.h"

#include "ui/shared/ResultOpener.h"

void OpenResult(const QString& editorText, const sorvane::SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                sorvane::EditorLauncher& launcher, std::u16string_view findText) {
  sorvane::OpenResult(editorText.toStdU16String(), selected, flashEditor, saveHistory, launcher,
                      findText);
}

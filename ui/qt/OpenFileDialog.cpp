#include "ui/qt/OpenFileDialog.h"

#include <QDir>

#include "ui/shared/Pickers.h"

// Programs here carry no extension at all, and "*.*" would hide names without a dot, so both
// filters offer every file.
QString EditorFilters() {
  return QStringLiteral("程序 (*);;所有文件 (*)");
}

QString ShowOpenFileDialog(QWidget* owner, const QString& filters, const QString& title,
                           FileDialog& dialog) {
  return QDir::toNativeSeparators(dialog.ChooseFile(owner, title, filters));
}

void BrowseEditorCmdClick(QWidget* owner, const std::function<void(const QString&)>& setEditorText,
                          const std::function<void()>& saveHistory, FileDialog& dialog) {
  const auto choose = [&] {
    return ShowOpenFileDialog(owner, EditorFilters(), kEditorDialogTitle.toString(), dialog)
        .toStdU16String();
  };
  sorvane::BrowseEditorCmdClick(
      choose, [&](const std::u16string& path) { setEditorText(QString::fromStdU16String(path)); },
      saveHistory);
}

#include "ui/qt/OpenFileDialog.h"

#include <QDir>
#include <QOperatingSystemVersion>

#include "ui/qt/Blanks.h"
#include "ui/shared/Pickers.h"

QString EditorFilters() {
  // "*.*" means every file only on Windows; elsewhere it would hide names without a dot, and
  // programs there carry no extension at all.
  if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows) {
    return QStringLiteral("程序 (*.exe);;所有文件 (*.*)");
  }
  return QStringLiteral("程序 (*);;所有文件 (*)");
}

QString ShowOpenFileDialog(QWidget* owner, const QString& filters, const QString& title,
                           FileDialog& dialog) {
  return QDir::toNativeSeparators(TrimBlanks(dialog.ChooseFile(owner, title, filters)));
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

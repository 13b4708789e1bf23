#include "ui/qt/BrowseDirectorysOnly.h"

#include <QDir>

#include "platform/ProgramInfo.h"
#include "ui/shared/Pickers.h"

// Qt's folder dialog shows the selected folder's path itself, so no status-line callback is
// needed to keep the user informed while the selection moves.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialDir,
                        FolderDialog& dialog) {
  return QDir::toNativeSeparators(dialog.ChooseFolder(owner, title, initialDir));
}

QString BrosweCmdClick(QWidget* owner, const QString& boxText, const QString& programFolder,
                       FolderDialog& dialog) {
  const auto choose = [&](const std::u16string& initial) {
    return BrowseForFolder(owner, kFolderBrowserTitle.toString(),
                           QString::fromStdU16String(initial), dialog)
        .toStdU16String();
  };
  return QString::fromStdU16String(
      sorvane::BrosweCmdClick(boxText.toStdU16String(), programFolder.toStdU16String(), choose));
}

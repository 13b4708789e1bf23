#include "ui/BrowseDirectorysOnly.h"

#include <QDir>

#include "ui/Blanks.h"

// Qt's folder dialog shows the selected folder's path itself, so no status-line callback is
// needed to keep the user informed while the selection moves.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialDir,
                        FolderDialog& dialog) {
  return QDir::toNativeSeparators(dialog.ChooseFolder(owner, title, initialDir));
}

QString BrosweCmdClick(QWidget* owner, const QString& boxText, const QString& programFolder,
                       FolderDialog& dialog) {
  const QString initial = TrimBlanks(boxText).isEmpty() ? programFolder : boxText;
  const QString chosen = BrowseForFolder(owner, kFolderBrowserTitle.toString(), initial, dialog);
  return TrimBlanks(chosen).isEmpty() ? initial : chosen;
}

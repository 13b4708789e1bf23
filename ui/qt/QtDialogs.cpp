#include <QFileDialog>

#include "ui/qt/Dialogs.h"

QString QtFolderDialog::ChooseFolder(QWidget* owner, const QString& title,
                                     const QString& initialDir) {
  return QFileDialog::getExistingDirectory(owner, title, initialDir, QFileDialog::ShowDirsOnly);
}

QString QtFileDialog::ChooseFile(QWidget* owner, const QString& title, const QString& filters) {
  return QFileDialog::getOpenFileName(owner, title, QString(), filters);
}

QString QtFileDialog::ChooseSaveFile(QWidget* owner, const QString& title,
                                     const QString& suggestedName, const QString& filters) {
  return QFileDialog::getSaveFileName(owner, title, suggestedName, filters);
}

#pragma once

#include <QString>

class QWidget;

// The folder chooser behind the folder box's "..." button. The window uses QtFolderDialog;
// tests answer with a fake, so they never block on a modal dialog.
class FolderDialog {
 public:
  virtual ~FolderDialog() = default;

  // Shows a modal chooser of file-system folders over owner, opening on initialDir. Returns
  // the chosen folder's path, or an empty string when the user cancels.
  virtual QString ChooseFolder(QWidget* owner, const QString& title, const QString& initialDir) = 0;
};

// The open-file chooser behind the editor box's "..." button.
class FileDialog {
 public:
  virtual ~FileDialog() = default;

  // Shows a modal open-file chooser over owner offering the filters (Qt's "name (patterns)"
  // entries joined by ";;", the first one selected). Returns the chosen file's full path,
  // or an empty string when the user cancels.
  virtual QString ChooseFile(QWidget* owner, const QString& title, const QString& filters) = 0;

  // Shows a modal save-file chooser over owner, starting on suggestedName; it asks before a
  // file is replaced. Returns the chosen path, or an empty string when the user cancels.
  virtual QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& suggestedName,
                                 const QString& filters) = 0;
};

// QFileDialog's folder chooser, limited to folders that have a file-system path.
class QtFolderDialog final : public FolderDialog {
 public:
  QString ChooseFolder(QWidget* owner, const QString& title, const QString& initialDir) override;
};

// QFileDialog's open-file chooser.
class QtFileDialog final : public FileDialog {
 public:
  QString ChooseFile(QWidget* owner, const QString& title, const QString& filters) override;
  QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& suggestedName,
                         const QString& filters) override;
};

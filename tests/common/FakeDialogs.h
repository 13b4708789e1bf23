#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include <QString>

#include "tests/common/RecordingServices.h"
#include "ui/qt/Dialogs.h"

// The doubles of the Qt window's modal dialogs, shared by the window and opener tests, so that
// nothing ever blocks on a dialog; the launcher's and file manager's come with them.

// Answers every folder request with answer (empty: a cancel) and remembers what it was asked.
class FakeFolderDialog final : public FolderDialog {
 public:
  FakeFolderDialog() = default;
  explicit FakeFolderDialog(QString preset) : answer(std::move(preset)) {}

  QString ChooseFolder(QWidget*, const QString& title, const QString& initialDir) override {
    ++calls;
    seenTitle = title;
    seenInitialDir = initialDir;
    return answer;
  }

  QString answer;
  int calls = 0;
  QString seenTitle;
  QString seenInitialDir;
};

// Answers every file request with answer (empty: a cancel) and remembers what it was asked.
class FakeFileDialog final : public FileDialog {
 public:
  FakeFileDialog() = default;
  explicit FakeFileDialog(QString preset) : answer(std::move(preset)) {}

  QString ChooseFile(QWidget*, const QString& title, const QString& filters) override {
    ++calls;
    seenTitle = title;
    seenFilters = filters;
    return answer;
  }
  QString ChooseSaveFile(QWidget*, const QString& title, const QString&,
                         const QString& filters) override {
    ++saveCalls;
    seenTitle = title;
    seenFilters = filters;
    return saveAnswer;
  }

  QString answer;
  QString saveAnswer;  // what a save request is answered
  int saveCalls = 0;
  int calls = 0;
  QString seenTitle;
  QString seenFilters;
};

#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include <QString>

#include "ui/Dialogs.h"
#include "ui/FileManager.h"
#include "ui/shared/EditorLauncher.h"

// The doubles of the window's modal dialogs, of the editor launch and of the file manager, shared
// by the window and opener tests, so that nothing ever blocks on a dialog or starts a real program
// by accident.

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

  QString answer;
  int calls = 0;
  QString seenTitle;
  QString seenFilters;
};

// Records each editor launch instead of starting a process; every launch succeeds.
class RecordingLauncher final : public sorvane::EditorLauncher {
 public:
  struct Launch {
    std::filesystem::path editor;
    std::filesystem::path file;
  };

  bool Launch(const std::filesystem::path& editor, const std::filesystem::path& file) override {
    launches.push_back({editor, file});
    return true;
  }

  std::vector<struct Launch> launches;
};

// Records each file the file manager is asked to show instead of starting one.
class RecordingFileManager final : public FileManager {
 public:
  void ShowInFolder(const std::filesystem::path& file) override { shown.push_back(file); }

  std::vector<std::filesystem::path> shown;
};

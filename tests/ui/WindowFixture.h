#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/common/FakeDialogs.h"
#include "ui/qt/frmMain.h"

namespace sorvane {

// A shown main window loaded from a fresh temporary program folder, with doubles for every
// dialog, the message box, the file manager and the end of the program. The attention flash is
// shortened.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes, loads and shows the window, started with the command-line argument given.
  void openWindow(const std::optional<std::filesystem::path>& startArgument = std::nullopt);

  // A control of the window by its name; fails the test when there is none.
  template <typename Control>
  Control* control(const char* name) {
    auto* found = window->findChild<Control*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QComboBox* box(const char* name) { return control<QComboBox>(name); }
  QTableView* resultList() { return control<QTableView>("resultLst"); }
  // The texts of the result list's rows, in order.
  QStringList shownResults();

  // A file below the temporary folder "tree", with its folders; returns its path.
  std::filesystem::path writeFile(const std::string& relativePath, const std::string& bytes);
  std::filesystem::path tree() const;
  std::u16string programFolder() const;

  // Fills the three search inputs and presses the search button; returns when the run ended.
  void search(const QString& folder, const QString& filter, const QString& text);

  QTemporaryDir temp;
  FakeFolderDialog folderDialog;
  FakeFileDialog fileDialog;
  RecordingLauncher launcher;
  RecordingFileManager fileManager;
  std::vector<QString> messages;
  std::function<void()> onMessage;  // runs while a message is shown
  int quitCalls = 0;
  std::unique_ptr<frmMain> window;
};

}  // namespace sorvane

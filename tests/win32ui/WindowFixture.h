#pragma once

// A real main window created in the test process on the Windows API and driven by messages,
// with doubles for both dialogs, the editor launch, the message box and the end of the program.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/RecordingServices.h"
#include "tests/windows/TempFolder.h"
#include "ui/shared/EditorLauncher.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/frmMain.h"

class FakeFolderBrowser final : public FolderBrowser {
 public:
  std::u16string BrowseForFolder(HWND owner, const std::u16string& title,
                                 const std::u16string& initialDir) override {
    calls.push_back({owner, title, initialDir});
    return answer;
  }
  struct Call {
    HWND owner;
    std::u16string title;
    std::u16string initialDir;
  };
  std::vector<Call> calls;
  std::u16string answer;  // empty: a cancel
};

class FakeFileChooser final : public FileChooser {
 public:
  std::u16string ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                    const std::u16string& title) override {
    calls.push_back({owner, filter, title});
    return answer;
  }
  std::u16string ShowSaveFileDialog(HWND owner, const std::u16string& filter,
                                    const std::u16string& title, const std::u16string&) override {
    saveCalls.push_back({owner, filter, title});
    return saveAnswer;
  }
  struct Call {
    HWND owner;
    std::u16string filter;
    std::u16string title;
  };
  std::vector<Call> calls;
  std::u16string answer;  // empty: a cancel
  std::vector<Call> saveCalls;
  std::u16string saveAnswer;  // what a save request is answered; empty: a cancel
};

// The texts a test reads and writes, as the wide strings the controls hold.
std::u16string U16(const std::wstring& text);
std::wstring W(const std::u16string& text);

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A shown window with these services, loaded from the program folder and started with
  // startArgument.
  void makeWindow(WindowServices services);

  HWND control(ControlId id) const { return window->control(id); }
  std::u16string text(ControlId id) const;
  void setText(ControlId id, const std::u16string& text);
  // BM_CLICK, as a user's click on the button; returns when its handler has.
  void click(ControlId id);
  std::vector<std::u16string> results() const;
  // Handles the messages waiting in the thread's queue.
  static void handlePendingMessages();

  // Fills the three search inputs and presses the search button; returns when the run ended.
  void search(const std::u16string& folder, const std::u16string& filter,
              const std::u16string& pattern);

  // A file below the test's folder "tree", with its folders; returns its path.
  std::filesystem::path writeFile(const std::wstring& relativePath, const std::string& bytes);
  std::filesystem::path tree() const { return temp.path() / L"tree"; }
  // A folder "slow" below "tree" for a run that a test interrupts: its own file takes a while
  // to read (a large sparse file of zeros), so the run is still on it when the interruption
  // lands; the files of its subfolder, which hold "needle", would come after. Ticks the
  // subfolders box; returns the folder's path.
  std::u16string writeSlowFolder(int laterFiles);
  // Calls act once, in the first pump after the run has counted a file: with worker threads,
  // pumps come earlier too, while the folder is still being listed.
  void onceAFileIsCounted(std::function<void()> act);
  std::filesystem::path programFolder() const { return temp.path() / L"program"; }
  std::u16string treeText() const { return U16(tree().native()); }

  sorvane::test::TempFolder temp;
  FakeFolderBrowser folderBrowser;
  FakeFileChooser fileChooser;
  RecordingLauncher launcher;
  RecordingFileManager fileManager;
  std::vector<std::u16string> messages;
  std::function<void()> onMessage;  // runs while a message is shown
  int quitCalls = 0;
  std::optional<std::filesystem::path> startArgument;  // the program's command-line argument
  std::unique_ptr<frmMain> window;

 private:
  // What onceAFileIsCounted's timer acts on; a timer procedure has no pointer of its own.
  struct FirstFile {
    const frmMain* window = nullptr;
    std::function<void()> act;
    UINT_PTR timer = 0;
  };
  static FirstFile firstFile;
};

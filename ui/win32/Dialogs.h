#pragma once

// The two modal dialogs behind the "..." buttons. The window uses the system's; tests answer
// with fakes, so they never block on a modal dialog.

#include <windows.h>

#include <string>

class FolderBrowser {
 public:
  virtual ~FolderBrowser() = default;
  // Returns the chosen file-system folder, or "" when the user cancels.
  virtual std::u16string BrowseForFolder(HWND owner, const std::u16string& title,
                                         const std::u16string& initialDir) = 0;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Returns the chosen file's full path, or "" when the user cancels.
  virtual std::u16string ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                            const std::u16string& title) = 0;
  // Returns the path to save to, or "" when the user cancels; the dialog asks before a file
  // is replaced.
  virtual std::u16string ShowSaveFileDialog(HWND owner, const std::u16string& filter,
                                            const std::u16string& title,
                                            const std::u16string& suggestedName) = 0;
};

// SHBrowseForFolderW.
class SystemFolderBrowser final : public FolderBrowser {
 public:
  std::u16string BrowseForFolder(HWND owner, const std::u16string& title,
                                 const std::u16string& initialDir) override;
};

// GetOpenFileNameW and GetSaveFileNameW.
class SystemFileChooser final : public FileChooser {
 public:
  std::u16string ShowOpenFileDialog(HWND owner, const std::u16string& filter,
                                    const std::u16string& title) override;
  std::u16string ShowSaveFileDialog(HWND owner, const std::u16string& filter,
                                    const std::u16string& title,
                                    const std::u16string& suggestedName) override;
};

#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the two "..." buttons do with their dialogs, for every window. Each window shows the
// dialogs its own way and hands them in as functions.

namespace sorvane {

inline constexpr std::u16string_view kFolderBrowserTitleText = u"选择一个目录：";
inline constexpr std::u16string_view kEditorDialogTitleText = u"选择编辑器";

// Shows a folder chooser opening on its argument; returns the chosen folder or "" on a cancel.
using FolderChooser = std::function<std::u16string(const std::u16string& initialDir)>;
// Shows the editor's open-file chooser; returns the chosen file or "" on a cancel.
using EditorChooser = std::function<std::u16string()>;

// The click of the folder box's "..." button: returns the folder box's new text. The dialog
// opens on boxText, or on programFolder (as the system reports it, no final separator) when
// boxText is blank; a cancel or a blank choice gives back that initial folder. The history
// lists are untouched.
std::u16string BrosweCmdClick(const std::u16string& boxText, const std::u16string& programFolder,
                              const FolderChooser& chooseFolder);

// The click of the editor box's "..." button: when a file is chosen, setEditorText receives
// its path without surrounding blanks and then saveHistory runs, so the settings file is
// written even before any search. A cancel leaves the box and the histories untouched.
void BrowseEditorCmdClick(const EditorChooser& chooseEditor,
                          const std::function<void(const std::u16string&)>& setEditorText,
                          const std::function<void()>& saveHistory);

}  // namespace sorvane

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// A program and its arguments, started as they are: no shell reads them.
struct EditorCommand {
  std::filesystem::path program;
  std::vector<std::filesystem::path> arguments;
  friend bool operator==(const EditorCommand&, const EditorCommand&) = default;
};

// The arguments that open file at line (counted from 1) in the editor whose executable is
// named editorName (any folder, any letter case, ".exe" or not): the editor's own form for the
// editors it knows (gedit, gnome-text-editor, kate, kwrite, mousepad, pluma, xed, geany, vim,
// gvim, nvim, emacs, VS Code, Sublime Text, Notepad++, Notepad2/3/4, EmEditor, EditPlus,
// UltraEdit), file alone for any other editor or when line is 0 (not known).
std::vector<std::filesystem::path> EditorArguments(const std::filesystem::path& editorName,
                                                   const std::filesystem::path& file,
                                                   std::int64_t line);

// True when an editor text is an argument template: it holds "%path%".
bool IsEditorTemplate(std::u16string_view editorText);

// An argument template split into its arguments, without a shell: blanks separate arguments,
// double quotation marks enclose blanks and are dropped; "%path%" in an argument becomes
// file's native path, "%line%" the line number (1 when line is 0). The first argument is the
// program. None when the template names no program.
std::optional<EditorCommand> TemplateCommand(std::u16string_view editorText,
                                             const std::filesystem::path& file, std::int64_t line);

}  // namespace sorvane

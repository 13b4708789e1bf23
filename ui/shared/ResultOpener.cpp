#include "ui/shared/ResultOpener.h"

#include <optional>

#include "platform/Blanks.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "search/MatchLine.h"
#include "ui/shared/EditorCommand.h"

namespace sorvane {

namespace {

// The program the editor text starts: the text itself, or a template's first argument.
std::filesystem::path ProgramOf(const std::u16string& editor) {
  if (!IsEditorTemplate(editor))
    return platform::NativePath(editor);
  const std::optional<EditorCommand> command = TemplateCommand(editor, {}, 0);
  return command ? command->program : std::filesystem::path();
}

EditorCommand CommandFor(const std::u16string& editor, const std::filesystem::path& program,
                         const std::filesystem::path& file, std::int64_t line) {
  if (IsEditorTemplate(editor)) {
    if (std::optional<EditorCommand> command = TemplateCommand(editor, file, line))
      return *std::move(command);
  }
  return {program, EditorArguments(program, file, line)};
}

}  // namespace

void OpenFileAtLine(const std::u16string& editorText, const std::filesystem::path* file,
                    const std::function<std::int64_t()>& lineOf,
                    const std::function<void()>& flashEditor,
                    const std::function<void()>& saveHistory, EditorLauncher& launcher) {
  const std::u16string editor(platform::TrimBlanks(editorText));
  const std::filesystem::path program = ProgramOf(editor);
  if (editor.empty() || program.empty() || !platform::IsOrdinaryFile(program)) {
    flashEditor();
    return;
  }
  saveHistory();
  if (file != nullptr) {
    const EditorCommand command = CommandFor(editor, program, *file, lineOf());
    launcher.Launch(command.program, command.arguments);
  }
}

void OpenResult(const std::u16string& editorText, const SearchResult* selected,
                const std::function<void()>& flashEditor, const std::function<void()>& saveHistory,
                EditorLauncher& launcher, std::u16string_view findText) {
  const auto firstLine = [&]() -> std::int64_t {
    if (findText.empty())
      return 0;
    const std::optional<MatchLine> line =
        FindMatchLine(selected->nativePath, selected->decoding, findText);
    return line ? line->lineNumber : 0;
  };
  const std::optional<std::filesystem::path> file =
      selected ? std::optional<std::filesystem::path>(selected->nativePath) : std::nullopt;
  OpenFileAtLine(editorText, file ? &*file : nullptr, firstLine, flashEditor, saveHistory,
                 launcher);
}

}  // namespace sorvane

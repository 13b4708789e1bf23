#include "ui/shared/EditorCommand.h"

#include <algorithm>
#include <array>

#include "platform/PathText.h"

namespace sorvane {

namespace {

using Native = std::filesystem::path::string_type;

enum class LineForm {
  PlusLine,       // +LINE path
  DashL,          // -l LINE path
  LongLine,       // --line LINE path
  DashG,          // -g path:LINE
  PathColonLine,  // path:LINE
  DashN,          // -nLINE path
  SlashG,         // /g LINE path
  SlashL,         // /l LINE path
  Cursor,         // -cursor LINE:1 path
  PathSlashLine,  // path/LINE
};

struct KnownEditor {
  std::string_view name;  // the executable's name without ".exe", in lower case
  LineForm form;
};

constexpr std::array kKnownEditors{
    KnownEditor{"gedit", LineForm::PlusLine},
    KnownEditor{"gnome-text-editor", LineForm::PlusLine},
    KnownEditor{"kate", LineForm::DashL},
    KnownEditor{"kwrite", LineForm::LongLine},
    KnownEditor{"mousepad", LineForm::LongLine},
    KnownEditor{"pluma", LineForm::PlusLine},
    KnownEditor{"xed", LineForm::PlusLine},
    KnownEditor{"geany", LineForm::PlusLine},
    KnownEditor{"vim", LineForm::PlusLine},
    KnownEditor{"gvim", LineForm::PlusLine},
    KnownEditor{"nvim", LineForm::PlusLine},
    KnownEditor{"emacs", LineForm::PlusLine},
    KnownEditor{"code", LineForm::DashG},
    KnownEditor{"subl", LineForm::PathColonLine},
    KnownEditor{"sublime_text", LineForm::PathColonLine},
    KnownEditor{"notepad++", LineForm::DashN},
    KnownEditor{"notepad2", LineForm::SlashG},
    KnownEditor{"notepad3", LineForm::SlashG},
    KnownEditor{"notepad4", LineForm::SlashG},
    KnownEditor{"emeditor", LineForm::SlashL},
    KnownEditor{"editplus", LineForm::Cursor},
    KnownEditor{"uedit32", LineForm::PathSlashLine},
    KnownEditor{"uedit64", LineForm::PathSlashLine},
    KnownEditor{"uedit", LineForm::PathSlashLine},
};

// Digits and ASCII letters only, so the native form is the same whatever the system's
// encoding.
Native NativeAscii(std::string_view text) {
  return Native(text.begin(), text.end());
}

std::string LowerAscii(std::u16string_view text) {
  std::string lower;
  for (char16_t c : text) {
    if (c > 0x7F)
      return {};  // no known editor's name
    lower += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
  }
  return lower;
}

std::optional<LineForm> FormOf(const std::filesystem::path& editorName) {
  std::string name = LowerAscii(platform::DisplayText(editorName.filename()));
  if (name.ends_with(".exe"))
    name.resize(name.size() - 4);
  for (const KnownEditor& editor : kKnownEditors) {
    if (editor.name == name)
      return editor.form;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> ArgumentsIn(LineForm form, const Native& file,
                                               const std::string& line) {
  const Native number = NativeAscii(line);
  switch (form) {
    case LineForm::PlusLine:
      return {NativeAscii("+" + line), file};
    case LineForm::DashL:
      return {NativeAscii("-l"), number, file};
    case LineForm::LongLine:
      return {NativeAscii("--line"), number, file};
    case LineForm::DashG:
      return {NativeAscii("-g"), file + NativeAscii(":" + line)};
    case LineForm::PathColonLine:
      return {file + NativeAscii(":" + line)};
    case LineForm::DashN:
      return {NativeAscii("-n" + line), file};
    case LineForm::SlashG:
      return {NativeAscii("/g"), number, file};
    case LineForm::SlashL:
      return {NativeAscii("/l"), number, file};
    case LineForm::Cursor:
      return {NativeAscii("-cursor"), NativeAscii(line + ":1"), file};
    case LineForm::PathSlashLine:
      break;
  }
  return {file + NativeAscii("/" + line)};
}

// Splits at blanks outside quotation marks; the marks themselves are dropped.
std::vector<std::u16string> SplitTemplate(std::u16string_view text) {
  std::vector<std::u16string> parts;
  std::u16string part;
  bool inPart = false;
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
      inPart = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (inPart)
        parts.push_back(std::move(part));
      part.clear();
      inPart = false;
    } else {
      part += c;
      inPart = true;
    }
  }
  if (inPart)
    parts.push_back(std::move(part));
  return parts;
}

// One template argument in native form: the text between the placeholders converted, the
// file's native path put in unchanged, so a name invalid in the system's encoding survives.
std::filesystem::path Expand(std::u16string_view part, const Native& file,
                             const std::u16string& line) {
  static constexpr std::u16string_view kPath = u"%path%";
  static constexpr std::u16string_view kLine = u"%line%";
  Native native;
  std::u16string text;
  const auto flush = [&] {
    native += platform::NativePath(text).native();
    text.clear();
  };
  for (std::size_t i = 0; i < part.size();) {
    if (part.substr(i).starts_with(kPath)) {
      flush();
      native += file;
      i += kPath.size();
    } else if (part.substr(i).starts_with(kLine)) {
      text += line;
      i += kLine.size();
    } else {
      text += part[i++];
    }
  }
  flush();
  return native;
}

}  // namespace

std::vector<std::filesystem::path> EditorArguments(const std::filesystem::path& editorName,
                                                   const std::filesystem::path& file,
                                                   std::int64_t line) {
  const std::optional<LineForm> form = FormOf(editorName);
  if (!form || line <= 0)
    return {file};
  return ArgumentsIn(*form, file.native(), std::to_string(line));
}

bool IsEditorTemplate(std::u16string_view editorText) {
  return editorText.find(u"%path%") != std::u16string_view::npos;
}

std::optional<EditorCommand> TemplateCommand(std::u16string_view editorText,
                                             const std::filesystem::path& file, std::int64_t line) {
  const std::vector<std::u16string> parts = SplitTemplate(editorText);
  if (parts.empty() || parts.front().empty())
    return std::nullopt;
  const std::string digits = std::to_string(std::max<std::int64_t>(line, 1));
  const std::u16string lineText(digits.begin(), digits.end());
  EditorCommand command{Expand(parts.front(), file.native(), lineText), {}};
  for (std::size_t i = 1; i < parts.size(); ++i)
    command.arguments.push_back(Expand(parts[i], file.native(), lineText));
  return command;
}

}  // namespace sorvane

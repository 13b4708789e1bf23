#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/RowName.h"
#include "ui/shared/EditorCommand.h"

namespace sorvane {

namespace {

using Arguments = std::vector<std::filesystem::path>;

struct EditorRow {
  const char* name;
  const char* editor;
  Arguments arguments;  // for "/src/a b.php" at line 42
  friend void PrintTo(const EditorRow& row, std::ostream* out) { *out << row.name; }
};

class EditorTable : public testing::TestWithParam<EditorRow> {};

TEST_P(EditorTable, OpensThePathAtTheLine) {
  EXPECT_EQ(EditorArguments(GetParam().editor, "/src/a b.php", 42), GetParam().arguments);
}

// Each editor's own documented command line for "open this file at that line".
INSTANTIATE_TEST_SUITE_P(
    Editors, EditorTable,
    testing::Values(
        EditorRow{"Gedit", "/usr/bin/gedit", {"+42", "/src/a b.php"}},
        EditorRow{"GnomeTextEditor", "/usr/bin/gnome-text-editor", {"+42", "/src/a b.php"}},
        EditorRow{"Kate", "/usr/bin/kate", {"-l", "42", "/src/a b.php"}},
        EditorRow{"Kwrite", "/usr/bin/kwrite", {"--line", "42", "/src/a b.php"}},
        EditorRow{"Mousepad", "/usr/bin/mousepad", {"--line", "42", "/src/a b.php"}},
        EditorRow{"Pluma", "/usr/bin/pluma", {"+42", "/src/a b.php"}},
        EditorRow{"Xed", "/usr/bin/xed", {"+42", "/src/a b.php"}},
        EditorRow{"Geany", "/usr/bin/geany", {"+42", "/src/a b.php"}},
        EditorRow{"Vim", "/usr/bin/vim", {"+42", "/src/a b.php"}},
        EditorRow{"Gvim", "/usr/bin/gvim", {"+42", "/src/a b.php"}},
        EditorRow{"Neovim", "/usr/bin/nvim", {"+42", "/src/a b.php"}},
        EditorRow{"Emacs", "/usr/bin/emacs", {"+42", "/src/a b.php"}},
        EditorRow{"VsCode", "/usr/bin/code", {"-g", "/src/a b.php:42"}},
        EditorRow{"VsCodeOnWindows", "C:/Programs/VS Code/Code.exe", {"-g", "/src/a b.php:42"}},
        EditorRow{"SublimeText", "/usr/bin/subl", {"/src/a b.php:42"}},
        EditorRow{"SublimeTextProgram", "/opt/sublime_text/sublime_text", {"/src/a b.php:42"}},
        EditorRow{
            "NotepadPlusPlus", "C:/Programs/Notepad++/notepad++.exe", {"-n42", "/src/a b.php"}},
        EditorRow{"Notepad2", "C:/Tools/Notepad2.exe", {"/g", "42", "/src/a b.php"}},
        EditorRow{"Notepad3", "C:/Tools/Notepad3.exe", {"/g", "42", "/src/a b.php"}},
        EditorRow{"Notepad4", "C:/Tools/Notepad4.exe", {"/g", "42", "/src/a b.php"}},
        EditorRow{"EmEditor", "C:/Programs/EmEditor/EmEditor.exe", {"/l", "42", "/src/a b.php"}},
        EditorRow{
            "EditPlus", "C:/Programs/EditPlus/editplus.exe", {"-cursor", "42:1", "/src/a b.php"}},
        EditorRow{"UltraEdit", "C:/Programs/UltraEdit/uedit64.exe", {"/src/a b.php/42"}},
        EditorRow{"UltraEdit32", "C:/Programs/UltraEdit/Uedit32.exe", {"/src/a b.php/42"}},
        EditorRow{"UnknownEditorGetsThePathAlone", "/usr/local/bin/myeditor", {"/src/a b.php"}},
        EditorRow{
            "WindowsNotepadGetsThePathAlone", "C:/WINDOWS/system32/notepad.exe", {"/src/a b.php"}},
        EditorRow{"NameThatOnlyEndsLikeAnEditorIsUnknown", "/usr/bin/notgedit", {"/src/a b.php"}}),
    RowName);

TEST(EditorTable, LineNotKnownGivesThePathAlone) {
  EXPECT_EQ(EditorArguments("/usr/bin/gedit", "/src/a.php", 0), Arguments{"/src/a.php"});
}

struct TemplateRow {
  const char* name;
  std::u16string text;
  std::optional<EditorCommand> command;  // for "/src/a b.php" at line 7
  friend void PrintTo(const TemplateRow& row, std::ostream* out) { *out << row.name; }
};

class EditorTemplate : public testing::TestWithParam<TemplateRow> {};

TEST_P(EditorTemplate, SplitsIntoArgumentsWithoutAShell) {
  EXPECT_TRUE(IsEditorTemplate(GetParam().text));
  EXPECT_EQ(TemplateCommand(GetParam().text, "/src/a b.php", 7), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, EditorTemplate,
    testing::Values(TemplateRow{"PathAndLineInOneArgument", u"/usr/bin/code -g %path%:%line%",
                                EditorCommand{"/usr/bin/code", {"-g", "/src/a b.php:7"}}},
                    TemplateRow{"QuotedProgramWithBlanks",
                                u"\"/opt/My Editor/edit\" --goto=%line% \"%path%\"",
                                EditorCommand{"/opt/My Editor/edit", {"--goto=7", "/src/a b.php"}}},
                    TemplateRow{"PathWithoutLine", u"/usr/bin/edit %path%",
                                EditorCommand{"/usr/bin/edit", {"/src/a b.php"}}},
                    TemplateRow{"ShellCharactersAreText", u"/usr/bin/edit %path%;rm $HOME |x",
                                EditorCommand{"/usr/bin/edit", {"/src/a b.php;rm", "$HOME", "|x"}}},
                    TemplateRow{"RunsOfBlanksSeparateOnce",
                                u"  /usr/bin/edit    +%line%   %path%  ",
                                EditorCommand{"/usr/bin/edit", {"+7", "/src/a b.php"}}},
                    TemplateRow{"EmptyQuotesAreAnEmptyArgument", u"/usr/bin/edit \"\" %path%",
                                EditorCommand{"/usr/bin/edit", {"", "/src/a b.php"}}},
                    TemplateRow{"NoProgram", u"\"\" %path%", std::nullopt}),
    RowName);

TEST(EditorTemplate, UnknownLineIsTheFirst) {
  EXPECT_EQ(TemplateCommand(u"/usr/bin/edit -l %line% %path%", "/a", 0),
            (EditorCommand{"/usr/bin/edit", {"-l", "1", "/a"}}));
}

TEST(EditorTemplate, TextWithoutPathPlaceholderIsAPlainEditor) {
  EXPECT_FALSE(IsEditorTemplate(u"/usr/bin/edit %line%"));
  EXPECT_FALSE(IsEditorTemplate(u"C:\\Program Files\\Editor\\edit.exe"));
}

}  // namespace

}  // namespace sorvane

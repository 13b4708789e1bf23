// The lines window, a result opened at its line, doubtful rows and the export.

#include "WindowFixture.h"

#include <fstream>
#include <iterator>

#include "ui/win32/LinesWindow.h"
#include "ui/win32/WideText.h"

namespace {

using Arguments = std::vector<std::filesystem::path>;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A GB2312 file holding 中文 on lines 2 and 4, an ASCII file whose "-N\x87e" reads as 中文 in
// UTF-16LE only, and an editor named as one that can be told a line.
class LinesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    editor = writeFile(L"tools\\notepad++.exe", "MZ");
    setText(ControlId::editorCmb, U16(editor.native()));
    gb = writeFile(L"files\\a.php", "x\r\n\xD6\xD0\xCE\xC4 one\r\ny\r\n\xD6\xD0\xCE\xC4\r\n");
    doubtful = writeFile(L"files\\b.js",
                         "ab-N\x87"
                         "e;\n");
    search(U16((tree() / L"files").native()), u"php,js", u"中文");
    ASSERT_EQ(results(), (std::vector<std::u16string>{U16(gb.native()), U16(doubtful.native())}));
  }
  HWND list() const { return control(ControlId::resultLst); }
  void select(int row) { SendMessageW(list(), LB_SETCURSEL, static_cast<WPARAM>(row), 0); }

  static void keyDown(HWND target, WPARAM key, bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
    SetFocus(target);
    MSG message{target, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    TranslateMessage(&message);
    DispatchMessageW(&message);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    handlePendingMessages();
  }

  // Opens the lines window of a row with Ctrl+L and waits until it has read its file.
  LinesWindow* openLines(int row) {
    select(row);
    keyDown(list(), 'L', true);
    LinesWindow* lines = window->linesWindow();
    const DWORD start = GetTickCount();
    while (lines && !lines->readingDone() && GetTickCount() - start < 10000) {
      Sleep(5);
      handlePendingMessages();
    }
    return lines;
  }

  static std::vector<std::u16string> rows(LinesWindow* lines) {
    std::vector<std::u16string> texts;
    const auto count = SendMessageW(lines->list(), LB_GETCOUNT, 0, 0);
    for (int row = 0; row < count; ++row)
      texts.push_back(lines->rowText(row));
    return texts;
  }

  std::filesystem::path editor, gb, doubtful;
};

TEST_F(LinesWindowTest, CtrlLShowsEveryMatchingLineInTheDecodingThatMatched) {
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(lines->readingDone());
  EXPECT_TRUE(IsWindowVisible(lines->hwnd()));
  EXPECT_EQ(WindowText(lines->decodingLabel()), u"编码：GB2312");
  EXPECT_EQ(WindowText(lines->countLabel()), u"2 行含有查找的文字");
  EXPECT_EQ(rows(lines), (std::vector<std::u16string>{u"     2: 中文 one", u"     4: 中文"}));
  EXPECT_NE(GetWindowLongPtrW(lines->hwnd(), GWL_STYLE) & WS_THICKFRAME, 0)
      << "the lines window is resizable";
}

TEST_F(LinesWindowTest, EnterAndDoubleClickOnALineOpenTheEditorThere) {
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  SendMessageW(lines->list(), LB_SETCURSEL, 1, 0);
  keyDown(lines->list(), VK_RETURN, false);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].arguments, (Arguments{L"-n4", gb}));

  SendMessageW(lines->list(), LB_SETCURSEL, 0, 0);
  SendMessageW(lines->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lines->list()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(lines->list()));
  ASSERT_EQ(launcher.launches.size(), 2u);
  EXPECT_EQ(launcher.launches[1].arguments, (Arguments{L"-n2", gb}));
}

TEST_F(LinesWindowTest, MenuEntryOpensTheLinesWindowAndEnterOnAResultOpensItsFirstLine) {
  select(0);
  SendMessageW(window->hwnd(), WM_COMMAND,
               MAKEWPARAM(ResultMenuCommand(sorvane::ResultAction::ShowLines), 0), 0);
  ASSERT_NE(window->linesWindow(), nullptr);
  keyDown(list(), VK_RETURN, false);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].arguments, (Arguments{L"-n2", gb}));
}

TEST_F(LinesWindowTest, DoubtfulRowIsDimmerAndSaysSo) {
  EXPECT_FALSE(window->resultRowIsDimmer(0));
  EXPECT_TRUE(window->resultRowIsDimmer(1));
  EXPECT_NE(window->resultTipText(1).find(u"可能是误判：按 UTF-16LE 读出的文字"),
            std::u16string::npos);
  LinesWindow* lines = openLines(1);
  ASSERT_NE(lines, nullptr);
  EXPECT_NE(WindowText(lines->decodingLabel()).find(u"可能是误判"), std::u16string::npos);
  EXPECT_EQ(rows(lines).size(), 1u);
}

TEST_F(LinesWindowTest, FileChangedSinceTheSearchSaysItNoLongerHoldsTheText) {
  writeFile(L"files\\a.php", "nothing now\r\n");
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(rows(lines).empty());
  EXPECT_NE(WindowText(lines->countLabel()).find(u"已不再含有"), std::u16string::npos);
}

TEST_F(LinesWindowTest, ExportWritesUtf8WithMarkTabSeparated) {
  const std::filesystem::path saved = tree() / L"export.txt";
  fileChooser.saveAnswer = U16(saved.native());
  SendMessageW(window->hwnd(), WM_COMMAND,
               MAKEWPARAM(ResultMenuCommand(sorvane::ResultAction::ExportResults), 0), 0);
  EXPECT_EQ(fileChooser.saveCalls.size(), 1u);
  const std::string bytes = ReadBytes(saved);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("\tGB2312\t否\t2\t中文 one\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\tUTF-16LE\t是\t1\t"), std::string::npos) << bytes;
  EXPECT_TRUE(messages.empty());
}

}  // namespace

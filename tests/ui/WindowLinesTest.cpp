// The lines window, a result opened at its line, doubtful rows and the export.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "WindowFixture.h"
#include "ui/qt/LinesWindow.h"

namespace sorvane {

namespace {

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Arguments = std::vector<std::filesystem::path>;

// A GB2312 file holding 中文 on lines 2 and 4, an ASCII file whose "-N\x87e" reads as 中文 in
// UTF-16LE only, and an editor named as one that can be told a line.
class LinesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    editor = writeFile("tools/gedit", "#!/bin/sh\n");
    box("editorCmb")->setEditText(Text(editor));
    gb = writeFile("files/a.php", "x\n\xD6\xD0\xCE\xC4 one\ny\n\xD6\xD0\xCE\xC4\n");
    doubtful = writeFile("files/b.js",
                         "ab-N\x87"
                         "e;\n");
    search(Text(tree() / "files"), QStringLiteral("php,js"), QStringLiteral(u"中文"));
    ASSERT_EQ(shownResults(), (QStringList{Text(gb), Text(doubtful)}));
  }

  void select(int row) {
    resultList()->setCurrentIndex(resultList()->model()->index(row, 0));
    resultList()->setFocus();
  }

  // Opens the lines window of a row with Ctrl+L and waits until it has read its file.
  LinesWindow* openLines(int row) {
    select(row);
    QTest::keyClick(resultList(), Qt::Key_L, Qt::ControlModifier);
    LinesWindow* lines = window->linesWindow();
    if (lines == nullptr)
      return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lines));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines->readingDone(); }, 10000));
    return lines;
  }

  QStringList shownLines(LinesWindow* lines) {
    QStringList texts;
    auto* list = lines->findChild<QListWidget*>(QStringLiteral("linesLst"));
    for (int row = 0; row < list->count(); ++row)
      texts.append(list->item(row)->text());
    return texts;
  }

  QString label(LinesWindow* lines, const char* name) {
    auto* found = lines->findChild<QLabel*>(QLatin1String(name));
    return found ? found->text() : QString();
  }

  std::filesystem::path editor;
  std::filesystem::path gb;
  std::filesystem::path doubtful;
};

TEST_F(LinesWindowTest, CtrlLShowsEveryMatchingLineInTheDecodingThatMatched) {
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(lines->isVisible());
  EXPECT_EQ(label(lines, "linesPathLbl"), Text(gb));
  EXPECT_EQ(label(lines, "linesDecodingLbl"), QStringLiteral(u"编码：GB2312"));
  EXPECT_EQ(label(lines, "linesCountLbl"), QStringLiteral(u"2 行含有查找的文字"));
  EXPECT_EQ(shownLines(lines),
            (QStringList{QStringLiteral(u"     2: 中文 one"), QStringLiteral(u"     4: 中文")}));
  const QSize before = lines->size();
  lines->resize(before + QSize(80, 60));
  EXPECT_EQ(lines->size(), before + QSize(80, 60)) << "the lines window is resizable";
}

TEST_F(LinesWindowTest, EnterAndDoubleClickOnALineOpenTheEditorThere) {
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  auto* list = lines->findChild<QListWidget*>(QStringLiteral("linesLst"));
  list->setCurrentRow(1);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].arguments, (Arguments{"+4", gb}));

  const QRect first = list->visualItemRect(list->item(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
  ASSERT_EQ(launcher.launches.size(), 2u);
  EXPECT_EQ(launcher.launches[1].arguments, (Arguments{"+2", gb}));
}

TEST_F(LinesWindowTest, MenuEntryOpensTheLinesWindowToo) {
  QWidget* viewport = resultList()->viewport();
  const QPoint at = resultList()->visualRect(resultList()->model()->index(0, 0)).center();
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral(u"显示匹配行"))
      action->trigger();
  }
  menu->close();
  ASSERT_NE(window->linesWindow(), nullptr);
  EXPECT_EQ(label(window->linesWindow(), "linesPathLbl"), Text(gb));
}

TEST_F(LinesWindowTest, EnterOnAResultOpensItAtItsFirstMatchingLine) {
  select(0);
  QTest::keyClick(resultList(), Qt::Key_Return);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].arguments, (Arguments{"+2", gb}));
}

TEST_F(LinesWindowTest, DoubtfulRowIsDimmerAndSaysSo) {
  const QAbstractItemModel* rows = resultList()->model();
  EXPECT_FALSE(rows->index(0, 0).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(rows->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
            QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
  EXPECT_TRUE(rows->index(1, 0)
                  .data(Qt::ToolTipRole)
                  .toString()
                  .contains(QStringLiteral(u"可能是误判：按 UTF-16LE 读出的文字")));
  LinesWindow* lines = openLines(1);
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(label(lines, "linesDecodingLbl").contains(QStringLiteral(u"可能是误判")));
  EXPECT_EQ(shownLines(lines).size(), 1);
}

TEST_F(LinesWindowTest, FileChangedSinceTheSearchSaysItNoLongerHoldsTheText) {
  writeFile("files/a.php", "nothing now\n");
  LinesWindow* lines = openLines(0);
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(shownLines(lines).isEmpty());
  EXPECT_TRUE(label(lines, "linesCountLbl").contains(QStringLiteral(u"已不再含有")));
}

TEST_F(LinesWindowTest, ExportWritesUtf8WithMarkTabSeparated) {
  const std::filesystem::path saved = tree() / "export.txt";
  fileDialog.saveAnswer = Text(saved);
  QWidget* viewport = resultList()->viewport();
  const QPoint below(5, viewport->height() - 3);
  QContextMenuEvent request(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
  QApplication::sendEvent(viewport, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    if (action->text() == QStringLiteral(u"导出结果..."))
      action->trigger();
  }
  menu->close();
  EXPECT_EQ(fileDialog.saveCalls, 1);
  EXPECT_EQ(ReadBytes(saved),
            "\xEF\xBB\xBF"
            "路径\t编码\t可能误判\t行号\t行\r\n" +
                gb.string() + "\tGB2312\t否\t2\t中文 one\r\n" + doubtful.string() +
                "\tUTF-16LE\t是\t1\t扡中文\xE0\xA8\xBB\r\n")
      << "the doubtful file's line is what UTF-16LE reads: \"ab\" is U+6261, \";\\n\" U+0A3B";
  EXPECT_TRUE(messages.empty());
}

}  // namespace

}  // namespace sorvane

// The result list beyond the double-click: Enter, the context menu, Ctrl+C, tips, drops.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

class ResultActionsTest : public WindowTest {
 protected:
  // Two results below tree()/files, and an editor that exists.
  void SetUp() override {
    WindowTest::SetUp();
    editor = writeFile("tools/editor", "#!/bin/sh\n");
    box("editorCmb")->setEditText(Text(editor));
    first = writeFile("files/a.txt", "a needle");
    second = writeFile("files/b.txt", "b needle");
    search(Text(tree() / "files"), QStringLiteral("txt"), QStringLiteral("needle"));
    ASSERT_EQ(shownResults().size(), 2);
  }

  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
    }
    WindowTest::TearDown();
  }

  void select(int row) {
    resultList()->setCurrentIndex(resultList()->model()->index(row, 0));
    resultList()->setFocus();
  }

  std::filesystem::path rowPath(int row) { return window->resultAt(row).nativePath; }

  // The context menu as a right-click on a row opens it (row -1: below the rows).
  QMenu* openMenu(int row) {
    QWidget* viewport = resultList()->viewport();
    const QPoint at = row >= 0
                          ? resultList()->visualRect(resultList()->model()->index(row, 0)).center()
                          : QPoint(5, viewport->height() - 3);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  // Chooses the menu entry with the given text and closes the menu.
  void choose(QMenu* menu, const QString& text) {
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() == text) {
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
        menu->close();
        return;
      }
    }
    FAIL() << "no entry " << text.toStdString();
  }

  std::filesystem::path editor;
  std::filesystem::path first;
  std::filesystem::path second;
};

TEST_F(ResultActionsTest, EnterOpensTheSelectedResultAsADoubleClickDoes) {
  select(1);
  QTest::keyClick(resultList(), Qt::Key_Return);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].file, rowPath(1));
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", window->iniPath()), editor.u16string());

  QTest::keyClick(resultList(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(launcher.launches.size(), 2u) << "the keypad's Enter too";
  EXPECT_EQ(shownResults().size(), 2) << "Enter does not press the search button";
}

TEST_F(ResultActionsTest, EnterWithAMissingEditorFlashesTheEditorBox) {
  box("editorCmb")->setEditText(QStringLiteral("/no/such/editor"));
  select(0);
  QTest::keyClick(resultList(), Qt::Key_Return);
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_EQ(QApplication::focusWidget(), box("editorCmb"));
}

TEST_F(ResultActionsTest, MenuOffersTheActionsInOrder) {
  QMenu* menu = openMenu(0);
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) {
    texts.append(action->text());
    EXPECT_TRUE(action->isEnabled());
  }
  EXPECT_EQ(texts, (QStringList{QStringLiteral(u"打开"), QStringLiteral(u"显示匹配行"),
                                QStringLiteral(u"打开所在目录"), QStringLiteral(u"复制路径"),
                                QStringLiteral(u"复制全部结果"), QStringLiteral(u"导出结果...")}));
}

TEST_F(ResultActionsTest, RightClickSelectsTheRowUnderThePointerFirst) {
  select(0);
  QMenu* menu = openMenu(1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(resultList()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(resultList()->currentIndex().row(), 1);
  choose(menu, QStringLiteral(u"复制路径"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Text(rowPath(1)));
}

TEST_F(ResultActionsTest, OpenEntryIsTheDoubleClick) {
  choose(openMenu(1), QStringLiteral(u"打开"));
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].file, rowPath(1));

  box("editorCmb")->setEditText(QStringLiteral("/no/such/editor"));
  choose(openMenu(0), QStringLiteral(u"打开"));
  EXPECT_EQ(launcher.launches.size(), 1u) << "the same editor check";
  EXPECT_EQ(QApplication::focusWidget(), box("editorCmb"));
}

TEST_F(ResultActionsTest, ContainingFolderEntryAsksTheFileManagerForTheFile) {
  choose(openMenu(0), QStringLiteral(u"打开所在目录"));
  EXPECT_EQ(fileManager.shown, std::vector<std::filesystem::path>{rowPath(0)});
}

TEST_F(ResultActionsTest, CopyEntriesAndCtrlCPutPathsOnTheClipboard) {
  choose(openMenu(-1), QStringLiteral(u"复制全部结果"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            Text(rowPath(0)) + QLatin1Char('\n') + Text(rowPath(1)));

  select(0);
  QTest::keySequence(resultList(), QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Text(rowPath(0)));
}

TEST_F(ResultActionsTest, ShiftF10OpensTheMenuOnTheSelectedRowAsTheMenuKeyDoes) {
  select(1);
  QTest::keyClick(resultList(), Qt::Key_F10, Qt::ShiftModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), QStringLiteral("resultMenu"));
  choose(menu, QStringLiteral(u"复制路径"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Text(rowPath(1)));
}

// Tab and Shift+Tab into the list select a row, so Enter and Ctrl+C act at once.
TEST_F(ResultActionsTest, TabbingIntoTheListSelectsTheCurrentRowOrElseTheFirst) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_FALSE(resultList()->selectionModel()->hasSelection());
  auto* button = control<QPushButton>("SorvaneCmd");
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), resultList());
  const auto selectedRows = [this] {
    std::vector<int> rows;
    for (const QModelIndex& index : resultList()->selectionModel()->selectedRows())
      rows.push_back(index.row());
    return rows;
  };
  EXPECT_EQ(selectedRows(), std::vector<int>{0});
  QTest::keyClick(resultList(), Qt::Key_Return);
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].file, rowPath(0));

  resultList()->selectionModel()->setCurrentIndex(resultList()->model()->index(1, 0),
                                                  QItemSelectionModel::Clear);
  QTest::keyClick(resultList(), Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), resultList());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), resultList());
  EXPECT_EQ(selectedRows(), std::vector<int>{1});
  QTest::keySequence(resultList(), QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Text(rowPath(1)));
}

TEST_F(ResultActionsTest, MenuBesideTheRowsOffersOnlyTheWholeList) {
  QMenu* menu = openMenu(-1);
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    EXPECT_EQ(action->isEnabled(), action->text() == QStringLiteral(u"复制全部结果") ||
                                       action->text() == QStringLiteral(u"导出结果..."))
        << action->text().toStdString();
  }
}

// A drop as the file manager sends it: a list of file URLs.
void Drop(QWidget* target, const std::filesystem::path& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Text(path))});
  data.setText(QUrl::fromLocalFile(Text(path)).toString());
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
}

TEST_F(WindowTest, DroppedFolderOrFileNamesTheFolderToSearch) {
  const std::filesystem::path file = writeFile("dropped dir/a.txt", "x");
  const int folderEntries = box("folderCmb")->count();
  const std::u16string savedFolder = ReadIniValue(u"Directory", u"01", u"", window->iniPath());

  Drop(window.get(), tree() / "dropped dir");
  EXPECT_EQ(box("folderCmb")->currentText(), Text(tree() / "dropped dir"));

  box("folderCmb")->setEditText(QString());
  Drop(window.get(), file);
  EXPECT_EQ(box("folderCmb")->currentText(), Text(tree() / "dropped dir")) << "a file: its folder";

  EXPECT_EQ(box("folderCmb")->count(), folderEntries) << "the histories are not touched";
  EXPECT_EQ(ReadIniValue(u"Directory", u"01", u"", window->iniPath()), savedFolder);
}

TEST_F(WindowTest, FolderDroppedOnAnotherInputBoxStillGoesToTheFolderBox) {
  box("sorvaneCmb")->setEditText(QStringLiteral("text"));
  Drop(box("sorvaneCmb")->lineEdit(), tree());
  EXPECT_EQ(box("folderCmb")->currentText(), Text(tree()));
  EXPECT_EQ(box("sorvaneCmb")->currentText(), QStringLiteral("text"));
}

}  // namespace

}  // namespace sorvane

#include <filesystem>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"
#include "settings/iniFile.h"

namespace sorvane {

namespace {

// A double-click as a user makes it: the item view reacts to the second press only after a
// first press on the same entry.
void DoubleClickFirstEntry(QTableView* list) {
  const QPoint onEntry = list->visualRect(list->model()->index(0, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onEntry);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onEntry);
}

TEST_F(WindowTest, DoubleClickOpensTheResultInTheTrimmedEditor) {
  const std::filesystem::path editor = writeFile("tools/editor", "#!/bin/sh\n");
  const std::filesystem::path found = writeFile("files/with blank.txt", "needle");
  box("editorCmb")->setEditText(QStringLiteral("  ") + QString::fromStdString(editor.string()));
  search(QString::fromStdString((tree() / "files").string()), QStringLiteral("txt"),
         QStringLiteral("needle"));

  ASSERT_EQ(shownResults().size(), 1);
  DoubleClickFirstEntry(resultList());
  ASSERT_EQ(launcher.launches.size(), 1u);
  EXPECT_EQ(launcher.launches[0].editor, editor);
  EXPECT_EQ(launcher.launches[0].file, found);
}

TEST_F(WindowTest, DoubleClickWithAMissingEditorFlashesTheEditorBox) {
  writeFile("needle.txt", "needle");
  box("editorCmb")->setEditText(QStringLiteral("/no/such/editor"));
  search(QString::fromStdString(tree().string()), QStringLiteral("txt"), QStringLiteral("needle"));
  ASSERT_EQ(shownResults().size(), 1);
  DoubleClickFirstEntry(resultList());
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_EQ(QApplication::focusWidget(), box("editorCmb"));
}

TEST_F(WindowTest, FolderButtonPutsTheChosenFolderInTheFolderBox) {
  folderDialog.answer = QStringLiteral("/chosen/folder");
  control<QPushButton>("BrosweCmd")->click();
  EXPECT_EQ(box("folderCmb")->currentText(), QStringLiteral("/chosen/folder"));
  EXPECT_EQ(box("folderCmb")->count(), 1) << "the history lists stay as they were";
}

TEST_F(WindowTest, FolderButtonOnABlankBoxOpensOnTheLoadedProgramFolder) {
  box("folderCmb")->setEditText(QStringLiteral("  "));
  control<QPushButton>("BrosweCmd")->click();
  EXPECT_EQ(folderDialog.seenInitialDir, QString::fromStdU16String(programFolder()));
  EXPECT_EQ(box("folderCmb")->currentText(), QString::fromStdU16String(programFolder()));
}

TEST_F(WindowTest, EditorButtonSetsTheEditorAndSavesTheHistoriesAtOnce) {
  fileDialog.answer = QStringLiteral("/usr/bin/picked");
  control<QPushButton>("BrowseEditorCmd")->click();
  EXPECT_EQ(box("editorCmb")->currentText(), QStringLiteral("/usr/bin/picked"));
  EXPECT_EQ(ReadIniValue(u"Editor", u"01", u"", window->iniPath()), u"/usr/bin/picked");

  fileDialog.answer.clear();
  control<QPushButton>("BrowseEditorCmd")->click();
  EXPECT_EQ(box("editorCmb")->currentText(), QStringLiteral("/usr/bin/picked"));
}

}  // namespace

}  // namespace sorvane

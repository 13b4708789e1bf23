#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "WindowFixture.h"
#include "app/TrueColorIcon.h"

namespace sorvane {

namespace {

// Places and sizes in logical pixels, the design's twips divided by 15. A size of -1 stands
// for a label that sizes to its text; the other labels are at least a line of text tall.
struct GeometryRow {
  const char* name;
  const char* container;
  QRect pixels;
};

const GeometryRow kGeometry[] = {
    {"Frame1", "frmMain", {8, 8, 505, 49}},
    {"folderCmb", "Frame1", {8, 16, 369, 20}},
    {"Picture1", "Frame1", {384, 16, 49, 25}},
    {"BrosweCmd", "Picture1", {0, 0, 49, 20}},
    {"AllFolderChk", "Frame1", {440, 16, 57, 20}},
    {"Frame2", "frmMain", {8, 64, 505, 49}},
    {"fileCmb", "Frame2", {8, 16, 489, 20}},
    {"SorvaneCmd", "frmMain", {520, 16, 97, 97}},
    {"Frame3", "frmMain", {8, 120, 609, 49}},
    {"sorvaneCmb", "Frame3", {8, 16, 593, 20}},
    {"Frame6", "frmMain", {8, 176, 609, 49}},
    {"editorCmb", "Frame6", {8, 16, 537, 20}},
    {"Picture2", "Frame6", {552, 16, 49, 20}},
    {"BrowseEditorCmd", "Picture2", {0, 0, 49, 20}},
    {"Frame4", "frmMain", {8, 232, 609, 153}},
    {"resultLst", "Frame4", {8, 16, 593, 136}},
    {"Frame5", "frmMain", {8, 392, 609, 49}},
    {"Label1", "Frame5", {8, 16, -1, -1}},
    {"folderNumLbl", "Frame5", {48, 16, 60, 12}},
    {"Label2", "Frame5", {160, 16, -1, -1}},
    {"fileNumLbl", "Frame5", {200, 16, 60, 12}},
    {"Label3", "Frame5", {328, 16, -1, -1}},
    {"findFileNumLbl", "Frame5", {368, 16, 60, 12}},
    {"Label4", "Frame5", {496, 16, -1, -1}},
    {"runTimeLbl", "Frame5", {536, 16, 60, 12}},
    {"Label5", "Frame5", {8, 32, -1, -1}},
    {"curFileLbl", "Frame5", {48, 32, 556, 12}},
};

TEST_F(WindowTest, EveryControlSitsInItsContainerAtItsPlaceAndSize) {
  for (const GeometryRow& row : kGeometry) {
    SCOPED_TRACE(row.name);
    auto* widget = control<QWidget>(row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.container));
    EXPECT_EQ(widget->pos(), row.pixels.topLeft());
    if (row.pixels.width() < 0) {
      EXPECT_EQ(widget->size(), widget->sizeHint());
    } else if (qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(widget->width(), row.pixels.width());
      EXPECT_EQ(widget->height(), std::max(row.pixels.height(), widget->sizeHint().height()));
    } else {
      EXPECT_EQ(widget->size(), row.pixels.size());
    }
  }
}

struct TextRow {
  const char* name;
  const char16_t* text;
};

const TextRow kTexts[] = {
    {"Frame1", u"目录"},         {"Frame2", u"文件"},         {"Frame3", u"字符"},
    {"Frame6", u"编辑"},         {"Frame4", u"结果"},         {"Frame5", u"统计"},
    {"BrosweCmd", u"..."},       {"BrowseEditorCmd", u"..."}, {"SorvaneCmd", u"查找"},
    {"AllFolderChk", u"子目录"}, {"Label1", u"目录："},       {"Label2", u"文件："},
    {"Label3", u"找到："},       {"Label4", u"用时："},       {"Label5", u"当前："},
    {"folderNumLbl", u"0"},      {"fileNumLbl", u"0"},        {"findFileNumLbl", u"0"},
    {"runTimeLbl", u"0"},        {"curFileLbl", u"就绪"},
};

QString TextOf(QWidget* widget) {
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
    return frame->title();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    return button->text();
  }
  return qobject_cast<QLabel*>(widget)->text();
}

TEST_F(WindowTest, CaptionsAndTextsAreTheDesignsOwn) {
  for (const TextRow& row : kTexts) {
    SCOPED_TRACE(row.name);
    auto* widget = control<QWidget>(row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(TextOf(widget), QString::fromUtf16(row.text));
  }
  EXPECT_FALSE(control<QCheckBox>("AllFolderChk")->isChecked());
  EXPECT_TRUE(control<QPushButton>("SorvaneCmd")->isDefault());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Sorvane ver 2.5.1"));
}

TEST_F(WindowTest, InputBoxesAreEditableUnsortedAndEnterAddsNothing) {
  for (const char* name : {"folderCmb", "fileCmb", "sorvaneCmb", "editorCmb"}) {
    SCOPED_TRACE(name);
    QComboBox* input = box(name);
    EXPECT_TRUE(input->isEditable());
    EXPECT_EQ(input->insertPolicy(), QComboBox::NoInsert);
    // No completion: a typed text stays exactly as typed, whatever the list holds.
    EXPECT_EQ(input->completer(), nullptr);
  }
  QTableView* results = resultList();
  EXPECT_EQ(results->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(results->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::ToolTipBase));
}

TEST_F(WindowTest, AfterStartOnlyTheFolderBoxHoldsTextWhileTheListsAreLoaded) {
  const QString appDir = QString::fromStdU16String(programFolder()) + QLatin1Char('/');
  EXPECT_EQ(window->appDir(), appDir.toStdU16String());
  EXPECT_EQ(window->iniPath(), (appDir + QStringLiteral("sorvane.ini")).toStdU16String());
  EXPECT_EQ(window->historyMax(), 15);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(window->iniPath())));
  EXPECT_TRUE(window->state().Idle);
  EXPECT_FALSE(window->state().SearchSubfolders);

  EXPECT_EQ(box("folderCmb")->currentText(), appDir);
  for (const char* name : {"fileCmb", "sorvaneCmb", "editorCmb"}) {
    EXPECT_EQ(box(name)->currentText(), QString()) << name;
  }
  EXPECT_EQ(box("folderCmb")->count(), 1);
  EXPECT_EQ(box("fileCmb")->count(), 3);
  EXPECT_EQ(box("fileCmb")->itemText(0), QStringLiteral("php,js,css,tpl"));
  EXPECT_EQ(box("sorvaneCmb")->count(), 0);
  EXPECT_EQ(box("editorCmb")->count(), 1);
}

// sorvane FOLDER, as the menu entry starts it on a folder from the file manager.
TEST_F(WindowTest, StartArgumentSetsTheFolderBoxAndLeavesTheHistoriesUntilASearch) {
  const std::filesystem::path file = writeFile("start here/a.txt", "a needle");
  const QString folder = QString::fromStdString((tree() / "start here").string());
  const auto settingsBytes = [this] {
    std::ifstream in(window->iniPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = settingsBytes();
  for (const std::filesystem::path& argument : {tree() / "start here", file}) {
    SCOPED_TRACE(argument.string());
    window.reset();
    openWindow(argument);
    EXPECT_EQ(box("folderCmb")->currentText(), folder);
    EXPECT_EQ(box("folderCmb")->count(), 1) << "the histories are as they were";
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(window->focusWidget(), box("sorvaneCmb"));
  }
  search(folder, QStringLiteral("txt"), QStringLiteral("needle"));
  EXPECT_EQ(shownResults(), QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(box("folderCmb")->itemText(0), folder);
}

TEST_F(WindowTest, StartsWithFocusInTheTextBoxAndTabsInTheDesignsOrder) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(QApplication::focusWidget(), box("sorvaneCmb"));
  // With rows in the result list, Tab must still leave it rather than move between its rows.
  writeFile("a.txt", "needle");
  writeFile("b.txt", "needle");
  search(QString::fromStdString(tree().string()), QStringLiteral("txt"), QStringLiteral("needle"));
  ASSERT_EQ(shownResults().size(), 2);
  resultList()->setCurrentIndex(resultList()->model()->index(0, 0));
  box("sorvaneCmb")->setFocus();

  const char* order[] = {"fileCmb",   "folderCmb", "BrosweCmd",       "AllFolderChk", "SorvaneCmd",
                         "resultLst", "editorCmb", "BrowseEditorCmd", "sorvaneCmb"};
  for (const char* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(expected));
  }
}

TEST_F(WindowTest, SizeStaysFixedThroughResizeAndMinimise) {
  const QSize client(624, 451);
  EXPECT_EQ(window->size(), client);
  EXPECT_EQ(window->minimumSize(), client);
  EXPECT_EQ(window->maximumSize(), client);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);

  window->resize(800, 600);
  EXPECT_EQ(window->size(), client);
  // A resize that comes from the system, as a border drag does, snaps back.
  window->windowHandle()->resize(800, 600);
  QTest::qWait(20);
  EXPECT_EQ(window->size(), client);
  window->showMinimized();
  QTest::qWait(10);
  window->showNormal();
  QTest::qWait(10);
  EXPECT_EQ(window->size(), client);
}

TEST_F(WindowTest, EscapeDoesNotCloseTheWindow) {
  QTest::keyClick(box("sorvaneCmb"), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(quitCalls, 0);
}

TEST_F(WindowTest, ProgramIconHasTheSmallImage) {
  SetTrueColorIcon(*window, u"", 0);
  EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(16, 16)));
  window->setWindowIcon(QIcon());
  SetTrueColorIcon(*window, u"/no/such/icon.ico", 0);
  EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(16, 16)));
}

}  // namespace

}  // namespace sorvane

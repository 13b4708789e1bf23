#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"

namespace sorvane {

namespace {

const QColor kOrange(255, 128, 0);

QColor BoxBackground(QComboBox* input) {
  return input->lineEdit()->palette().color(QPalette::Base);
}

QString LabelText(QWidget* window, const char* name) {
  return window->findChild<QLabel*>(QLatin1String(name))->text();
}

QString TreeText(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct FlashRow {
  const char* name;
  QString folder;
  QString filter;
  QString text;
  const char* flashedBox;
};

// Every row would start a search in the tree if its input were valid.
const FlashRow kFlashRows[] = {
    {"empty folder", QString(), QStringLiteral("*"), QStringLiteral("x"), "folderCmb"},
    {"blank folder", QStringLiteral("   "), QStringLiteral("*"), QStringLiteral("x"), "folderCmb"},
    {"blank filter", QStringLiteral("<tree>"), QStringLiteral("  "), QStringLiteral("x"),
     "fileCmb"},
    {"empty text", QStringLiteral("<tree>"), QStringLiteral("*"), QString(), "sorvaneCmb"},
    {"folder before text", QString(), QStringLiteral("*"), QString(), "folderCmb"},
};

TEST_F(WindowTest, InvalidInputFlashesItsBoxOrangeAndSearchesNothing) {
  writeFile("a.txt", "x");
  for (const FlashRow& row : kFlashRows) {
    SCOPED_TRACE(row.name);
    QComboBox* flashed = box(row.flashedBox);
    const QColor normal = BoxBackground(flashed);
    QColor during;
    QWidget* focusDuring = nullptr;
    QTimer::singleShot(15, [&] {
      during = BoxBackground(flashed);
      focusDuring = QApplication::focusWidget();
    });
    const QString folder = row.folder == QStringLiteral("<tree>") ? TreeText(tree()) : row.folder;
    search(folder, row.filter, row.text);
    EXPECT_EQ(during, kOrange);
    EXPECT_EQ(focusDuring, flashed);
    EXPECT_EQ(BoxBackground(flashed), normal);
    EXPECT_NE(normal, kOrange);
    EXPECT_EQ(LabelText(window.get(), "runTimeLbl"), QStringLiteral("0"));
    EXPECT_EQ(control<QPushButton>("SorvaneCmd")->text(), QStringLiteral(u"查找"));
  }
}

// The wait pumps events through an event loop; a busy loop would use the whole three seconds
// of processor time.
TEST_F(WindowTest, RealFlashLastsThreeSecondsWithoutKeepingAProcessorBusy) {
  window->setFlashSecondLength(std::chrono::milliseconds(1000));
  QComboBox* folder = box("folderCmb");
  QColor atOneSecond;
  QTimer::singleShot(1000, [&] { atOneSecond = BoxBackground(folder); });
  QElapsedTimer wall;
  wall.start();
  const std::clock_t cpuStart = std::clock();
  search(QStringLiteral(" "), QStringLiteral("*"), QStringLiteral("x"));
  const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  EXPECT_GE(wall.elapsed(), 3000);
  EXPECT_LT(wall.elapsed(), 4500);
  EXPECT_EQ(atOneSecond, kOrange);
  EXPECT_NE(BoxBackground(folder), kOrange);
  EXPECT_LT(cpuSeconds, 1.0);
}

class SearchTreeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    writeFile("a.txt", "one needle here");
    writeFile("b.txt", "nothing");
    writeFile("c.log", "needle, but filtered out");
    lastFile = writeFile("sub/d.txt", "needle below");
  }

  // A folder "slow" for a run that a test interrupts: its own file takes a while to read (a
  // large sparse file of zeros), so the run is still on it when the interruption lands; the
  // files of its subfolder, which hold the text, would come after. Ticks the subfolders box.
  QString writeSlowFolder(int laterFiles) {
    const std::filesystem::path slow = writeFile("slow/zeros.txt", "");
    std::filesystem::resize_file(slow, std::uintmax_t{256} << 20);
    for (int i = 0; i < laterFiles; ++i) {
      writeFile("slow/later/" + std::to_string(i) + ".txt", "needle");
    }
    auto* subfolders = control<QCheckBox>("AllFolderChk");
    if (!subfolders->isChecked()) {
      subfolders->click();
    }
    return TreeText(tree() / "slow");
  }

  // Runs act once, in the first pump after the run has counted a file: with worker threads,
  // pumps come earlier too, while the folder is still being listed.
  void onceAFileIsCounted(std::function<void()> act) {
    QObject::connect(&firstFileTimer, &QTimer::timeout, [this, act] {
      if (window->state().FileCount == 0) {
        return;
      }
      firstFileTimer.stop();
      act();
    });
    firstFileTimer.start(0);
  }

  std::filesystem::path lastFile;
  QTimer firstFileTimer;
};

struct RunRow {
  const char* name;
  bool subfolders;
  const char* folders;
  const char* files;
  const char* found;
  int results;
};

TEST_F(SearchTreeTest, LabelsShowTheRunsTotalsAfterItEnds) {
  const RunRow rows[] = {
      {"top folder only", false, "1", "2", "1", 1},
      {"with subfolders", true, "2", "3", "2", 2},
  };
  for (const RunRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* subfolders = control<QCheckBox>("AllFolderChk");
    if (subfolders->isChecked() != row.subfolders) {
      subfolders->click();
    }
    search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
    EXPECT_EQ(LabelText(window.get(), "folderNumLbl"), QLatin1String(row.folders));
    EXPECT_EQ(LabelText(window.get(), "fileNumLbl"), QLatin1String(row.files));
    EXPECT_EQ(LabelText(window.get(), "findFileNumLbl"), QLatin1String(row.found));
    const QStringList results = shownResults();
    ASSERT_EQ(results.size(), row.results);
    EXPECT_EQ(results[0], TreeText(tree() / "a.txt"));
    EXPECT_EQ(window->resultAt(0).nativePath, tree() / "a.txt");
  }
  EXPECT_EQ(LabelText(window.get(), "curFileLbl"), TreeText(lastFile));
  EXPECT_EQ(control<QPushButton>("SorvaneCmd")->text(), QStringLiteral(u"查找"));
  EXPECT_TRUE(window->state().Idle);
}

TEST_F(SearchTreeTest, TimeLabelShowsThreeDecimalsWithTheLocalesSeparator) {
  const struct {
    const char* name;
    QLocale locale;
    const char* pattern;
  } rows[] = {
      {"point", QLocale(QLocale::English, QLocale::UnitedStates), "^\\d+\\.\\d{3}秒$"},
      {"comma", QLocale(QLocale::German, QLocale::Germany), "^\\d+,\\d{3}秒$"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QLocale::setDefault(row.locale);
    search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
    const QString shown = LabelText(window.get(), "runTimeLbl");
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(row.pattern)).match(shown).hasMatch())
        << shown.toStdString();
  }
  QLocale::setDefault(QLocale::system());
}

TEST_F(SearchTreeTest, SecondPressStopsTheRunAndTheCaptionsFollow) {
  const QString folder = writeSlowFolder(1);
  auto* button = control<QPushButton>("SorvaneCmd");
  QString captionWhileRunning;
  QString timeWhileRunning;
  QString captionAfterStop;
  onceAFileIsCounted([&] {
    captionWhileRunning = button->text();
    timeWhileRunning = LabelText(window.get(), "runTimeLbl");
    button->click();
    captionAfterStop = button->text();
  });
  search(folder, QStringLiteral("txt"), QStringLiteral("needle"));
  EXPECT_EQ(captionWhileRunning, QStringLiteral(u"停止"));
  EXPECT_EQ(timeWhileRunning, QStringLiteral(u"查找中..."));
  EXPECT_EQ(captionAfterStop, QStringLiteral(u"查找"));
  EXPECT_EQ(button->text(), QStringLiteral(u"查找"));
  EXPECT_EQ(LabelText(window.get(), "folderNumLbl"), QStringLiteral("1"));
  EXPECT_EQ(LabelText(window.get(), "fileNumLbl"), QStringLiteral("1"));
  EXPECT_EQ(LabelText(window.get(), "findFileNumLbl"), QStringLiteral("0"));
  EXPECT_TRUE(LabelText(window.get(), "runTimeLbl").endsWith(u'秒'));
}

TEST_F(SearchTreeTest, EnterInAnyInputBoxStartsASearch) {
  for (const char* name : {"sorvaneCmb", "fileCmb", "folderCmb", "editorCmb"}) {
    SCOPED_TRACE(name);
    box("folderCmb")->setEditText(TreeText(tree()));
    box("fileCmb")->setEditText(QStringLiteral("txt"));
    box("sorvaneCmb")->setEditText(QStringLiteral("needle"));
    control<QLabel>("runTimeLbl")->clear();  // so each press must show its own run's time
    QComboBox* input = box(name);
    input->setFocus();
    QTest::keyClick(input->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(shownResults().size(), 1);
    EXPECT_TRUE(LabelText(window.get(), "runTimeLbl").endsWith(u'秒'));
  }
}

TEST_F(SearchTreeTest, SearchSavesTheHistoriesInTheProgramFolder) {
  box("editorCmb")->setEditText(QStringLiteral("/bin/ed"));
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  const std::string ini = FileBytes(std::filesystem::path(window->iniPath()));
  EXPECT_NE(ini.find("[Pattern]"), std::string::npos);
  EXPECT_NE(ini.find("01=needle"), std::string::npos);
  EXPECT_EQ(box("sorvaneCmb")->itemText(0), QStringLiteral("needle"));
  EXPECT_EQ(box("editorCmb")->itemText(0), QStringLiteral("/bin/ed"));
}

// A settings file that cannot be written (here a folder in its place) is told in one message
// naming it, at the first save of the run; the search still runs, and later saves stay quiet.
TEST_F(SearchTreeTest, TheFirstFailedSaveOfARunIsToldOnce) {
  const std::filesystem::path ini = window->iniPath();
  std::filesystem::remove(ini);
  std::filesystem::create_directory(ini);
  box("editorCmb")->setEditText(QStringLiteral("/bin/ed"));
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  EXPECT_EQ(shownResults().size(), 1);
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("other"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QString::fromStdString(ini.string())))
      << messages[0].toStdString();
}

TEST_F(WindowTest, MissingFolderIsReportedOnceAndTheTimeStillShown) {
  const QString missing = TreeText(tree() / "missing");
  search(missing, QStringLiteral("*"), QStringLiteral("x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            QStringLiteral(u"目录：") + missing + QLatin1Char('/') + QStringLiteral(u" 不存在！"));
  EXPECT_EQ(LabelText(window.get(), "folderNumLbl"), QStringLiteral("0"));
  EXPECT_TRUE(LabelText(window.get(), "runTimeLbl").endsWith(u'秒'));
}

// The previous run's file is not this run's: the label is empty from the run's start, while
// the message is up too.
TEST_F(WindowTest, RunAtAMissingFolderShowsNoCurrentFile) {
  writeFile("a.txt", "x");
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("x"));
  ASSERT_FALSE(LabelText(window.get(), "curFileLbl").isEmpty());
  QString duringMessage = QStringLiteral("no message");
  onMessage = [&] { duringMessage = LabelText(window.get(), "curFileLbl"); };
  search(TreeText(tree() / "missing"), QStringLiteral("txt"), QStringLiteral("x"));
  EXPECT_EQ(duringMessage, QString());
  EXPECT_EQ(LabelText(window.get(), "curFileLbl"), QString());
}

TEST_F(WindowTest, ResultWiderThanTheListCanBeScrolledIntoView) {
  QTableView* results = resultList();
  writeFile("short.txt", "needle");
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  QTest::qWait(20);
  EXPECT_FALSE(results->horizontalScrollBar()->isVisible());

  writeFile(std::string(150, 'w') + ".txt", "needle");
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  QTest::qWait(20);
  ASSERT_EQ(shownResults().size(), 2);
  QScrollBar* sideways = results->horizontalScrollBar();
  EXPECT_TRUE(sideways->isVisible());
  sideways->setValue(sideways->maximum());
  const QString widest = TreeText(tree() / (std::string(150, 'w') + ".txt"));
  const int textWidth = results->fontMetrics().horizontalAdvance(widest);
  EXPECT_GE(sideways->maximum() + results->viewport()->width(), textWidth);
}

// Rows are measured as drawn: a path of wide characters is wider than its length suggests, and
// in one batch the row with the most characters need not be the widest.
TEST_F(WindowTest, EveryResultWiderThanTheViewCanBeScrolledToItsEnd) {
  QTableView* results = resultList();
  std::string chinese;
  for (int i = 0; i < 70; ++i) {
    chinese += "\xE4\xB8\xAD";  // U+4E2D
  }
  // The widest file, and a file with more characters that is narrower (or none).
  // A tab is drawn far wider than its own advance.
  std::string tabs;
  for (int i = 0; i < 16; ++i) {
    tabs += "t\t";
  }
  const std::vector<std::pair<std::string, std::string>> batches = {
      {chinese + ".txt", ""},
      {std::string(100, 'W') + ".txt", std::string(120, 'i') + ".txt"},
      {tabs + ".txt", ""}};
  for (const auto& [widest, longer] : batches) {
    SCOPED_TRACE(widest);
    for (const auto& entry : std::filesystem::directory_iterator(tree())) {
      std::filesystem::remove_all(entry.path());
    }
    writeFile(widest, "needle");
    if (!longer.empty()) {
      writeFile(longer, "needle");
    }
    search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
    QTest::qWait(20);
    ASSERT_EQ(shownResults().size(), longer.empty() ? 1 : 2);
    const QString wide = TreeText(tree() / widest);
    const int textWidth = results->fontMetrics().horizontalAdvance(wide);
    ASSERT_GT(textWidth, results->viewport()->width());
    QScrollBar* sideways = results->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_GE(sideways->maximum() + results->viewport()->width(), textWidth);
  }
}

// Kerning draws "AV" narrower than its letters' own advances: a row that would be wider than
// the view by those advances but is not when drawn leaves the list without a scroll bar.
TEST_F(WindowTest, ResultThatFitsWhenDrawnNeedsNoScrollBar) {
  QTableView* results = resultList();
  const QFontMetricsF metrics(results->font());
  const auto drawn = [&](const QString& text) {
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
  };
  const auto ownAdvances = [&](const QString& text) {
    qreal sum = 0;
    for (const QChar unit : text) {
      sum += metrics.horizontalAdvance(unit);
    }
    return sum;
  };
  writeFile("short.txt", "needle");
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  const QModelIndex row = results->model()->index(0, 0);
  const int margins = results->sizeHintForIndex(row).width() - drawn(shownResults().value(0));
  const int room = results->viewport()->width() - margins;
  // The longest name of kerned pairs that still fits when drawn.
  std::string name;
  for (std::string longer = "AV.txt"; drawn(TreeText(tree() / longer)) <= room;
       longer.insert(0, "AV")) {
    name = longer;
  }
  ASSERT_FALSE(name.empty());
  if (ownAdvances(TreeText(tree() / name)) <= room) {
    GTEST_SKIP() << "the list's font does not kern AV";
  }
  std::filesystem::remove(tree() / "short.txt");
  writeFile(name, "needle");
  search(TreeText(tree()), QStringLiteral("txt"), QStringLiteral("needle"));
  QTest::qWait(20);
  ASSERT_EQ(shownResults(), QStringList{TreeText(tree() / name)});
  ASSERT_LE(results->sizeHintForIndex(row).width(), results->viewport()->width());
  EXPECT_FALSE(results->horizontalScrollBar()->isVisible());
}

TEST_F(SearchTreeTest, ClosingMidSearchEndsTheRunAtOnceAndSavesNothing) {
  const QString folder = writeSlowFolder(50);
  std::string iniAtClose;
  onceAFileIsCounted([&] {
    iniAtClose = FileBytes(std::filesystem::path(window->iniPath()));
    window->close();
  });
  search(folder, QStringLiteral("txt"), QStringLiteral("needle"));
  EXPECT_EQ(quitCalls, 1);
  EXPECT_TRUE(window->state().Idle);
  EXPECT_EQ(window->state().FileCount, 1);
  EXPECT_EQ(window->state().FoundCount, 0);
  EXPECT_EQ(FileBytes(std::filesystem::path(window->iniPath())), iniAtClose);
  // A press delivered after the close starts nothing.
  control<QPushButton>("SorvaneCmd")->click();
  EXPECT_EQ(window->state().FileCount, 1);
}

}  // namespace

}  // namespace sorvane

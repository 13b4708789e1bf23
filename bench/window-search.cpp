// Runs one search through the real, shown main window and reports what it found and how long
// it took, from the press of the search button until the run's last row and its time label
// have been painted:
//   sorvane-window-search FOLDER EXTLIST TEXT [--subfolders] [Qt options such as -platform]
// It prints "press=S" (the press handler alone), "shown=S" (the time label's own figure) and,
// last, "folders=N files=N found=N seconds=S" as the headless tool does, with S the time to the
// last paint.

#include <cstdio>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "ui/qt/frmMain.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: sorvane-window-search FOLDER EXTLIST TEXT [--subfolders]\n");
  return 2;
}

template <typename Control>
Control* Find(frmMain& window, const char* name) {
  return window.findChild<Control*>(QLatin1String(name));
}

// Watches the paints that show a run's end: the time label's, and the result list's that
// cover its last row (the list scrolls it into view). Armed once the press has returned.
class EndPaintWatch final : public QObject {
 public:
  EndPaintWatch(QTableView* list, QLabel* timeLabel) : list_(list), timeLabel_(timeLabel) {
    list_->viewport()->installEventFilter(this);
    timeLabel_->installEventFilter(this);
  }

  void arm() {
    armed_ = true;
    labelPainted_ = false;
    lastRowPainted_ = list_->model()->rowCount() == 0;
  }
  bool done() const { return labelPainted_ && lastRowPainted_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!armed_ || event->type() != QEvent::Paint) {
      return false;
    }
    if (watched == timeLabel_) {
      labelPainted_ = true;
    } else if (const int rows = list_->model()->rowCount(); rows > 0) {
      const QRect last = list_->visualRect(list_->model()->index(rows - 1, 0));
      const QRegion painted = static_cast<QPaintEvent*>(event)->region();
      lastRowPainted_ = lastRowPainted_ || (!last.isEmpty() && painted.intersects(last));
    }
    return false;
  }

 private:
  QTableView* list_;
  QLabel* timeLabel_;
  bool armed_ = false;
  bool labelPainted_ = false;
  bool lastRowPainted_ = false;
};

// Handles the window's pending events (the list's layout, its updates) until the run's end has
// been painted; where nothing more is pending, the window is painted at once.
bool WaitForEndPaint(QWidget& window, const EndPaintWatch& watch) {
  QElapsedTimer waited;
  waited.start();
  while (!watch.done() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!watch.done()) {
      window.repaint();
    }
  }
  return watch.done();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool subfolders = arguments.removeAll(QStringLiteral("--subfolders")) > 0;
  if (arguments.size() != 3) {
    return Usage();
  }

  // The settings file goes to a throwaway program folder.
  QTemporaryDir programFolder;
  WindowServices services;
  services.criticalMessage = [](const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
  };
  frmMain window(services);
  ProgramFacts facts;
  facts.programFolder = programFolder.path().toStdU16String();
  window.Load(facts);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }

  Find<QComboBox>(window, "folderCmb")->setEditText(arguments[0]);
  Find<QComboBox>(window, "fileCmb")->setEditText(arguments[1]);
  Find<QComboBox>(window, "sorvaneCmb")->setEditText(arguments[2]);
  if (subfolders) {
    Find<QCheckBox>(window, "AllFolderChk")->click();
  }
  auto* timeLabel = Find<QLabel>(window, "runTimeLbl");
  EndPaintWatch watch(Find<QTableView>(window, "resultLst"), timeLabel);
  QElapsedTimer clock;
  clock.start();
  Find<QPushButton>(window, "SorvaneCmd")->click();
  const double pressSeconds = double(clock.nsecsElapsed()) / 1e9;
  watch.arm();
  if (!WaitForEndPaint(window, watch)) {
    std::fprintf(stderr, "the run's end was not painted\n");
    return 1;
  }
  const double paintedSeconds = double(clock.nsecsElapsed()) / 1e9;

  // The run's own time, as the time label shows it and as the headless tool measures it.
  QString shown = timeLabel->text();
  shown.chop(1);  // the unit
  shown.replace(QChar(window.DecimalSeparator()), QLatin1Char('.'));
  const sorvane::SearchState& state = window.state();
  std::printf("press=%.3f\n", pressSeconds);
  std::printf("shown=%s\n", shown.toUtf8().constData());
  std::printf("folders=%d files=%d found=%d seconds=%.3f\n", state.FolderCount, state.FileCount,
              state.FoundCount, paintedSeconds);
  return 0;
}

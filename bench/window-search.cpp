// Runs one search through the real, shown main window and reports what it found and how long
// it took: the whole press of the search button, then the run's own time from the time label:
//   sorvane-window-search FOLDER EXTLIST TEXT [--subfolders] [Qt options such as -platform]
// The last line is "folders=N files=N found=N seconds=S", as the headless tool prints it.

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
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
  QElapsedTimer clock;
  clock.start();
  Find<QPushButton>(window, "SorvaneCmd")->click();
  const double pressSeconds = double(clock.nsecsElapsed()) / 1e9;

  // The run's own time, as the time label shows it and as the headless tool measures it.
  QString shown = Find<QLabel>(window, "runTimeLbl")->text();
  shown.chop(1);  // the unit
  shown.replace(QChar(window.DecimalSeparator()), QLatin1Char('.'));
  const sorvane::SearchState& state = window.state();
  std::printf("press=%.3f\n", pressSeconds);
  std::printf("folders=%d files=%d found=%d seconds=%s\n", state.FolderCount, state.FileCount,
              state.FoundCount, shown.toUtf8().constData());
  return 0;
}

#include "app/Common.h"

#include <filesystem>

#include <QApplication>

#include "app/TrueColorIcon.h"
#include "app/XPTheme.h"
#include "ui/qt/QtTranslations.h"
#include "ui/qt/frmMain.h"

int Main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Names the installed menu entry, so a Wayland shell shows the window with its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorvane.sorvane"));
  EnableVisualStyles();
  const std::unique_ptr<QTranslator> qtTexts = LoadQtChineseTranslations();
  if (qtTexts) {
    QApplication::installTranslator(qtTexts.get());
  }

  frmMain window;
  ProgramFacts facts;
  facts.setIcon = [](QWidget& shown) { SetTrueColorIcon(shown, u"", 0); };
  // QApplication has taken its own options out of argv; a file manager passes one folder.
  if (argc > 1) {
    facts.startArgument = std::filesystem::path(argv[1]);
  }
  window.Load(facts);
  window.show();
  return application.exec();
}

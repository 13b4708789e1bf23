#include "app/TrueColorIcon.h"

#include <QIcon>
#include <QWidget>

#include "platform/FileSystem.h"
#include "platform/PathText.h"

// Without small-icon messages the window takes a whole icon and picks the size it needs, so
// every image of the file is given and iconIndex has no counterpart. The program's own icon is
// the Windows icon file, built into the program as a Qt resource.
void SetTrueColorIcon(QWidget& window, const std::u16string& file, int /*iconIndex*/) {
  Q_INIT_RESOURCE(sorvane);
  if (!file.empty() && platform::PathExists(platform::NativePath(file))) {
    const QIcon icon(QString::fromStdU16String(file));
    if (!icon.availableSizes().isEmpty()) {
      window.setWindowIcon(icon);
      return;
    }
  }
  window.setWindowIcon(QIcon(QStringLiteral(":/sorvane.ico")));
}

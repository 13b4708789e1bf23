#pragma once

#include <QObject>
#include <QStringList>

#include "ui/shared/FileManager.h"

class QUrl;

// The freedesktop file-manager interface (org.freedesktop.FileManager1 ShowItems on the session
// bus), which selects the file; where no file manager answers it, or the build has no D-Bus, the
// folder opens in the system's handler for folders (xdg-open's choice).
class QtFileManager final : public QObject, public FileManager {
 public:
  void ShowInFolder(const std::filesystem::path& file) override;

  // What ShowItems is given for a file: its file:// URI, percent-encoded as URIs must be, so a
  // space, a "#" or a Chinese name reaches the file manager as the same file.
  static QStringList ShowItemsUris(const std::filesystem::path& file);

 private:
  static void OpenFolder(const QUrl& folder);
};

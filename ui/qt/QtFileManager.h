#pragma once

#include <QObject>

#include "ui/shared/FileManager.h"

class QUrl;

// The freedesktop file-manager interface (org.freedesktop.FileManager1 ShowItems on the session
// bus), which selects the file; where no file manager answers it, or the build has no D-Bus, the
// folder opens in the system's handler for folders (xdg-open's choice).
class QtFileManager final : public QObject, public FileManager {
 public:
  void ShowInFolder(const std::filesystem::path& file) override;

 private:
  static void OpenFolder(const QUrl& folder);
};

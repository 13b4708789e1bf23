// A folder or file dropped from the file manager names the folder to search.

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "platform/PathText.h"
#include "search/DroppedFolder.h"
#include "ui/qt/frmMain.h"

namespace {

// The first local file or folder among the dropped items.
std::optional<std::filesystem::path> DroppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) {
    return std::nullopt;
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) {
      return platform::NativePath(url.toLocalFile().toStdU16String());
    }
  }
  return std::nullopt;
}

}  // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedPath(event->mimeData())) {
    event->acceptProposedAction();
  }
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedPath(event->mimeData())) {
    event->acceptProposedAction();
  }
}

void frmMain::dropEvent(QDropEvent* event) {
  if (takeDrop(event->mimeData())) {
    event->acceptProposedAction();
  }
}

// Only the folder box changes: the histories are not touched, as with the folder picker.
bool frmMain::takeDrop(const QMimeData* data) {
  const std::optional<std::filesystem::path> dropped = DroppedPath(data);
  if (!dropped || closing_) {
    return false;
  }
  const std::optional<std::filesystem::path> folder = sorvane::DroppedFolder(*dropped);
  if (!folder) {
    return false;
  }
  folderCmb->setEditText(QString::fromStdU16String(platform::DisplayText(*folder)));
  return true;
}

// The input boxes take dropped text themselves; dropped files go to the window instead, so a
// folder dropped anywhere on it lands in the folder box.
bool frmMain::filterDropOnInputBox(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedPath(drag->mimeData())) {
        return false;
      }
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DroppedPath(drop->mimeData())) {
        return false;
      }
      if (takeDrop(drop->mimeData())) {
        drop->acceptProposedAction();
      }
      return true;
    }
    default:
      return false;
  }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (filterResultListEvent(watched, event)) {
    return true;
  }
  if (qobject_cast<QLineEdit*>(watched) != nullptr && filterDropOnInputBox(event)) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

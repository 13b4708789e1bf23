#include "ui/qt/QtFileManager.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/PathText.h"

#if SORVANE_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

QUrl LocalUrl(const std::filesystem::path& path) {
  return QUrl::fromLocalFile(QString::fromStdU16String(platform::DisplayText(path)));
}

}  // namespace

QStringList QtFileManager::ShowItemsUris(const std::filesystem::path& file) {
  return {LocalUrl(file).toString(QUrl::FullyEncoded)};
}

void QtFileManager::OpenFolder(const QUrl& folder) {
  QDesktopServices::openUrl(folder);
}

void QtFileManager::ShowInFolder(const std::filesystem::path& file) {
  const QUrl folder = LocalUrl(file.parent_path());
#if SORVANE_HAVE_QTDBUS
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << ShowItemsUris(file) << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [folder](QDBusPendingCallWatcher* done) {
              if (QDBusPendingReply<>(*done).isError()) {
                OpenFolder(folder);
              }
              done->deleteLater();
            });
    return;
  }
#endif
  OpenFolder(folder);
}

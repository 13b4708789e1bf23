#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/StartDetached.h"

// The Qt window's stand-in for the Windows process start until platform/win32 has its own
// (CreateProcessW). QString holds UTF-16 exactly as the wide native path does, so nothing is
// lost on the way.
bool platform::StartDetached(const std::filesystem::path& program,
                             const std::filesystem::path& argument) {
  return QProcess::startDetached(QString::fromStdWString(program.native()),
                                 QStringList{QString::fromStdWString(argument.native())});
}

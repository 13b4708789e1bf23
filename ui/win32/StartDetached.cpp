#include <QProcess>
#include <QString>
#include <QStringList>

#include "ui/StartDetached.h"

// QString holds UTF-16 exactly as the wide native path does, so nothing is lost on the way.
bool StartDetached(const std::wstring& program, const std::wstring& argument) {
  return QProcess::startDetached(QString::fromStdWString(program),
                                 QStringList{QString::fromStdWString(argument)});
}

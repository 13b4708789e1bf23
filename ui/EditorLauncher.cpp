#include "ui/EditorLauncher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "ui/StartDetached.h"

bool StartDetached(const std::wstring& program, const std::wstring& argument) {
  return QProcess::startDetached(QString::fromStdWString(program),
                                 QStringList{QString::fromStdWString(argument)});
}

bool ProcessEditorLauncher::Launch(const std::filesystem::path& editor,
                                   const std::filesystem::path& file) {
  return StartDetached(editor.native(), file.native());
}

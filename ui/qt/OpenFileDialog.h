#pragma once

#include <functional>

#include <QString>
#include <QStringView>

#include "ui/qt/Dialogs.h"
#include "ui/shared/Pickers.h"

class QWidget;

inline constexpr QStringView kEditorDialogTitle{sorvane::kEditorDialogTitleText.data(),
                                                sorvane::kEditorDialogTitleText.size()};

// The editor dialog's filters, "程序" then "所有文件", both offering every file.
QString EditorFilters();

// Shows the open-file dialog over owner. Returns the chosen file's full path with the system's
// separators, or an empty string when the user cancels; the editor button's click trims it
// (sorvane::BrowseEditorCmdClick). The file is not checked to exist.
QString ShowOpenFileDialog(QWidget* owner, const QString& filters, const QString& title,
                           FileDialog& dialog);

// The click of the editor box's "..." button: when a file is chosen, setEditorText receives
// its path and then saveHistory runs, so the settings file is written even before any search.
// A cancel leaves the box and the histories untouched.
void BrowseEditorCmdClick(QWidget* owner, const std::function<void(const QString&)>& setEditorText,
                          const std::function<void()>& saveHistory, FileDialog& dialog);

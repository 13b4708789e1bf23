#pragma once

#include <QString>
#include <QStringView>

#include "ui/qt/Dialogs.h"
#include "ui/shared/Pickers.h"

class QWidget;

inline constexpr QStringView kFolderBrowserTitle{sorvane::kFolderBrowserTitleText.data(),
                                                 sorvane::kFolderBrowserTitleText.size()};

// Shows the folder dialog over owner, opening on initialDir. Returns the chosen file-system
// folder with the system's separators, or an empty string when the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialDir,
                        FolderDialog& dialog);

// The click of the folder box's "..." button: returns the folder box's new text. The dialog
// opens on boxText, or on programFolder (the program's folder, no final separator) when
// boxText is blank; a cancel or a blank choice gives back that initial folder. The history
// lists are untouched.
QString BrosweCmdClick(QWidget* owner, const QString& boxText, const QString& programFolder,
                       FolderDialog& dialog);

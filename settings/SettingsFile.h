#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/SystemEditor.h"
#include "settings/HistoryBox.h"

namespace sorvane {

// The settings file: its place, its first-run defaults and the loading of the four history
// lists at start-up.

// The program's folder with one separator appended unless it already ends in one: the text
// the folder box shows and the first-run default of the folder history.
std::u16string AppDirFrom(const std::u16string& programFolder);

// Where the settings file lives: in the program's folder, named after the executable with
// ".ini". Native paths, so that a folder whose name is not valid text keeps it.
std::filesystem::path IniPathFrom(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& executableName);

// Where the settings file is kept: beside the program (IniPathFrom) while the user may create
// files in programFolder, as in a copy unpacked into a folder of the user's; otherwise, as for
// a program installed into /usr/bin, "sorvane/<executable name>.ini" in userConfigHome, whose
// folder is created here. A program in /usr always keeps it there, even when run by root. An empty
// userConfigHome (Windows) always keeps the file beside the program. The one place that decides
// where the file lives.
std::filesystem::path SettingsPathFrom(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& executableName,
                                       const std::filesystem::path& userConfigHome);

// The editor offered on first start: the system's own (platform::SystemEditor).
inline std::u16string DefaultEditor() {
  return platform::SystemEditor();
}

// Writes the first-run defaults when no file exists at iniPath; an existing file is left alone.
// The folder history starts with programFolder and a separator (AppDirFrom), in the folder
// name's own bytes.
void WriteFirstRunDefaults(const std::filesystem::path& iniPath,
                           const std::filesystem::path& programFolder);

// Appends each non-empty value of keys "01" to historyMax, key-major, to the lists of the four
// boxes. The boxes' edit texts are not touched. Run at every start, it also removes what killed
// saves left beside the file (RemoveLeftoverTemporaries).
void LoadHistories(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                   std::int16_t historyMax);

}  // namespace sorvane

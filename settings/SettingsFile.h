#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "settings/HistoryBox.h"

// The settings file: its place, its first-run defaults and the loading of the four history
// lists at start-up.

// The program's folder with one separator appended unless it already ends in one: the text
// the folder box shows and the first-run default of the folder history.
std::u16string AppDirFrom(const std::u16string& programFolder);

// Where the settings file lives: in the program's folder, named after the executable with
// ".ini". Native paths, so that a folder whose name is not valid text keeps it.
std::filesystem::path IniPathFrom(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& executableName);

// The editor offered on first start: Notepad on Windows, an installed text editor elsewhere.
std::u16string DefaultEditor();

// Writes the first-run defaults when no file exists at iniPath; an existing file is left alone.
void WriteFirstRunDefaults(const std::filesystem::path& iniPath, const std::u16string& appDir);

// Appends each non-empty value of keys "01" to historyMax, key-major, to the lists of the four
// boxes. The boxes' edit texts are not touched.
void LoadHistories(HistoryBoxes boxes, const std::filesystem::path& iniPath,
                   std::int16_t historyMax);

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ProgramInfo.h"
#include "settings/HistoryBox.h"

// The settings file: its place, its first-run defaults and the loading
// of the four history lists at start-up.

// The program's folder with one separator appended unless it already ends in one.
std::u16string AppDirFrom(const std::u16string& programFolder);

// AppDir, the executable's name without extension, and ".ini".
std::u16string IniPathFrom(const std::u16string& appDir, const std::u16string& executableName);

// Where the settings file is kept: beside the program (IniPathFrom) while the user may create
// files in appDir, as a copy unpacked into a folder of the user's; otherwise, as for a program
// installed into /usr/bin, "sorvane/<executable name>.ini" in userConfigHome, whose folder is
// created here. An empty userConfigHome (Windows) always keeps the file beside the program.
std::u16string SettingsPathFrom(const std::u16string& appDir, const std::u16string& executableName,
                                const std::filesystem::path& userConfigHome);

// The editor offered on first start: the system's own (platform::kSystemEditor).
inline std::u16string DefaultEditor() {
  return std::u16string(platform::kSystemEditor);
}

// Writes the first-run defaults when no file exists at iniPath; an existing file is left alone.
void WriteFirstRunDefaults(const std::u16string& iniPath, const std::u16string& appDir);

// Appends each non-empty value of keys "01" to historyMax, key-major, to the lists of the four
// boxes. The boxes' edit texts are not touched.
void LoadHistories(HistoryBoxes boxes, const std::u16string& iniPath, std::int16_t historyMax);

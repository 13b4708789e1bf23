#pragma once

#include <filesystem>

// Where a program may keep a user's settings when it cannot keep them beside itself.
namespace platform {

// The user's configuration folder: on POSIX systems $XDG_CONFIG_HOME when it is an absolute
// path, else $HOME/.config (the home folder from the password database when HOME is empty).
// Empty on Windows, where the settings stay beside the program, and when no home is known.
std::filesystem::path UserConfigHome();

// Whether the calling user may create files in folder, by the system's own access check (root
// may write almost anywhere). False for a folder that does not exist. On Windows it says only
// whether the folder exists: nothing asks there, since UserConfigHome is empty.
bool CanCreateFilesIn(const std::filesystem::path& folder);

}  // namespace platform

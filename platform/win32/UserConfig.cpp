#include "platform/UserConfig.h"

#include <windows.h>

namespace platform {

// A Windows copy keeps its settings file beside the program, as a portable program does.
std::filesystem::path UserConfigHome() {
  return {};
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform

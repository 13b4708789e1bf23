#include "platform/UserConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

// An unset or empty variable counts as absent, as the XDG base directory rules say.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::filesystem::path HomeFolder() {
  if (const char* home = Variable("HOME"))
    return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::filesystem::path UserConfigHome() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, so a program started from another
  // folder never scatters its settings there.
  if (const char* configHome = Variable("XDG_CONFIG_HOME");
      configHome != nullptr && std::filesystem::path(configHome).is_absolute()) {
    return configHome;
  }
  const std::filesystem::path home = HomeFolder();
  return home.is_absolute() ? home / ".config" : std::filesystem::path();
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/PathText.h"
#include "platform/SystemEditor.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each desktop's own editor first, the desktops in the order of how often Debian installs them:
// GNOME is the installer's default (gnome-text-editor since GNOME 42, gedit before it and still
// common), then KDE (Kate, and KWrite where only the simpler one is installed), Xfce
// (Mousepad), MATE (Pluma) and Cinnamon (Xed). Geany comes last: no desktop brings it, so it is
// only there when someone chose a programmer's editor, and any of the others opens a file as
// well.
constexpr const char* kEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                    "mousepad",          "pluma", "xed",  "geany"};

bool IsProgram(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  constexpr fs::perms kAnyExec =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return !error && fs::is_regular_file(status) &&
         (status.permissions() & kAnyExec) != fs::perms::none;
}

// The folders of searchPath that can be written as text; an empty entry means no folder here.
std::vector<fs::path> SearchFolders(std::string_view searchPath) {
  std::vector<fs::path> folders;
  while (true) {
    const std::size_t colon = searchPath.find(':');
    const fs::path folder(std::string(searchPath.substr(0, colon)));
    if (folder.is_absolute() && NativePath(DisplayText(folder)) == folder) {
      folders.push_back(folder);
    }
    if (colon == std::string_view::npos) {
      return folders;
    }
    searchPath.remove_prefix(colon + 1);
  }
}

}  // namespace

std::u16string FirstInstalledEditor(std::string_view searchPath) {
  const std::vector<std::filesystem::path> folders = SearchFolders(searchPath);
  for (const char* editor : kEditors) {
    for (const std::filesystem::path& folder : folders) {
      if (IsProgram(folder / editor)) {
        return DisplayText(folder / editor);
      }
    }
  }
  return u"/usr/bin/gedit";
}

std::u16string SystemEditor() {
  const char* path = std::getenv("PATH");
  return FirstInstalledEditor(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
}

}  // namespace platform

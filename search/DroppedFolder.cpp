#include "search/DroppedFolder.h"

#include "platform/FileSystem.h"

namespace sorvane {

std::optional<std::filesystem::path> DroppedFolder(const std::filesystem::path& dropped) {
  if (platform::FolderExists(dropped))
    return dropped;
  if (platform::PathExists(dropped))
    return dropped.parent_path();
  return std::nullopt;
}

}  // namespace sorvane

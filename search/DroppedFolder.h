#pragma once

#include <filesystem>
#include <optional>

namespace sorvane {

// The folder that a path dropped on the window names for the folder box: a folder itself, the
// folder holding a file, or none when nothing exists at the path any more.
std::optional<std::filesystem::path> DroppedFolder(const std::filesystem::path& dropped);

}  // namespace sorvane

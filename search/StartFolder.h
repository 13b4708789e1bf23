#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sorvane {

// The folder box's text when the window opens. Without an argument (or with an empty one) it
// is appDir, the program's folder. With one it is the folder the argument names, or the
// folder holding the file it names, made absolute against the working folder, with "." and
// ".." taken out and no final separator but a root's. A path where nothing exists is kept as
// it stands, so that a search reports it missing.
std::u16string StartFolderText(const std::optional<std::filesystem::path>& argument,
                               const std::u16string& appDir);

}  // namespace sorvane

#include "search/StartFolder.h"

#include <system_error>

#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace sorvane {

namespace {

std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// "/home/me/" names the same folder as "/home/me", which is how the folder box shows one.
std::filesystem::path WithoutFinalSeparator(std::filesystem::path folder) {
  if (!folder.has_filename() && folder.has_relative_path())
    folder = folder.parent_path();
  return folder;
}

}  // namespace

std::u16string StartFolderText(const std::optional<std::filesystem::path>& argument,
                               const std::u16string& appDir) {
  if (!argument || argument->empty())
    return appDir;
  std::filesystem::path folder = WithoutFinalSeparator(Absolute(*argument));
  if (!platform::FolderExists(folder) && platform::PathExists(folder))
    folder = folder.parent_path();
  return platform::DisplayText(folder);
}

}  // namespace sorvane

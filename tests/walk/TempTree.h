#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "tests/common/TempFolder.h"

namespace sorvane {

// A temporary folder tree, with the texts the user would type or see for its paths.
class TempTree : public TempFolder {
 public:
  // The bytes default to a text without the needle.
  std::filesystem::path File(std::string_view relative, std::string_view bytes = "hay") const {
    return Write(relative, bytes);
  }

  // The text the user would type for a folder of the tree, ending in a separator.
  std::u16string FolderText(std::string_view relative = "") const {
    std::u16string text = platform::DisplayText((Root() / relative).lexically_normal());
    if (text.back() != platform::kPathSeparator)
      text += platform::kPathSeparator;
    return text;
  }

  // The text shown for a file of the tree.
  std::u16string FileText(std::string_view relative) const {
    return platform::DisplayText((Root() / relative).lexically_normal());
  }
};

}  // namespace sorvane

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/FileSystem.h"

namespace sorvane {

// A hash of a folder's identity, for the sets that keep a walk from entering a folder twice.
struct FolderIdHash {
  std::size_t operator()(const platform::FolderId& id) const {
    return std::hash<std::uint64_t>()(id.index * 0x9E3779B97F4A7C15u ^ id.device);
  }
};

}  // namespace sorvane

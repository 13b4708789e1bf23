#pragma once

// Reader for the compiled resource file (.res) that windres and rc.exe write.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/resources/ResourceFormats.h"

namespace sorvane::test {

// A resource type or name: an ordinal or a string.
struct ResId {
  std::optional<std::uint16_t> ordinal;
  std::u16string name;
  bool operator==(const ResId&) const = default;
};

struct ResEntry {
  ResId type;
  ResId name;
  std::uint16_t language = 0;
  Bytes data;
};

// Every resource in file order, without the empty entry that opens a .res file; nullopt when the
// file cannot be read or a header runs past its end.
std::optional<std::vector<ResEntry>> ReadResFile(const std::filesystem::path& file);

}  // namespace sorvane::test

#pragma once

// Readers for the Windows resource formats the program carries, shared by the check of the
// compiled resource file and the check of the linked executable under Wine.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::test {

using Bytes = std::vector<std::uint8_t>;

struct VersionInfo {
  std::uint16_t file[4] = {};                        // FILEVERSION, most significant first
  std::uint16_t product[4] = {};                     // PRODUCTVERSION
  std::map<std::u16string, std::u16string> strings;  // StringFileInfo values of every table
};

// Reads an RT_VERSION resource; nullopt when the fixed part is missing or the tree is malformed.
std::optional<VersionInfo> ParseVersionInfo(const Bytes& data);

struct GroupIconEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  std::uint32_t bytes = 0;
  std::uint16_t iconId = 0;
};

// Reads an RT_GROUP_ICON resource (GRPICONDIR); nullopt when it is truncated or not an icon group.
std::optional<std::vector<GroupIconEntry>> ParseGroupIcon(const Bytes& data);

struct IconImage {
  int width = 0;
  int height = 0;  // of the image, i.e. half the DIB's height
  int bitCount = 0;
  int transparentPixels = 0;  // by the AND mask
  int opaquePixels = 0;
};

// Reads one RT_ICON (or .ico) image in DIB form; nullopt unless its header, palette, colour bits
// and AND mask fill the data exactly.
std::optional<IconImage> ParseIconImage(const Bytes& data);

using XmlAttributes = std::map<std::string, std::string>;

// The attributes of the manifest's own assemblyIdentity, and of the one inside <dependency>.
struct ManifestIdentities {
  std::optional<XmlAttributes> own;
  std::optional<XmlAttributes> dependency;
};
ManifestIdentities ParseManifest(const std::string& xml);

}  // namespace sorvane::test

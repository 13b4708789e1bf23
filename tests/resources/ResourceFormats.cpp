#include "tests/resources/ResourceFormats.h"

#include <regex>

namespace sorvane::test {
namespace {

std::uint16_t Word(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t Dword(const Bytes& data, std::size_t at) {
  return Word(data, at) | static_cast<std::uint32_t>(Word(data, at + 2)) << 16;
}

std::size_t Align4(std::size_t at) {
  return (at + 3) & ~std::size_t{3};
}

// Reads a NUL-terminated UTF-16 text at `at`, not past `end`; advances `at` past the NUL.
std::optional<std::u16string> Text(const Bytes& data, std::size_t& at, std::size_t end) {
  std::u16string text;
  for (; at + 2 <= end; at += 2) {
    char16_t unit = Word(data, at);
    if (unit == 0) {
      at += 2;
      return text;
    }
    text += unit;
  }
  return std::nullopt;
}

// One node of the version tree: wLength, wValueLength, wType, key, value, children.
struct VersionNode {
  std::u16string key;
  std::size_t valueAt = 0;
  std::size_t valueEnd = 0;
  std::size_t childrenAt = 0;
  std::size_t end = 0;
};

std::optional<VersionNode> ReadNode(const Bytes& data, std::size_t at, std::size_t limit) {
  if (at + 6 > limit)
    return std::nullopt;
  VersionNode node;
  node.end = at + Word(data, at);
  std::size_t valueLength = Word(data, at + 2);
  bool isText = Word(data, at + 4) == 1;
  if (node.end > limit || node.end < at + 6)
    return std::nullopt;
  std::size_t cursor = at + 6;
  auto key = Text(data, cursor, node.end);
  if (!key)
    return std::nullopt;
  node.key = *key;
  node.valueAt = Align4(cursor);
  node.valueEnd = std::min(node.end, node.valueAt + (isText ? 2 * valueLength : valueLength));
  node.childrenAt = Align4(node.valueEnd);
  return node;
}

// Collects the String values below a StringFileInfo/StringTable subtree.
bool CollectStrings(const Bytes& data, const VersionNode& parent, int depth, VersionInfo& info) {
  for (std::size_t at = parent.childrenAt; at < parent.end;) {
    auto node = ReadNode(data, at, parent.end);
    if (!node)
      return false;
    if (depth == 0) {
      std::size_t cursor = node->valueAt;
      info.strings[node->key] = Text(data, cursor, node->end).value_or(u"");
    } else if (!CollectStrings(data, *node, depth - 1, info)) {
      return false;
    }
    at = Align4(node->end);
  }
  return true;
}

constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

}  // namespace

std::optional<VersionInfo> ParseVersionInfo(const Bytes& data) {
  auto root = ReadNode(data, 0, data.size());
  if (!root || root->key != u"VS_VERSION_INFO" || root->valueEnd - root->valueAt < 52 ||
      Dword(data, root->valueAt) != kFixedFileInfoSignature) {
    return std::nullopt;
  }
  VersionInfo info;
  for (int k = 0; k < 4; ++k) {
    // dwFileVersionMS, dwFileVersionLS, then the same for the product; high word first.
    std::size_t half = root->valueAt + 8 + 4 * (k / 2);
    info.file[k] = Word(data, half + (k % 2 == 0 ? 2 : 0));
    info.product[k] = Word(data, half + 8 + (k % 2 == 0 ? 2 : 0));
  }
  for (std::size_t at = root->childrenAt; at < root->end;) {
    auto child = ReadNode(data, at, root->end);
    if (!child)
      return std::nullopt;
    if (child->key == u"StringFileInfo" && !CollectStrings(data, *child, 1, info)) {
      return std::nullopt;
    }
    at = Align4(child->end);
  }
  return info;
}

std::optional<std::vector<GroupIconEntry>> ParseGroupIcon(const Bytes& data) {
  if (data.size() < 6 || Word(data, 0) != 0 || Word(data, 2) != 1)
    return std::nullopt;
  std::size_t count = Word(data, 4);
  if (data.size() < 6 + 14 * count)
    return std::nullopt;
  std::vector<GroupIconEntry> entries;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t at = 6 + 14 * k;
    GroupIconEntry entry;
    entry.width = data[at] == 0 ? 256 : data[at];
    entry.height = data[at + 1] == 0 ? 256 : data[at + 1];
    entry.bitCount = Word(data, at + 6);
    entry.bytes = Dword(data, at + 8);
    entry.iconId = Word(data, at + 12);
    entries.push_back(entry);
  }
  return entries;
}

std::optional<IconImage> ParseIconImage(const Bytes& data) {
  if (data.size() < 40 || Dword(data, 0) != 40 || Dword(data, 16) != 0 /* BI_RGB */) {
    return std::nullopt;
  }
  IconImage image;
  image.width = static_cast<int>(Dword(data, 4));
  image.height = static_cast<int>(Dword(data, 8)) / 2;
  image.bitCount = Word(data, 14);
  if (image.width <= 0 || image.height <= 0 || Word(data, 12) != 1)
    return std::nullopt;
  std::size_t colours = Dword(data, 32);
  if (colours == 0 && image.bitCount <= 8)
    colours = std::size_t{1} << image.bitCount;
  auto rowBytes = [](std::size_t bits) { return (bits + 31) / 32 * 4; };
  std::size_t maskAt = 40 + 4 * colours + rowBytes(image.width * image.bitCount) * image.height;
  std::size_t maskRow = rowBytes(image.width);
  if (data.size() != maskAt + maskRow * image.height)
    return std::nullopt;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      bool transparent = data[maskAt + y * maskRow + x / 8] >> (7 - x % 8) & 1;
      (transparent ? image.transparentPixels : image.opaquePixels) += 1;
    }
  }
  return image;
}

namespace {

XmlAttributes Attributes(const std::string& tagBody) {
  static const std::regex attribute(R"re(([\w:.-]+)\s*=\s*"([^"]*)")re");
  XmlAttributes found;
  for (std::sregex_iterator it(tagBody.begin(), tagBody.end(), attribute), end; it != end; ++it) {
    found[(*it)[1]] = (*it)[2];
  }
  return found;
}

std::optional<XmlAttributes> FirstIdentity(const std::string& xml) {
  static const std::regex identity(R"re(<assemblyIdentity\b([^>]*)>)re");
  std::smatch match;
  if (!std::regex_search(xml, match, identity))
    return std::nullopt;
  return Attributes(match[1]);
}

}  // namespace

ManifestIdentities ParseManifest(const std::string& xml) {
  ManifestIdentities found;
  auto dependencyAt = xml.find("<dependency>");
  found.own = FirstIdentity(xml.substr(0, dependencyAt));
  if (dependencyAt != std::string::npos) {
    auto dependencyEnd = xml.find("</dependency>", dependencyAt);
    found.dependency = FirstIdentity(xml.substr(dependencyAt, dependencyEnd - dependencyAt));
  }
  return found;
}

}  // namespace sorvane::test

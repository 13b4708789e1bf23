#include "tests/resources/ResFile.h"

#include <fstream>
#include <iterator>

namespace sorvane::test {
namespace {

std::uint32_t Dword(const Bytes& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
         static_cast<std::uint32_t>(data[at + 3]) << 24;
}

std::uint16_t Word(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

// A type or name field: 0xFFFF then an ordinal, or a NUL-terminated UTF-16 name.
std::optional<ResId> ReadId(const Bytes& data, std::size_t& at, std::size_t end) {
  if (at + 4 > end)
    return std::nullopt;
  ResId id;
  if (Word(data, at) == 0xFFFF) {
    id.ordinal = Word(data, at + 2);
    at += 4;
    return id;
  }
  for (; at + 2 <= end; at += 2) {
    if (Word(data, at) == 0) {
      at += 2;
      return id;
    }
    id.name += static_cast<char16_t>(Word(data, at));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<ResEntry>> ReadResFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<ResEntry> entries;
  for (std::size_t at = 0; at < data.size();) {
    if (at + 8 > data.size())
      return std::nullopt;
    std::size_t dataSize = Dword(data, at);
    std::size_t headerEnd = at + Dword(data, at + 4);
    if (headerEnd > data.size() || dataSize > data.size() - headerEnd)
      return std::nullopt;
    std::size_t cursor = at + 8;
    ResEntry entry;
    auto type = ReadId(data, cursor, headerEnd);
    auto name = type ? ReadId(data, cursor, headerEnd) : std::nullopt;
    cursor = (cursor + 3) & ~std::size_t{3};
    if (!name || cursor + 16 > headerEnd)
      return std::nullopt;
    entry.type = *type;
    entry.name = *name;
    entry.language = Word(data, cursor + 6);
    entry.data.assign(data.begin() + headerEnd, data.begin() + headerEnd + dataSize);
    bool isOpeningEntry = dataSize == 0 && entry.type.ordinal == 0;
    if (!isOpeningEntry)
      entries.push_back(std::move(entry));
    at = (headerEnd + dataSize + 3) & ~std::size_t{3};
  }
  return entries;
}

}  // namespace sorvane::test

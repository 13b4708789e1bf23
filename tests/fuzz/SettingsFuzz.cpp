// The settings file read from any bytes, then one value written and the file read again: the
// value comes back as written, every other key reads as before, and a file with no change
// keeps every byte.
//
// Input: three control bytes, the value's bytes, then the file. The first control byte picks
// the section (one of the program's, or one the file names), the second the key, the third
// how many bytes the value takes; the value is those bytes read as UTF-8.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "platform/CodePages.h"
#include "platform/Utf8.h"
#include "settings/IniDocument.h"
#include "settings/IniText.h"

namespace sorvane {
namespace {

using Names = std::vector<std::u16string>;
using Entry = std::pair<std::u16string, std::u16string>;  // section, key

constexpr std::size_t kMaxEntries = 200;

std::u16string Folded(std::u16string_view name) {
  return ini::FoldCase(ini::TrimIniSpaces(name));
}

bool IsUtf16le(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE");
}

// The file's code units, as the settings reader sees them.
std::u16string Units(std::string_view bytes) {
  std::u16string units;
  if (IsUtf16le(bytes)) {
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
  } else {
    for (char byte : bytes)
      units += static_cast<char16_t>(static_cast<unsigned char>(byte));
  }
  return units;
}

// A name's units as the reader compares them: white space removed, cut at a NUL, decoded.
std::u16string NameText(std::u16string_view units, bool utf16le) {
  const std::u16string_view name = ini::CutAtNul(ini::TrimIniSpaces(units));
  return utf16le ? std::u16string(name) : platform::FromAnsi(std::string(name.begin(), name.end()));
}

// The section and key names the file's lines spell, roughly as the reader splits them: enough
// to ask for, since the reader's own answers before the write are what the check compares.
std::vector<Entry> FileEntries(std::string_view bytes) {
  const std::u16string units = Units(bytes);
  const bool utf16le = IsUtf16le(bytes);
  std::vector<Entry> entries;
  std::u16string section;
  for (std::size_t pos = 0; pos < units.size() && entries.size() < kMaxEntries;) {
    const std::size_t end = std::min(units.find_first_of(u"\r\n", pos), units.size());
    const std::u16string_view line =
        ini::TrimIniSpaces(std::u16string_view(units).substr(pos, end - pos));
    pos = end + 1;
    if (line.starts_with(u'['))
      section = NameText(line.substr(1, line.find(u']', 1) - 1), utf16le);
    else if (!line.empty())
      entries.emplace_back(section, NameText(line.substr(0, line.find(u'=')), utf16le));
  }
  return entries;
}

// Names the program writes, then the file's own.
Names Candidates(Names names, const std::vector<Entry>& entries, bool keys) {
  for (const Entry& entry : entries)
    names.push_back(keys ? entry.second : entry.first);
  return names;
}

Names ProgramKeys() {
  Names keys;
  for (int i = 1; i <= 15; ++i)
    keys.push_back(
        std::u16string{static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)});
  return keys;
}

// A well-formed value whose UTF-8 form fits a read, so that it comes back whole.
std::u16string ValueFrom(std::string_view bytes) {
  std::u16string value = platform::DecodeUtf8(bytes);
  while (platform::EncodeUtf8(value).size() > ini::kMaxValueBytes)
    value.resize(value.size() - (value.back() >= 0xDC00 && value.back() <= 0xDFFF ? 2 : 1));
  return value;
}

// What a read gives for a written value: it ends at a NUL, as the functions' strings do, and a
// line end cannot be written, so it becomes a space.
std::u16string ReadForm(std::u16string value) {
  value.resize(ini::CutAtNul(value).size());
  std::replace_if(
      value.begin(), value.end(), [](char16_t u) { return u == u'\r' || u == u'\n'; }, u' ');
  return value;
}

std::string Describe(const Entry& entry) {
  return "[" + platform::EncodeUtf8(entry.first) + "] " + platform::EncodeUtf8(entry.second);
}

// One input, as the comment at the top lays it out.
int FuzzOne(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned sectionChoice = input.Byte();
  const unsigned keyChoice = input.Byte();
  const std::u16string value = ValueFrom(input.Bytes(input.Byte()));
  const std::string_view file = input.Rest();

  const IniDocument before = IniDocument::FromBytes(file);
  if (before.Bytes() != file)
    FailCheck("reading and writing back without a change altered the file");

  std::vector<Entry> entries = FileEntries(file);
  const Names sections =
      Candidates({u"Directory", u"Filter", u"Pattern", u"Editor"}, entries, false);
  const Names keys = Candidates(ProgramKeys(), entries, true);
  const Entry written{sections[sectionChoice % sections.size()], keys[keyChoice % keys.size()]};
  for (const std::u16string& key : ProgramKeys())
    entries.emplace_back(written.first, key);

  IniDocument changed = before;
  changed.SetValue(written.first, written.second, value);
  const IniDocument after = IniDocument::FromBytes(changed.Bytes());
  const std::u16string expected = ReadForm(value);
  if (changed.Value(written.first, written.second) != expected ||
      after.Value(written.first, written.second) != expected)
    FailCheck("the value written to " + Describe(written) + " did not read back");
  for (const Entry& entry : entries) {
    if (Folded(entry.first) == Folded(written.first) &&
        Folded(entry.second) == Folded(written.second))
      continue;
    if (after.Value(entry.first, entry.second) != before.Value(entry.first, entry.second))
      FailCheck("writing " + Describe(written) + " changed " + Describe(entry));
  }
  return 0;
}

}  // namespace
}  // namespace sorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sorvane::FuzzOne(data, size);
}

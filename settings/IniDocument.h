#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/SaveFailure.h"

namespace sorvane {

// A settings file held in memory, read and changed by the rules of the Windows profile-string
// functions so that files stay interchangeable with them. Changes touch only the values and
// lines they must: every other byte of the file is kept as it was.
class IniDocument {
 public:
  // The document of the file at path; a missing or unreadable file gives an empty document.
  static IniDocument Load(const std::filesystem::path& path);

  // The document of a file's bytes, read and written in the encoding its mark names, as the
  // profile functions do: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8. Other bytes are in the
  // ANSI code page. The mark stays and none is ever added.
  static IniDocument FromBytes(std::string_view bytes);

  // The value under key in the first section named section (letter case and surrounding white space
  // ignored), one outer pair of quotes removed, cut to 254 ANSI bytes at a character boundary.
  // Nothing when the section or the key is missing. Changes not yet saved are seen.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

  // Sets key in section to value: an existing key changes only its value, a new key goes after
  // the last key of its section, a new section goes at the end. Values are written so that they
  // read back unchanged (see ini::WrittenForm).
  // A value that reads as one the section already holds whose bytes are not valid text (a
  // folder named in another encoding) is written with those bytes, so it names the same file.
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);

  // Sets key in section to a path: in a file of bytes on POSIX the path's own bytes, so a name
  // that is not valid text keeps them; elsewhere its text.
  void SetPathValue(std::u16string_view section, std::u16string_view key,
                    const std::filesystem::path& path);

  // The file's bytes with every change applied; written lines end in CRLF, no mark is added.
  std::string Bytes() const;

  // Replaces the file at path with Bytes() in one step (see ReplaceFileAtomically). Nothing on
  // success, else why nothing was written.
  std::optional<SaveFailure> Save(const std::filesystem::path& path) const;

 private:
  enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

  // A key line: its name as the lookups compare it, and where its value lies in units_, white
  // space around it excluded. A line without "=" is a key without a value: a read gives the
  // default, a write adds "=" and the value to the line.
  struct KeyLine {
    std::u16string foldedName;
    bool hasEquals = false;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
  };

  // The first copy of a section; later copies are never searched.
  struct Section {
    std::vector<KeyLine> keys;    // in file order, so the first copy of a name is found first
    std::size_t insertAt = 0;     // past the last key line with "=", or the header when none
    bool lineEndMissing = false;  // the line before insertAt ends the file without a line end
  };

  struct Change {
    std::u16string section;  // as the caller spelled it, white space removed
    std::u16string key;
    std::u16string units;  // the written form in the file's code units
  };

  struct Splice;
  struct Plan;

  void Index();
  void IndexLine(std::size_t begin, std::size_t end, std::size_t next, bool terminated,
                 std::size_t& current);
  KeyLine KeyLineAt(std::u16string_view line) const;
  const Section* FindSection(std::u16string_view foldedName) const;
  const KeyLine* FindKey(const Section& section, std::u16string_view foldedName) const;
  const Change* FindChange(const std::u16string& foldedSection,
                           const std::u16string& foldedKey) const;
  std::u16string Decoded(std::u16string_view units) const;
  std::u16string FoldedName(std::u16string_view units) const;
  std::u16string ValueText(std::u16string_view units) const;
  std::u16string ToUnits(std::u16string_view text) const;
  bool IsUtf16() const { return encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be; }
  std::u16string HeldUnits(std::u16string_view foldedSection, std::u16string_view value) const;
  void SetUnits(std::u16string_view section, std::u16string_view key, std::u16string units);
  Plan PlanChanges() const;
  std::u16string AppliedUnits() const;
  std::string ToBytes(const std::u16string& units) const;

  Encoding encoding_ = Encoding::Ansi;
  std::u16string units_;
  std::string oddTail_;  // a UTF-16 file's last byte when its length is odd
  std::vector<Section> sections_;
  std::unordered_map<std::u16string, std::size_t> sectionIndex_;  // folded name -> sections_
  std::vector<Change> changes_;
  std::map<std::pair<std::u16string, std::u16string>, std::size_t> changeIndex_;  // folded names
};

}  // namespace sorvane

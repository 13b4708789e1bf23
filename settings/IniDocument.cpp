#include "settings/IniDocument.h"

#include <algorithm>

#include "platform/CodePages.h"
#include "platform/TextUnits.h"
#include "settings/FileReplace.h"
#include "settings/IniText.h"

namespace sorvane {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::u16string_view kLineEnd = u"\r\n";

bool IsLineEnd(char16_t unit) {
  return unit == u'\r' || unit == u'\n';
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// A UTF-8 mark in an ANSI file, as widened units; Wine skips it when reading.
constexpr std::u16string_view kUtf8Mark = u"\u00ef\u00bb\u00bf";

std::u16string_view TrimmedName(std::u16string_view name) {
  return ini::TrimIniSpaces(name);
}

}  // namespace

IniDocument IniDocument::Load(const std::filesystem::path& path) {
  return FromBytes(ReadWholeFile(path).value_or(std::string()));
}

IniDocument IniDocument::FromBytes(std::string_view bytes) {
  IniDocument document;
  if (StartsWith(bytes, platform::kUtf16leByteOrderMark)) {
    document.encoding_ = Encoding::Utf16Le;
    bytes.remove_prefix(platform::kUtf16leByteOrderMark.size());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto low = static_cast<unsigned char>(bytes[i]);
      const auto high = static_cast<unsigned char>(bytes[i + 1]);
      document.units_.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    if (bytes.size() % 2 != 0) {
      document.oddTail_.push_back(bytes.back());
    }
  } else {
    document.units_.reserve(bytes.size());
    for (char byte : bytes) {
      document.units_.push_back(static_cast<unsigned char>(byte));
    }
  }
  document.Index();
  return document;
}

void IniDocument::Index() {
  sections_.clear();
  sectionIndex_.clear();
  const std::u16string_view units = units_;
  std::size_t current = kNone;
  std::size_t pos = 0;
  if (encoding_ == Encoding::Ansi && units.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    pos = kUtf8Mark.size();
  }
  while (pos < units.size()) {
    const std::size_t end = std::min(units.find_first_of(u"\r\n", pos), units.size());
    std::size_t next = end;
    if (end < units.size()) {
      next += (units[end] == u'\r' && end + 1 < units.size() && units[end + 1] == u'\n') ? 2 : 1;
    }
    IndexLine(pos, end, next, end < units.size(), current);
    pos = next;
  }
}

// Records a section header or a key line: to the functions every other non-blank line is a key.
void IniDocument::IndexLine(std::size_t begin, std::size_t end, std::size_t next, bool terminated,
                            std::size_t& current) {
  const std::u16string_view line =
      ini::TrimIniSpaces(std::u16string_view(units_).substr(begin, end - begin));
  if (line.empty()) {
    return;
  }
  // A header's name ends at its last "]"; a line that starts with "[" and has none is a key.
  const std::size_t close = line.front() == u'[' ? line.rfind(u']') : std::u16string_view::npos;
  if (close != std::u16string_view::npos && close > 0) {
    // Only the first copy of a section is searched, so the keys of later copies are not noted.
    const std::u16string_view inside = TrimmedName(line.substr(1, close - 1));
    const auto [entry, added] = sectionIndex_.try_emplace(FoldedName(inside), sections_.size());
    current = added ? entry->second : kNone;
    if (added) {
      sections_.push_back({{}, next, !terminated});
    }
  } else if (current != kNone) {
    // Any other line is a key to the functions, a line without "=" one that has no value.
    Section& section = sections_[current];
    section.keys.push_back(KeyLineAt(line));
    // New keys go after the last entry, not after a comment that may open the next section.
    if (section.keys.back().hasEquals) {
      section.insertAt = next;
      section.lineEndMissing = !terminated;
    }
  }
}

// The name and the place of the value of a key line of units_, white space removed.
IniDocument::KeyLine IniDocument::KeyLineAt(std::u16string_view line) const {
  const auto offsetOf = [this](std::u16string_view part) {
    return static_cast<std::size_t>(part.data() - units_.data());
  };
  const std::size_t equals = line.find(u'=');
  const std::u16string_view name = TrimmedName(line.substr(0, equals));
  if (equals == std::u16string_view::npos) {
    // A value written later goes at the end of the line, after an "=" added with it.
    const std::size_t end = offsetOf(name) + name.size();
    return {FoldedName(name), false, end, end};
  }
  const std::u16string_view rawValue = line.substr(equals + 1);
  const std::u16string_view value = ini::TrimIniSpaces(rawValue);
  // An empty value is placed right after "=", where a new value goes.
  const std::size_t valueBegin = value.empty() ? offsetOf(rawValue) : offsetOf(value);
  return {FoldedName(name), true, valueBegin, valueBegin + value.size()};
}

// The text of units read in the file's encoding.
std::u16string IniDocument::Decoded(std::u16string_view units) const {
  if (encoding_ == Encoding::Utf16Le) {
    return std::u16string(units);
  }
  return platform::FromAnsi(std::string(units.begin(), units.end()));
}

// Names are compared as text of the file's encoding, so a byte of a double-byte character is
// never taken for a letter, and only ASCII letters match regardless of case.
std::u16string IniDocument::FoldedName(std::u16string_view units) const {
  return ini::FoldCase(Decoded(ini::CutAtNul(units)));
}

const IniDocument::Section* IniDocument::FindSection(std::u16string_view foldedName) const {
  const auto found = sectionIndex_.find(std::u16string(foldedName));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

const IniDocument::KeyLine* IniDocument::FindKey(const Section& section,
                                                 std::u16string_view foldedName) const {
  for (const KeyLine& key : section.keys) {
    if (key.foldedName == foldedName) {
      return &key;
    }
  }
  return nullptr;
}

const IniDocument::Change* IniDocument::FindChange(const std::u16string& foldedSection,
                                                   const std::u16string& foldedKey) const {
  const auto found = changeIndex_.find({foldedSection, foldedKey});
  return found == changeIndex_.end() ? nullptr : &changes_[found->second];
}

std::optional<std::u16string> IniDocument::Value(std::u16string_view section,
                                                 std::u16string_view key) const {
  const std::u16string foldedSection = ini::FoldCase(TrimmedName(section));
  const std::u16string foldedKey = ini::FoldCase(TrimmedName(key));
  if (const Change* change = FindChange(foldedSection, foldedKey)) {
    return ValueText(ini::TrimIniSpaces(change->units));
  }
  const Section* found = FindSection(foldedSection);
  if (found == nullptr) {
    return std::nullopt;
  }
  const KeyLine* place = FindKey(*found, foldedKey);
  if (place == nullptr || !place->hasEquals) {
    return std::nullopt;
  }
  return ValueText(
      std::u16string_view(units_).substr(place->valueBegin, place->valueEnd - place->valueBegin));
}

// The text a read returns for a value's units, white space around them already removed.
std::u16string IniDocument::ValueText(std::u16string_view units) const {
  return ini::CutToAnsiBytes(Decoded(ini::Unquote(ini::CutAtNul(units))), ini::kMaxValueBytes);
}

// text in the file's code units: widened ANSI bytes, or UTF-16 as it is.
std::u16string IniDocument::ToUnits(std::u16string_view text) const {
  if (encoding_ == Encoding::Utf16Le) {
    return std::u16string(text);
  }
  const std::string bytes = platform::ToAnsi(text);
  std::u16string units;
  units.reserve(bytes.size());
  for (char byte : bytes) {
    units.push_back(static_cast<unsigned char>(byte));
  }
  return units;
}

void IniDocument::SetValue(std::u16string_view section, std::u16string_view key,
                           std::u16string_view value) {
  const std::u16string_view cleanSection = TrimmedName(section);
  const std::u16string_view cleanKey = TrimmedName(key);
  std::u16string units = ToUnits(ini::WrittenForm(value));
  const auto [entry, added] = changeIndex_.try_emplace(
      {ini::FoldCase(cleanSection), ini::FoldCase(cleanKey)}, changes_.size());
  if (added) {
    changes_.push_back({std::u16string(cleanSection), std::u16string(cleanKey), std::move(units)});
  } else {
    changes_[entry->second].units = std::move(units);
  }
}

// One splice of the file: erase units [at, at + erase) and put text there.
struct IniDocument::Splice {
  std::size_t at;
  std::size_t erase;
  std::u16string text;
  int order;  // at the same offset, a value change comes before the keys inserted after it
};

// What applying the changes does: splices inside the file, sorted by place, and sections that
// are added at its end with their lines, in the order they were first set.
struct IniDocument::Plan {
  std::vector<Splice> splices;
  std::vector<std::pair<std::u16string, std::u16string>> newSections;  // header, key lines
};

IniDocument::Plan IniDocument::PlanChanges() const {
  Plan plan;
  std::map<std::u16string, std::u16string> insertedLines;  // by folded name of a file section
  std::map<std::u16string, std::size_t> newSectionIndex;   // by folded name, in plan.newSections
  for (const Change& change : changes_) {
    const std::u16string foldedSection = ini::FoldCase(change.section);
    const std::u16string line =
        ToUnits(change.key) + u'=' + change.units + std::u16string(kLineEnd);
    const Section* section = FindSection(foldedSection);
    if (section == nullptr) {
      const auto [entry, added] =
          newSectionIndex.try_emplace(foldedSection, plan.newSections.size());
      if (added) {
        plan.newSections.emplace_back(
            u'[' + ToUnits(change.section) + u']' + std::u16string(kLineEnd), u"");
      }
      plan.newSections[entry->second].second += line;
    } else if (const KeyLine* place = FindKey(*section, ini::FoldCase(change.key))) {
      const std::u16string text = place->hasEquals ? change.units : u'=' + change.units;
      plan.splices.push_back({place->valueBegin, place->valueEnd - place->valueBegin, text, 0});
    } else {
      insertedLines[foldedSection] += line;
    }
  }
  for (const auto& [foldedName, lines] : insertedLines) {
    const Section& section = *FindSection(foldedName);
    const std::u16string lead = section.lineEndMissing ? std::u16string(kLineEnd) : u"";
    plan.splices.push_back({section.insertAt, 0, lead + lines, 1});
  }
  std::stable_sort(plan.splices.begin(), plan.splices.end(), [](const Splice& a, const Splice& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  return plan;
}

// The units with every change applied, in one pass over the file.
std::u16string IniDocument::AppliedUnits() const {
  const Plan plan = PlanChanges();
  std::u16string result;
  result.reserve(units_.size() + 256);
  std::size_t copied = 0;
  for (const Splice& splice : plan.splices) {
    result.append(units_, copied, splice.at - copied);
    result += splice.text;
    copied = splice.at + splice.erase;
  }
  result.append(units_, copied);
  for (const auto& [header, lines] : plan.newSections) {
    if (!result.empty() && !IsLineEnd(result.back())) {
      result += kLineEnd;
    }
    result += header + lines;
  }
  return result;
}

std::string IniDocument::ToBytes(const std::u16string& units) const {
  std::string bytes;
  if (encoding_ == Encoding::Utf16Le) {
    bytes.reserve(platform::kUtf16leByteOrderMark.size() + units.size() * 2 + oddTail_.size());
    bytes += platform::kUtf16leByteOrderMark;
    for (char16_t unit : units) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    bytes += oddTail_;
  } else {
    bytes.reserve(units.size());
    for (char16_t unit : units) {
      bytes.push_back(static_cast<char>(unit));
    }
  }
  return bytes;
}

std::string IniDocument::Bytes() const {
  return ToBytes(AppliedUnits());
}

bool IniDocument::Save(const std::filesystem::path& path) const {
  return ReplaceFileAtomically(path, Bytes());
}

}  // namespace sorvane

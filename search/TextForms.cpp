#include "search/TextForms.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "platform/Cp936Units.h"
#include "platform/TextUnits.h"
#include "platform/Utf8.h"

namespace sorvane {

namespace {

using platform::IsHighSurrogate;
using platform::IsLowSurrogate;
using platform::kReplacementCharacter;

bool HasLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return true;
    }
  }
  return false;
}

// For each code unit, the one code page 936 unit that decodes to it: a single byte (below
// 0x100) or lead << 8 | trail. Built by decoding every unit once, so that it agrees with the
// platform's decoder whatever its table is.
class Cp936FormTable {
 public:
  static constexpr std::uint16_t kNone = 0xFFFF;     // no unit decodes to this code unit
  static constexpr std::uint16_t kSeveral = 0xFFFE;  // more than one unit does

  Cp936FormTable() {
    forms_.fill(kNone);
    std::string units;
    for (unsigned b = 0; b < 0x100; ++b) {
      if (b != '\n' && !platform::IsCp936LeadByte(static_cast<char>(b)))
        AddUnit(units, b);
    }
    for (unsigned lead = 0; lead < 0x100; ++lead) {
      if (!platform::IsCp936LeadByte(static_cast<char>(lead)))
        continue;
      for (unsigned trail = 0; trail < 0x100; ++trail) {
        if (platform::IsCp936TrailByte(static_cast<char>(trail)))
          AddUnit(units, lead << 8 | trail);
      }
    }
    Record(platform::DecodeCp936(units));
    forms_['\n'] = '\n';
  }

  std::uint16_t FormOf(char16_t c) const { return forms_[c]; }

 private:
  // Units are separated by a line feed, a unit of its own in any code page 936 decoder.
  void AddUnit(std::string& units, unsigned unit) {
    if (unit > 0xFF)
      units.push_back(static_cast<char>(unit >> 8));
    units.push_back(static_cast<char>(unit & 0xFF));
    units.push_back('\n');
    order_.push_back(static_cast<std::uint16_t>(unit));
  }

  void Record(std::u16string_view decoded) {
    std::size_t index = 0;
    while (!decoded.empty() && index < order_.size()) {
      const std::size_t end = decoded.find(u'\n');
      const std::u16string_view piece = decoded.substr(0, end);
      for (char16_t c : piece) {
        // A unit that decodes to more than one code unit cannot be searched by bytes.
        forms_[c] = forms_[c] == kNone && piece.size() == 1 ? order_[index] : kSeveral;
      }
      ++index;
      decoded = end == std::u16string_view::npos ? std::u16string_view() : decoded.substr(end + 1);
    }
  }

  std::array<std::uint16_t, 0x10000> forms_;
  std::vector<std::uint16_t> order_;
};

const Cp936FormTable& Cp936Forms() {
  static const auto table = std::make_unique<Cp936FormTable>();
  return *table;
}

DecodingForm Utf16leForm(std::u16string_view text) {
  DecodingForm form{SearchPlan::Bytes, {}};
  for (char16_t c : text) {
    form.bytes.push_back(static_cast<char>(c & 0xFF));
    form.bytes.push_back(static_cast<char>(c >> 8));
  }
  return form;
}

DecodingForm Utf8Form(std::u16string_view text) {
  // Invalid bytes decode to U+FFFD and a surrogate pair's halves can be matched one by one.
  if (text.find(kReplacementCharacter) != std::u16string_view::npos || HasLoneSurrogate(text)) {
    return {SearchPlan::Decode, {}};
  }
  return {SearchPlan::Bytes, platform::EncodeUtf8(text)};
}

DecodingForm Cp936Form(std::u16string_view text) {
  const Cp936FormTable& table = Cp936Forms();
  DecodingForm form{SearchPlan::Bytes, {}};
  for (char16_t c : text) {
    const std::uint16_t unit =
        c == kReplacementCharacter ? Cp936FormTable::kSeveral : table.FormOf(c);
    if (unit == Cp936FormTable::kNone)
      return {SearchPlan::Impossible, {}};
    if (unit == Cp936FormTable::kSeveral) {
      form.plan = SearchPlan::Decode;
    } else {
      if (unit > 0xFF)
        form.bytes.push_back(static_cast<char>(unit >> 8));
      form.bytes.push_back(static_cast<char>(unit & 0xFF));
    }
  }
  if (form.plan == SearchPlan::Decode)
    form.bytes.clear();
  return form;
}

}  // namespace

TextForms MakeTextForms(std::u16string_view text) {
  return {Utf16leForm(text), Utf8Form(text), Cp936Form(text)};
}

}  // namespace sorvane

#include "settings/IniText.h"

#include "platform/CodePages.h"
#include "platform/TextUnits.h"

namespace sorvane {

namespace ini {

bool IsIniSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == u'\x1a';
}

std::u16string_view TrimIniSpaces(std::u16string_view units) {
  while (!units.empty() && IsIniSpace(units.front())) {
    units.remove_prefix(1);
  }
  while (!units.empty() && IsIniSpace(units.back())) {
    units.remove_suffix(1);
  }
  return units;
}

namespace {

bool HasOuterQuotes(std::u16string_view units) {
  return units.size() >= 2 && units.front() == units.back() &&
         (units.front() == u'"' || units.front() == u'\'');
}

}  // namespace

std::u16string_view CutAtNul(std::u16string_view units) {
  return units.substr(0, units.find(u'\0'));
}

std::u16string_view Unquote(std::u16string_view units) {
  return HasOuterQuotes(units) ? units.substr(1, units.size() - 2) : units;
}

std::u16string FoldCase(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& unit : folded) {
    if (unit >= u'A' && unit <= u'Z') {
      unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
  }
  return folded;
}

std::u16string WrittenForm(std::u16string_view value) {
  std::u16string form(CutAtNul(value));
  for (char16_t& unit : form) {
    if (unit == u'\r' || unit == u'\n') {
      unit = u' ';
    }
  }
  const bool changesOnRead = TrimIniSpaces(form).size() != form.size() || HasOuterQuotes(form);
  return changesOnRead ? u'"' + form + u'"' : form;
}

std::u16string CutToAnsiBytes(std::u16string text, std::size_t maxBytes) {
  if (platform::ToAnsi(text).size() <= maxBytes) {
    return text;
  }
  std::size_t bytes = 0;
  std::size_t kept = 0;
  while (kept < text.size()) {
    std::size_t width = 1;
    if (platform::IsHighSurrogate(text[kept]) && kept + 1 < text.size() &&
        platform::IsLowSurrogate(text[kept + 1])) {
      width = 2;
    }
    bytes += platform::ToAnsi(std::u16string_view(text).substr(kept, width)).size();
    if (bytes > maxBytes) {
      break;
    }
    kept += width;
  }
  text.resize(kept);
  return text;
}

}  // namespace ini

}  // namespace sorvane

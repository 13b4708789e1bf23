#pragma once

#include <string_view>

// The program's one rule for blanks, which every layer uses: a blank is the space character
// (U+0020) only. Tabs and other white space are text. (The settings file has a rule of its own,
// ini::IsIniSpace.)
namespace platform {

inline constexpr char16_t kBlank = u' ';

// True when text is empty or holds blanks only.
constexpr bool IsBlankOrEmpty(std::u16string_view text) {
  return text.find_first_not_of(kBlank) == std::u16string_view::npos;
}

// text without the blanks at either end.
constexpr std::u16string_view TrimBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::u16string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace platform

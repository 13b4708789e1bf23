#pragma once

#include <string>
#include <string_view>

// The input boxes' text with leading and trailing spaces (U+0020) removed, and nothing else:
// tabs and other white space stay.
inline std::u16string TrimBlanks(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos)
    return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// The text rules of the Windows profile-string functions, applied to a file's code units: in an
// ANSI file each byte is widened to one unit, in a UTF-16LE file each unit is a UTF-16 unit.
namespace ini {

// Longest value a read returns, in bytes of the ANSI code page: the 255-byte buffer less its NUL.
inline constexpr std::size_t kMaxValueBytes = 254;

// Space, tab, vertical tab, form feed and ^Z: the white space the functions strip around lines,
// names and values (CR and LF end lines, so they never reach these rules). Wider than the
// program's own blank rule (platform/Blanks.h), which is the space only.
bool IsIniSpace(char16_t unit);

// units without IsIniSpace units at either end.
std::u16string_view TrimIniSpaces(std::u16string_view units);

// units up to their first NUL, where the functions' strings end.
std::u16string_view CutAtNul(std::u16string_view units);

// units without one outer pair of matching quotes (" or '), when it has one.
std::u16string_view Unquote(std::u16string_view units);

// Folds ASCII letters to lower case, as section and key names match regardless of case.
std::u16string FoldCase(std::u16string_view name);

// The form in which value is written so that a read gives it back unchanged: the value ends at
// its first NUL, as it does for the functions, each CR or LF becomes a space (a raw line end
// would split the entry in two), and a value with white space at either end, or with one outer
// pair of matching quotes, is wrapped in one extra pair of ".
std::u16string WrittenForm(std::u16string_view value);

// The longest start of text whose ANSI form fits in maxBytes, never splitting a character.
std::u16string CutToAnsiBytes(std::u16string text, std::size_t maxBytes);

}  // namespace ini

}  // namespace sorvane

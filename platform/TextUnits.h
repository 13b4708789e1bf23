#pragma once

#include <string_view>

// The code units and byte forms that every decoder and the matcher treat alike.
namespace platform {

// What a decoder puts in place of bytes it cannot read.
inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

// Byte-order marks that start a file; they are not part of its text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16leByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16beByteOrderMark = "\xFE\xFF";

inline constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
inline constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace platform

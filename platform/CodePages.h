#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between UTF-16 text and the two code pages the program needs.
namespace platform {

// Text in the system's ANSI code page: the active code page on Windows, UTF-8 elsewhere.
// Characters without a form there become the code page's default character ('?').
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view bytes);

// Code page 936 (GBK, which Windows uses for "gb2312"; byte 0x80 is the euro sign).
// Invalid or truncated sequences decode to U+FFFD.
std::u16string DecodeCp936(std::string_view bytes);

// The code page 936 bytes of text, or nothing when a character has no 936 form.
std::optional<std::string> EncodeCp936(std::u16string_view text);

}  // namespace platform

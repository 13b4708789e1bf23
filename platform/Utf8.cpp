#include "platform/Utf8.h"

#include <cstdint>

#include "platform/TextUnits.h"

namespace platform {
namespace {

// The length a lead byte announces, and the range its first continuation byte must lie in
// (the narrower ranges exclude overlong forms, surrogates and code points above U+10FFFF).
struct LeadRule {
  int length = 0;  // 0: not a valid lead byte
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
};

LeadRule RuleFor(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2, 0x80, 0xBF};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3, 0x80, 0xBF};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4, 0x80, 0xBF};
  return {};
}

void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// Decodes one sequence starting at bytes[pos] into out and returns the bytes it used. An
// invalid sequence uses its maximal subpart (at least one byte) and yields one U+FFFD.
std::size_t DecodeOne(std::string_view bytes, std::size_t pos, std::u16string& out) {
  const auto lead = static_cast<std::uint8_t>(bytes[pos]);
  if (lead < 0x80) {
    out.push_back(lead);
    return 1;
  }
  const LeadRule rule = RuleFor(lead);
  if (rule.length == 0) {
    out.push_back(kReplacementCharacter);
    return 1;
  }
  std::uint32_t cp = lead & (0x7F >> rule.length);
  std::size_t used = 1;
  for (; used < static_cast<std::size_t>(rule.length); ++used) {
    if (pos + used >= bytes.size())
      break;
    const auto next = static_cast<std::uint8_t>(bytes[pos + used]);
    const std::uint8_t low = used == 1 ? rule.low : 0x80;
    const std::uint8_t high = used == 1 ? rule.high : 0xBF;
    if (next < low || next > high)
      break;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (used < static_cast<std::size_t>(rule.length)) {
    out.push_back(kReplacementCharacter);
    return used;
  }
  AppendCodePoint(out, cp);
  return used;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size())
    pos += DecodeOne(bytes, pos, out);
  return out;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((c - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace platform

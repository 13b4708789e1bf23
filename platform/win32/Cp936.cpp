// Code page 936 through the system's own tables (MultiByteToWideChar / WideCharToMultiByte).
//
// Windows' replacement of invalid input differs between versions and from other systems, so
// the units are found here, as platform/Cp936Units.h cuts them, and only their characters come
// from the system. A pair without a character becomes one U+FFFD, and so does a lead byte that
// no trail byte follows, after which the next byte is read afresh, so an ASCII byte is never
// swallowed. The single byte 0xFF is U+FFFD, and 0x80 is the euro sign.
//
// Windows gives the user-defined and unassigned pairs (and the byte 0xFF) characters in the
// Private Use Area, where other systems have none. Those count as having no character here, both
// ways, so that a file decodes to the same text on every system and a search text holding a
// private-use character has no 936 form, as its decoding can never hold one.
#include <windows.h>

#include "platform/CodePages.h"
#include "platform/Cp936Units.h"
#include "platform/TextUnits.h"

namespace platform {
namespace {

constexpr UINT kCp936 = 936;
bool IsPrivateUse(char16_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// Converts units that are well formed; false when one of them has no character.
bool ConvertStrict(std::string_view units, std::u16string& out) {
  const int length = static_cast<int>(units.size());
  const std::size_t start = out.size();
  out.resize(start + units.size());  // one code unit per unit at most: 936 is all BMP
  int made = MultiByteToWideChar(kCp936, MB_ERR_INVALID_CHARS, units.data(), length,
                                 reinterpret_cast<wchar_t*>(out.data() + start), length);
  out.resize(start + static_cast<std::size_t>(made));
  for (std::size_t k = start; k < out.size(); ++k) {
    if (IsPrivateUse(out[k]))
      out[k] = kReplacementCharacter;  // each unit gives one code unit
  }
  return made > 0;
}

// Appends a run of well-formed units; when a pair in it has no character, the run is done
// again unit by unit so that only that pair becomes U+FFFD.
void AppendRun(std::string_view run, std::u16string& out) {
  if (run.empty() || ConvertStrict(run, out))
    return;
  for (std::size_t pos = 0; pos < run.size();) {
    const std::size_t length = Cp936UnitLength(run, pos);
    if (!ConvertStrict(run.substr(pos, length), out))
      out += kReplacementCharacter;
    pos += length;
  }
}

}  // namespace

std::u16string DecodeCp936(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = Cp936UnitLength(bytes, pos);
    if (length == 2 || static_cast<unsigned char>(bytes[pos]) <= 0x80) {
      pos += length;
      continue;
    }
    AppendRun(bytes.substr(runStart, pos - runStart), out);
    out += kReplacementCharacter;  // 0xFF, or a lead byte without its trail byte
    runStart = ++pos;
  }
  AppendRun(bytes.substr(runStart), out);
  return out;
}

std::optional<std::string> EncodeCp936(std::u16string_view text) {
  if (text.empty())
    return std::string();
  for (char16_t c : text) {
    if (IsPrivateUse(c))
      return std::nullopt;
  }
  auto wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  std::string bytes(text.size() * 2, '\0');  // at most two bytes for each code unit
  BOOL usedDefault = FALSE;
  // No best fit: a look-alike would find text that does not hold the character searched for.
  int made = WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(),
                                 static_cast<int>(bytes.size()), nullptr, &usedDefault);
  if (made == 0 || usedDefault)
    return std::nullopt;
  bytes.resize(static_cast<std::size_t>(made));
  return bytes;
}

}  // namespace platform

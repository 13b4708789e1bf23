// The UTF-8, ANSI and code page 936 decoders on any bytes: no fault, well-formed UTF-16, the
// number of units the 936 byte shapes promise, and a round trip wherever the bytes were valid.
// The UTF-8 encoder gets the bytes as UTF-16LE units, lone surrogates included.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "platform/CodePages.h"
#include "platform/Cp936Units.h"
#include "platform/Utf8.h"

namespace {

bool IsHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// text with every lone surrogate replaced by U+FFFD; well-formed text comes back unchanged.
std::u16string WellFormed(std::u16string_view text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      result += text.substr(i, 2);
      ++i;
    } else {
      result += (IsHigh(text[i]) || IsLow(text[i])) ? u'\uFFFD' : text[i];
    }
  }
  return result;
}

void CheckWellFormed(std::u16string_view text, const char* decoder) {
  if (WellFormed(text) != text)
    FailCheck(std::string(decoder) + " gave a lone surrogate: " + HexUnits(text));
}

// The units the 936 rule cuts bytes into; the decoder gives one code unit for each.
std::size_t Cp936UnitCount(std::string_view bytes) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < bytes.size(); pos += platform::Cp936UnitLength(bytes, pos))
    ++units;
  return units;
}

void CheckUtf8(std::string_view bytes) {
  const std::u16string text = platform::DecodeUtf8(bytes);
  CheckWellFormed(text, "DecodeUtf8");
  const std::string encoded = platform::EncodeUtf8(text);
  if (text.find(u'\uFFFD') == std::u16string::npos && encoded != bytes)
    FailCheck("valid UTF-8 did not encode back to its bytes: " + HexUnits(text));
  if (platform::DecodeUtf8(encoded) != text)
    FailCheck("decoded UTF-8 did not survive a round trip: " + HexUnits(text));
}

void CheckCp936(std::string_view bytes) {
  const std::u16string text = platform::DecodeCp936(bytes);
  CheckWellFormed(text, "DecodeCp936");
  if (text.size() != Cp936UnitCount(bytes))
    FailCheck("DecodeCp936 did not give one unit per byte shape: " + HexUnits(text));
  if (text.find(u'\uFFFD') != std::u16string::npos)
    return;
  const auto encoded = platform::EncodeCp936(text);
  if (!encoded || platform::DecodeCp936(*encoded) != text)
    FailCheck("decoded 936 text did not survive a round trip: " + HexUnits(text));
}

void CheckUtf8Encoder(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  if (platform::DecodeUtf8(platform::EncodeUtf8(units)) != WellFormed(units))
    FailCheck("EncodeUtf8 did not decode back: " + HexUnits(units));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzInput(data, size).Rest();
  CheckUtf8(bytes);
  CheckWellFormed(platform::FromAnsi(bytes), "FromAnsi");
  CheckCp936(bytes);
  CheckUtf8Encoder(bytes);
  return 0;
}

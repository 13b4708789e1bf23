// Code page 936 through glibc's iconv ("CP936": GBK with 0x80 as the euro sign).
//
// iconv refuses invalid input instead of replacing it, so the replacement is done here, unit by
// unit as platform/Cp936Units.h cuts them, in the way Windows reads DBCS text: a pair without a
// character becomes one U+FFFD, and so does a lead byte that no trail byte follows, after which
// the next byte is read afresh, so an ASCII byte is never swallowed. The single byte 0xFF is
// U+FFFD.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/CodePages.h"
#include "platform/Cp936Units.h"
#include "platform/TextUnits.h"

namespace platform {
namespace {

constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen())
      iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as it can; returns 0, or the errno that stopped it.
  int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    char* src = const_cast<char*>(in);
    const std::size_t result = iconv(cd_, &src, &inLeft, &out, &outLeft);
    in = src;
    return result == static_cast<std::size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::u16string DecodeCp936(std::string_view bytes) {
  // Every unit is at least one byte and yields one code unit (code page 936 is all BMP).
  std::u16string out(bytes.size(), u'\0');
  Converter converter(kUtf16Native, "CP936");
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* outBytes = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(char16_t);
  while (inLeft > 0 && converter.IsOpen()) {
    const int error = converter.Convert(in, inLeft, outBytes, outLeft);
    if (error != EILSEQ && error != EINVAL)
      break;  // done, or no room (which cannot happen)
    const std::size_t skip = Cp936UnitLength(bytes, bytes.size() - inLeft);
    std::memcpy(outBytes, &kReplacementCharacter, sizeof kReplacementCharacter);
    outBytes += sizeof kReplacementCharacter;
    outLeft -= sizeof kReplacementCharacter;
    in += skip;
    inLeft -= skip;
  }
  out.resize(out.size() - outLeft / sizeof(char16_t));
  return out;
}

std::optional<std::string> EncodeCp936(std::u16string_view text) {
  if (text.empty())
    return std::string();
  std::string out(text.size() * 2, '\0');  // at most two bytes for each code unit
  Converter converter("CP936", kUtf16Native);
  const char* in = reinterpret_cast<const char*>(text.data());
  std::size_t inLeft = text.size() * sizeof(char16_t);
  char* outBytes = out.data();
  std::size_t outLeft = out.size();
  if (!converter.IsOpen() || converter.Convert(in, inLeft, outBytes, outLeft) != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace platform

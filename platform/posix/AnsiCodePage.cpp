#include "platform/CodePages.h"
#include "platform/Utf8.h"

// POSIX systems have no ANSI code page; their text is UTF-8, so that serves in its place.
namespace platform {

std::string ToAnsi(std::u16string_view text) {
  return EncodeUtf8(text);
}

std::u16string FromAnsi(std::string_view bytes) {
  return DecodeUtf8(bytes);
}

}  // namespace platform

#include "platform/PathText.h"

#include "platform/Utf8.h"

// POSIX file names are bytes; the system encoding is taken to be UTF-8.
namespace platform {

std::u16string DisplayText(const std::filesystem::path& path) {
  return DecodeUtf8(path.native());
}

std::filesystem::path NativePath(std::u16string_view text) {
  return std::filesystem::path(EncodeUtf8(text));
}

}  // namespace platform

#include "platform/PathText.h"

// Windows names are UTF-16 already (wchar_t is 16 bits there), so both forms hold the same
// code units; a lone surrogate in a name is kept, so the file can still be opened.
namespace platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string DisplayText(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return std::u16string(native.begin(), native.end());
}

std::filesystem::path NativePath(std::u16string_view text) {
  // Built from a wide string, so no conversion runs that could reject a lone surrogate.
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
}

}  // namespace platform

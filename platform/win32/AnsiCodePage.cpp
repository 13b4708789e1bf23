#include <windows.h>

#include "platform/CodePages.h"

// The system's ANSI code page (CP_ACP), which the settings file and the ANSI system calls use.
namespace platform {
namespace {

int Length(std::size_t size) {
  return static_cast<int>(size);
}

}  // namespace

std::string ToAnsi(std::u16string_view text) {
  if (text.empty())
    return std::string();
  auto wide = reinterpret_cast<const wchar_t*>(text.data());
  // No best fit: a character without a form must become '?', not a look-alike that could name
  // a different file. UTF-8 as the ANSI code page accepts no flags, hence the retry.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int size =
      WideCharToMultiByte(CP_ACP, flags, wide, Length(text.size()), nullptr, 0, nullptr, nullptr);
  if (size == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    size =
        WideCharToMultiByte(CP_ACP, flags, wide, Length(text.size()), nullptr, 0, nullptr, nullptr);
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_ACP, flags, wide, Length(text.size()), bytes.data(), size, nullptr,
                        nullptr);
  }
  return bytes;
}

std::u16string FromAnsi(std::string_view bytes) {
  if (bytes.empty())
    return std::u16string();
  int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), Length(bytes.size()), nullptr, 0);
  std::u16string text(static_cast<std::size_t>(size), u'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), Length(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
  }
  return text;
}

}  // namespace platform

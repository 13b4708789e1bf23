#pragma once

// Text between the core's UTF-16 strings and the wide (W) Windows calls, which hold the same
// code units.

#include <windows.h>

#include <string>
#include <string_view>

inline const wchar_t* Wide(const std::u16string& text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

// The whole text of a window or control.
inline std::u16string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

inline void SetText(HWND window, const std::u16string& text) {
  SetWindowTextW(window, Wide(text));
}

#pragma once

// The layout is given in twips (1/1440 inch); at 96 dots per inch 15 twips make one pixel.

#include <windows.h>

struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  // The same rectangle moved by a container's origin.
  constexpr TwipRect In(const TwipRect& container) const {
    return {container.left + left, container.top + top, width, height};
  }
};

// The design's client area.
constexpr SIZE kClientTwips{9360, 6765};

// The dots per inch the window is drawn at: its monitor's, where the system says (Windows 10
// from 1607, the program being aware of each monitor's DPI), else the system's.
inline int WindowDpi(HWND window) {
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow =
      reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0)
      return static_cast<int>(dpi);
  }
  HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

class TwipScale {
 public:
  explicit TwipScale(int dotsPerInch) : dpi_(dotsPerInch) {}

  int Pixels(int twips) const { return MulDiv(twips, dpi_, 1440); }
  int Dpi() const { return dpi_; }

 private:
  int dpi_;
};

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

class TwipScale {
 public:
  explicit TwipScale(int dotsPerInch) : dpi_(dotsPerInch) {}

  int Pixels(int twips) const { return MulDiv(twips, dpi_, 1440); }
  int Dpi() const { return dpi_; }

 private:
  int dpi_;
};

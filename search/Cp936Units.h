#pragma once

#include <cstddef>
#include <string_view>

// The shape of code page 936 text, as its decoder reads it: a lead byte (0x81-0xFE) followed
// by a trail byte (0x40-0x7E, 0x80-0xFE) is one two-byte unit, whether or not the pair has a
// character; every other byte is a unit of its own. So every unit ends at a byte that is not
// a lead byte, and inside a run of lead bytes the units are the pairs counted from its start.

inline bool IsCp936LeadByte(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x81 && b <= 0xFE;
}

// Tells whether positions of a window of bytes are unit boundaries of the decoding, for
// positions asked in increasing order. oddRunBefore says whether the run of lead bytes ending
// right before the window's first byte is odd (false when the window starts the file).
// The scans of all calls together cover each byte of the window at most once.
class Cp936Boundaries {
 public:
  Cp936Boundaries(std::string_view window, bool oddRunBefore)
      : window_(window), run_(oddRunBefore ? 1 : 0) {}

  bool At(std::size_t pos) {
    std::size_t start = pos;
    while (start > pos_ && IsCp936LeadByte(window_[start - 1]))
      --start;
    const std::size_t runBefore = start == pos_ ? run_ : 0;
    run_ = (runBefore + (pos - start)) % 2;
    pos_ = pos;
    return run_ == 0;
  }

 private:
  std::string_view window_;
  std::size_t pos_ = 0;
  std::size_t run_;  // parity of the lead-byte run ending at pos_
};

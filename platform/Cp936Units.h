#pragma once

#include <cstddef>
#include <string_view>

// How code page 936 bytes fall into units, the one rule that every 936 decoder and the text
// matcher follow: a lead byte (0x81-0xFE) followed by a trail byte (0x40-0x7E, 0x80-0xFE) is
// one two-byte unit, whether or not the pair has a character; every other byte is a unit of its
// own, a lead byte followed by a byte that cannot trail it (or by the end) included.
//
// So a byte that is not a lead byte always ends a unit, and inside a run of lead bytes the units
// are the pairs counted from the run's start. A lead byte ends a unit too when it is the second
// of such a pair, or when the byte after it cannot trail it: after "\x81 " the blank starts a
// unit although an odd run of lead bytes stands before it.
namespace platform {

inline bool IsCp936LeadByte(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x81 && b <= 0xFE;
}

inline bool IsCp936TrailByte(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

// The length of the unit that starts at bytes[pos]: 2 for a lead byte with its trail byte,
// otherwise 1.
inline std::size_t Cp936UnitLength(std::string_view bytes, std::size_t pos) {
  const bool pairs =
      IsCp936LeadByte(bytes[pos]) && pos + 1 < bytes.size() && IsCp936TrailByte(bytes[pos + 1]);
  return pairs ? 2 : 1;
}

// Finds the unit boundaries of a window of bytes without decoding it, for positions asked in
// increasing order. oddRunBefore says whether the run of lead bytes ending right before the
// window's first byte is odd (false when the window starts the file). The scans of all calls
// together cover each byte of the window at most once.
class Cp936Boundaries {
 public:
  Cp936Boundaries(std::string_view window, bool oddRunBefore)
      : window_(window), run_(oddRunBefore ? 1 : 0) {}

  // True when a unit starts at window[pos]; pos must lie inside the window.
  bool At(std::size_t pos) { return !OddRunBefore(pos) || !IsCp936TrailByte(window_[pos]); }

  // True when the run of lead bytes ending right before pos (pos may be the window's end) is
  // odd, so that its last byte is a unit's first byte whose end depends on the byte at pos.
  bool OddRunBefore(std::size_t pos) {
    std::size_t start = pos;
    while (start > pos_ && IsCp936LeadByte(window_[start - 1]))
      --start;
    const std::size_t runBefore = start == pos_ ? run_ : 0;
    run_ = (runBefore + (pos - start)) % 2;
    pos_ = pos;
    return run_ == 1;
  }

 private:
  std::string_view window_;
  std::size_t pos_ = 0;
  std::size_t run_;  // parity of the lead-byte run ending at pos_
};

}  // namespace platform

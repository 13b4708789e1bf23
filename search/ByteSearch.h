#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// Finds one byte string in windows of bytes. A memchr for the needle's rarest byte first
// skips the stretches where it cannot occur, which is most of a window for the forms a text
// takes in the decodings it is not written in; then glibc's memmem where the C library has
// it, a Boyer-Moore-Horspool search elsewhere.
class ByteSearch {
 public:
  explicit ByteSearch(std::string needle);

  // Where the needle next occurs in window at or after from, or npos. The needle must not be
  // empty.
  std::size_t Find(std::string_view window, std::size_t from) const;

  // True when the needle occurs somewhere in window where accept(position) agrees. Positions
  // are offered in increasing order.
  template <typename Accept>
  bool AnyHit(std::string_view window, Accept&& accept) const {
    for (std::size_t at = Find(window, 0); at != std::string_view::npos;
         at = Find(window, at + 1)) {
      if (accept(at))
        return true;
    }
    return false;
  }

 private:
  std::size_t FindWhole(std::string_view window, std::size_t from) const;

  std::string needle_;
  std::size_t rareIndex_ = 0;  // where the byte least likely in text files sits in the needle
};

}  // namespace sorvane

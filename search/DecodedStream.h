#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "search/Decoding.h"

namespace sorvane {

// Decodes a file piece by piece, with the same text in the end as decoding it whole: a unit
// cut by the end of a piece waits for the next one. A leading byte-order mark of UTF-16LE or
// UTF-8 is not text; an odd last byte of UTF-16LE is dropped.
class DecodedStream {
 public:
  explicit DecodedStream(Decoding decoding) : decoding_(decoding) {}

  // Takes the file's next bytes (atEnd: there are no more) and returns the text they complete.
  std::u16string Feed(std::string_view bytes, bool atEnd);

 private:
  Decoding decoding_;
  bool atFileStart_ = true;
  std::string pending_;  // bytes of a unit cut by the end of the previous piece
};

// The length of the leading part of bytes that holds whole units of the decoding only, for
// bytes that start at a unit boundary.
std::size_t CompleteUnitsLength(Decoding decoding, std::string_view bytes);

}  // namespace sorvane

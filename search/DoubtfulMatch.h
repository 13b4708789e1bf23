#pragma once

#include <optional>

#include "search/Decoding.h"
#include "search/FileMatch.h"

namespace sorvane {

// What a scan of a whole file found, as the doubtful-match rule needs it.
struct DecodingHits {
  bool utf16le = false;           // the UTF-16LE decoding holds the text
  std::optional<Decoding> later;  // the first of UTF-8 and GB2312 whose decoding holds it
  bool utf16leMark = false;       // the file starts with FF FE
  bool oddZeroByte = false;       // a zero byte stands at an odd offset of the file
};

// A UTF-16LE match is doubtful in a file that neither starts with the UTF-16LE byte-order
// mark nor holds a zero byte at an odd offset: real UTF-16LE text with a line break, a blank
// or a Latin letter has one, while ASCII read pairwise as UTF-16LE can spell CJK characters.
bool IsDoubtfulUtf16le(bool utf16leMark, bool oddZeroByte);

// How a file is reported: in UTF-16LE when that decoding holds the text and the match is not
// doubtful; otherwise in the later decoding that holds it, when one does (not doubtful); else
// a doubtful UTF-16LE match. None when no decoding holds the text. Whatever the decoding, a
// file is one match.
std::optional<FileMatch> ReportedMatch(const DecodingHits& hits);

}  // namespace sorvane

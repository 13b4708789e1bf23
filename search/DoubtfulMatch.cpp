#include "search/DoubtfulMatch.h"

namespace sorvane {

bool IsDoubtfulUtf16le(bool utf16leMark, bool oddZeroByte) {
  return !utf16leMark && !oddZeroByte;
}

std::optional<FileMatch> ReportedMatch(const DecodingHits& hits) {
  const bool doubtful = hits.utf16le && IsDoubtfulUtf16le(hits.utf16leMark, hits.oddZeroByte);
  if (hits.utf16le && !doubtful)
    return FileMatch{Decoding::Utf16le, false};
  if (hits.later)
    return FileMatch{*hits.later, false};
  if (hits.utf16le)
    return FileMatch{Decoding::Utf16le, true};
  return std::nullopt;
}

}  // namespace sorvane

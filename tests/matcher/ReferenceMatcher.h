#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePages.h"
#include "platform/Utf8.h"
#include "search/Decoding.h"
#include "search/DoubtfulMatch.h"
#include "search/FileMatch.h"

namespace sorvane {

// The slow, obvious matcher: decodes the whole file three times, then searches each text.
namespace reference {

inline std::u16string DecodeUtf16le(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE"))
    bytes.remove_prefix(2);
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

inline std::u16string DecodeUtf8File(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return platform::DecodeUtf8(bytes);
}

// An empty text is found in any text that is not empty, as a search of an empty string is.
inline bool Holds(const std::u16string& decoded, std::u16string_view text) {
  return !decoded.empty() && decoded.find(text) != std::u16string::npos;
}

// The first decoding, in the order they are tried, whose text holds the text.
inline std::optional<Decoding> FirstDecoding(std::string_view bytes, std::u16string_view text) {
  if (Holds(DecodeUtf16le(bytes), text))
    return Decoding::Utf16le;
  if (Holds(DecodeUtf8File(bytes), text))
    return Decoding::Utf8;
  if (Holds(platform::DecodeCp936(bytes), text))
    return Decoding::Cp936;
  return std::nullopt;
}

// The whole file's facts for the doubtful-match rule, then the rule. An empty text is found
// without reading the file through, so it is never doubtful.
inline std::optional<FileMatch> Match(std::string_view bytes, std::u16string_view text) {
  if (text.empty()) {
    const std::optional<Decoding> first = FirstDecoding(bytes, text);
    return first ? std::optional(FileMatch{*first, false}) : std::nullopt;
  }
  DecodingHits hits;
  hits.utf16le = Holds(DecodeUtf16le(bytes), text);
  if (Holds(DecodeUtf8File(bytes), text))
    hits.later = Decoding::Utf8;
  else if (Holds(platform::DecodeCp936(bytes), text))
    hits.later = Decoding::Cp936;
  hits.utf16leMark = bytes.starts_with("\xFF\xFE");
  for (std::size_t i = 1; i < bytes.size(); i += 2)
    hits.oddZeroByte = hits.oddZeroByte || bytes[i] == '\0';
  return ReportedMatch(hits);
}

}  // namespace reference

}  // namespace sorvane

#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "search/Decoding.h"
#include "search/FileMatch.h"
#include "tests/common/TempFolder.h"

namespace sorvane {

inline void PrintTo(Decoding decoding, std::ostream* out) {
  static constexpr const char* kNames[] = {"Utf16le", "Utf8", "Cp936"};
  *out << kNames[static_cast<int>(decoding)];
}

inline void PrintTo(const FileMatch& match, std::ostream* out) {
  PrintTo(match.decoding, out);
  if (match.doubtful)
    *out << " (doubtful)";
}

// Never stops a search.
inline bool KeepGoing() {
  return true;
}

// Bytes as "ff fe 41", for messages about a file's content.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty())
      out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

}  // namespace sorvane

#include "search/ByteSearch.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace sorvane {

namespace {

// How common a byte is in text files: NUL, control bytes and bytes above 0x7F are rare
// outside binary, UTF-16 and non-ASCII text; lower-case letters and blanks are everywhere.
int Commonness(unsigned char b) {
  if (b == '\t' || b == '\n' || b == '\r' || b == ' ' || (b >= 'a' && b <= 'z'))
    return 2;
  if (b < 0x20 || b >= 0x7F)
    return 0;
  return 1;
}

// The candidate checks may miss this often (once in so many bytes) before memmem takes over.
constexpr std::size_t kMissesBeforeMemmem = 16;
constexpr std::size_t kBytesPerMiss = 256;

}  // namespace

ByteSearch::ByteSearch(std::string needle) : needle_(std::move(needle)) {
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (Commonness(needle_[i]) < Commonness(needle_[rareIndex_]))
      rareIndex_ = i;
  }
}

// Candidates are the places of the needle's rarest byte, each checked whole. Where they turn
// out dense (binary data, or a text written in the needle's own script) checking them one by
// one costs more than it saves, and memmem takes over for the rest of the window.
std::size_t ByteSearch::Find(std::string_view window, std::size_t from) const {
  const char rareByte = needle_[rareIndex_];
  std::size_t misses = 0;
  for (std::size_t pos = from; pos + needle_.size() <= window.size();) {
    const std::size_t rareFrom = pos + rareIndex_;
    const void* rare = std::memchr(window.data() + rareFrom, rareByte, window.size() - rareFrom);
    if (rare == nullptr)
      return std::string_view::npos;
    const std::size_t at =
        static_cast<std::size_t>(static_cast<const char*>(rare) - window.data()) - rareIndex_;
    if (window.substr(at).starts_with(needle_))
      return at;
    pos = at + 1;
    if (++misses >= kMissesBeforeMemmem && pos - from < misses * kBytesPerMiss)
      return FindWhole(window, pos);
  }
  return std::string_view::npos;
}

std::size_t ByteSearch::FindWhole(std::string_view window, std::size_t from) const {
  const std::string_view rest = window.substr(from);
#if SORVANE_HAVE_MEMMEM
  const void* hit = memmem(rest.data(), rest.size(), needle_.data(), needle_.size());
  if (hit == nullptr)
    return std::string_view::npos;
  return from + static_cast<std::size_t>(static_cast<const char*>(hit) - rest.data());
#else
  const std::boyer_moore_horspool_searcher searcher(needle_.begin(), needle_.end());
  const auto hit = std::search(rest.begin(), rest.end(), searcher);
  return hit == rest.end() ? std::string_view::npos : from + (hit - rest.begin());
#endif
}

}  // namespace sorvane

#include "search/ByteSearch.h"

#include <algorithm>
#include <cstring>
#include <functional>

std::size_t ByteSearch::Find(std::string_view window, std::size_t from) const {
  if (from >= window.size())
    return std::string_view::npos;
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

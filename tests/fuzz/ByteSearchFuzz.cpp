// The byte search against a plain search of the same window.
//
// Input: one control byte (bits 0-3: the needle's length less one; bits 4-7: which positions
// AnyHit accepts), the needle, then the window.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "search/ByteSearch.h"

namespace sorvane {
namespace {

void CheckFind(const ByteSearch& search, std::string_view needle, std::string_view window,
               std::size_t from) {
  const std::size_t found = search.Find(window, from);
  if (found != window.find(needle, from))
    FailCheck("Find from " + std::to_string(from) + " gave " + std::to_string(found));
}

// One input, as the comment at the top lays it out.
int FuzzOne(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned control = input.Byte();
  const std::string_view needle = input.Bytes((control & 0xF) + 1);
  const std::string_view window = input.Rest();
  if (needle.empty())
    return 0;
  const ByteSearch search{std::string(needle)};

  // Every hit in turn, then starts that are not hits, the window's end and past it.
  std::size_t from = 0;
  for (; from <= window.size(); ++from) {
    CheckFind(search, needle, window, from);
    from = std::min(window.find(needle, from), window.size());
  }
  for (std::size_t start : {std::size_t{1}, window.size() / 3, window.size(), window.size() + 1})
    CheckFind(search, needle, window, start);

  // AnyHit offers the hits in increasing order and stops at the first one accepted.
  const std::size_t modulus = (control >> 4) + 1;
  std::size_t last = std::string_view::npos;
  const bool accepted = search.AnyHit(window, [&](std::size_t at) {
    if (window.substr(at, needle.size()) != needle ||
        (last != std::string_view::npos && at <= last))
      FailCheck("AnyHit offered " + std::to_string(at));
    last = at;
    return at % modulus == 0;
  });
  bool expected = false;
  for (std::size_t at = window.find(needle); at != std::string_view::npos && !expected;
       at = window.find(needle, at + 1))
    expected = at % modulus == 0;
  if (accepted != expected)
    FailCheck("AnyHit answered " + std::to_string(accepted));
  return 0;
}

}  // namespace
}  // namespace sorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sorvane::FuzzOne(data, size);
}

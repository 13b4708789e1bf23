#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A fuzz input read from the front: control bytes first, then the bytes under test. A byte
// asked for past the end reads as 0, so every input, even an empty one, is a valid case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  unsigned Byte() {
    if (rest_.empty())
      return 0;
    const auto byte = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  std::string_view Bytes(std::size_t count) {
    const std::string_view part = rest_.substr(0, count);
    rest_.remove_prefix(part.size());
    return part;
  }

  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Code units as hex, for the message of a failed check.
inline std::string HexUnits(std::u16string_view text) {
  std::string hex;
  for (char16_t unit : text) {
    char part[8];
    std::snprintf(part, sizeof part, "%04X ", static_cast<unsigned>(unit));
    hex += part;
  }
  return hex;
}

// Ends the run with a message; libFuzzer then keeps the input that caused it as a crash file.
[[noreturn]] inline void FailCheck(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

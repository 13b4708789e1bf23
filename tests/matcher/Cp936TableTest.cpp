// Every system's code page 936 decoder against one table: each single byte, and each lead byte
// with each trail byte, decoded alone. The digest below was taken from the decoding on Linux
// (iconv) and on Windows (MultiByteToWideChar, under Wine), which agree on every case; the same
// test runs on both, so a decoder that parts from the other fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/CodePages.h"
#include "platform/Cp936Units.h"

namespace sorvane {

namespace {

constexpr std::uint64_t kTableDigest = 0x4B3D2F81A61D3949;

// FNV-1a, 64 bits: enough to tell two tables apart, and the same on every system.
class Digest {
 public:
  void Add(std::uint16_t value) {
    for (int shift : {0, 8}) {
      hash_ ^= (value >> shift) & 0xFF;
      hash_ *= 0x100000001B3u;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// Each case adds its length, then its code units, so that no two tables hash alike by a shift.
void AddCase(Digest& digest, const std::string& bytes, int& cases) {
  const std::u16string text = platform::DecodeCp936(bytes);
  digest.Add(static_cast<std::uint16_t>(text.size()));
  for (char16_t unit : text)
    digest.Add(unit);
  ++cases;
}

TEST(Cp936Table, EverySystemDecodesEverySingleByteAndPairAlike) {
  Digest digest;
  int cases = 0;
  for (int b = 0; b < 0x100; ++b)
    AddCase(digest, std::string(1, static_cast<char>(b)), cases);
  for (int lead = 0; lead < 0x100; ++lead) {
    for (int trail = 0; trail < 0x100; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (platform::Cp936UnitLength(pair, 0) == 2)
        AddCase(digest, pair, cases);
    }
  }
  EXPECT_EQ(cases, 256 + 126 * 190);
  EXPECT_EQ(digest.Value(), kTableDigest) << std::hex << "digest 0x" << digest.Value();
}

}  // namespace

}  // namespace sorvane

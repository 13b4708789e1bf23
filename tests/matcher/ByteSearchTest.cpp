#include "search/ByteSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "MatcherFiles.h"

namespace sorvane {

namespace {

// Windows over a four-byte alphabet give dense false candidates for every choice of rare
// byte, so both the candidate checks and the hand-over to memmem are taken.
TEST(ByteSearch, FindsWhatStringFindFinds) {
  std::mt19937 random(7);
  const std::string alphabet("ab\0\x87", 4);
  const auto pick = [&] { return alphabet[std::uniform_int_distribution(0, 3)(random)]; };
  for (const std::string& needle :
       {std::string("a"), std::string("ab"), std::string("aab"), std::string("b\0\x87", 3),
        std::string("\x87\x87"
                    "a",
                    3),
        std::string("abababab")}) {
    const ByteSearch search(needle);
    for (int round = 0; round < 200; ++round) {
      std::string window(std::uniform_int_distribution(0, 6000)(random), 'a');
      for (char& byte : window)
        byte = pick();
      for (std::size_t from = 0; from <= window.size(); from += 1 + window.size() / 50) {
        ASSERT_EQ(search.Find(window, from), std::string_view(window).find(needle, from))
            << "needle " << Hex(needle) << ", from " << from << ", window of " << window.size();
      }
    }
  }
}

TEST(ByteSearch, NeedleAtTheVeryEndOrLongerThanTheWindow) {
  const ByteSearch search("xyz");
  EXPECT_EQ(search.Find("....xyz", 0), 4u);
  EXPECT_EQ(search.Find("....xy", 0), std::string_view::npos);
  EXPECT_EQ(search.Find("xy", 0), std::string_view::npos);
  EXPECT_EQ(search.Find("xyz", 1), std::string_view::npos);
}

}  // namespace

}  // namespace sorvane

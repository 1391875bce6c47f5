#include "host/math/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/math/random.h"

namespace {

// Enough ids to cross two refills of the block of random bytes they are cut from.
TEST(Guid, RandomVersionFourInItsHyphenatedForm) {
  constexpr size_t kIds = 600;
  std::set<std::string> seen;
  for (size_t i = 0; i < kIds; ++i) {
    const std::string guid = host::NewGuid();
    ASSERT_EQ(guid.size(), 36u) << guid;
    for (size_t k = 0; k < guid.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) {
        EXPECT_EQ(guid[k], '-') << guid;
      } else {
        EXPECT_NE(std::string_view("0123456789abcdef").find(guid[k]), std::string_view::npos) << guid;
      }
    }
    EXPECT_EQ(guid[14], '4') << guid;
    EXPECT_NE(std::string_view("89ab").find(guid[19]), std::string_view::npos) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), kIds);
}

}  // namespace

namespace {

// A seeded sequence reads as it always has, byte for byte: replays and the saves they are checked
// against hold these very texts.
TEST(Guid, ASeededSequenceKeepsItsExactText) {
  host::SeedGuids(5);
  EXPECT_EQ(host::NewGuid(), "fb885e62-d340-4f4c-bafc-b8c880d92f0c");
  EXPECT_EQ(host::NewGuid(), "28a1ee62-dfac-43f8-8a9c-b9d98d258cea");
  EXPECT_EQ(host::NewGuid(), "979fc579-f6a4-4573-98ef-8222815b00a1");
  host::SeedGuids(123456);
  EXPECT_EQ(host::NewGuid(), "43682ec3-263c-4989-b4dc-5c1aab42e93c");
  host::UnseedGuids();
}

// A replayed run names the same things: a seed fixes the sequence, another seed gives another, and
// the game's random source is not drawn from.
TEST(Guid, ASeedFixesTheSequenceWithoutTouchingTheGameRandomSource) {
  const auto sequence = [](uint32_t seed) {
    host::SeedGuids(seed);
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) out.push_back(host::NewGuid());
    return out;
  };
  host::Random::InitState(7);
  const int before = host::Random::Range(0, 1 << 30);
  host::Random::InitState(7);
  const std::vector<std::string> first = sequence(5);
  EXPECT_EQ(host::Random::Range(0, 1 << 30), before);
  EXPECT_EQ(sequence(5), first);
  EXPECT_NE(sequence(6), first);
  EXPECT_EQ(first[0][14], '4');
  EXPECT_NE(std::set<std::string>(first.begin(), first.end()).size(), 1u);
  host::UnseedGuids();
  EXPECT_NE(host::NewGuid(), sequence(5)[0]);
  host::UnseedGuids();
}

}  // namespace

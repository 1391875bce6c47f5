#include "host/math/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace host {
namespace {

// A source that keeps the default 64-bit draw, built from its integer draws.
class IntOnlySource final : public RandomSource {
 public:
  explicit IntOnlySource(uint32_t seed) : seeded_(seed) {}
  int Range(int min, int max) override { return constant_ ? min : seeded_.Range(min, max); }
  float Range(float min, float) override { return min; }
  float Value() override { return 0; }
  bool constant_ = false;

 private:
  SeededRandom seeded_;
};

TEST(RandomRangeInclusive, CoversBothEndsOfAnyRangeOnEverySource) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  SeededRandom seeded(7);
  IntOnlySource built(7);
  for (RandomSource* source : {static_cast<RandomSource*>(&seeded), static_cast<RandomSource*>(&built)}) {
    struct Case {
      int64_t min, max;
    };
    for (const Case& c : {Case{-1, 1}, Case{kMax - 2, kMax}, Case{kMin, kMin + 2}, Case{(int64_t{1} << 40) - 1,
                                                                                       (int64_t{1} << 40) + 1}}) {
      std::set<int64_t> seen;
      for (int i = 0; i < 300; ++i) seen.insert(source->RangeInclusive(c.min, c.max));
      EXPECT_EQ(seen, (std::set<int64_t>{c.min, c.min + 1, c.max})) << c.min;
    }
    EXPECT_EQ(source->RangeInclusive(5, 5), 5);
    EXPECT_EQ(source->RangeInclusive(9, 3), 9);
    // The whole range: any value, no overflow on the way.
    (void)source->RangeInclusive(kMin, kMax);
  }
  // A source that answers one value forever still ends the draw, inside the range.
  built.constant_ = true;
  const int64_t value = built.RangeInclusive(0, 2);
  EXPECT_GE(value, 0);
  EXPECT_LE(value, 2);
}

}  // namespace
}  // namespace host

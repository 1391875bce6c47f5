/*
 * Checks the two random sources behind IRandomProvider: EngineRandomProvider, which passes its
 * draws to the global source, and SystemRandomProvider, which derives them from a PseudoRandom.
 * The first is observed through a ScriptedRandom installed for the scope of the test. The second
 * is tested with fixed seeds, or with a generator that returns listed values so that exact results
 * can be predicted.
 */
#include "foundation/collections/random_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using testing::ScopedGlobalRandom;
using testing::ScriptedRandom;

// A generator whose non-negative draws are chosen by the test.
class FixedGenerator : public PseudoRandom {
 public:
  explicit FixedGenerator(std::vector<int> draws) : PseudoRandom(0), draws_(std::move(draws)) {}
  // Using at() makes a test fail with an exception if the provider draws more often than the list
  // allows.
  int Next() override { return draws_.at(next_++); }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

TEST(EngineRandomProvider, ForwardsEachDrawToTheGlobalSource) {
  ScriptedRandom scripted;
  scripted.Ints({4}).Floats({2.5f, 0.25f});
  ScopedGlobalRandom scope(scripted);
  IRandomProvider& provider = EngineRandomProvider::Instance;
  EXPECT_EQ(provider.Range(3, 7), 4);
  EXPECT_EQ(provider.Range(1.0f, 3.0f), 2.5f);
  EXPECT_EQ(provider.Range(), 0.25f);
  using Kind = ScriptedRandom::DrawKind;
  // The call without arguments is recorded as its own kind, Unit, with limits 0 and 1.
  EXPECT_EQ(scripted.Draws(), (std::vector<ScriptedRandom::Draw>{
                                  {Kind::Int, 3, 7}, {Kind::Float, 1, 3}, {Kind::Unit, 0, 1}}));
}

TEST(EngineRandomProvider, NullProviderMeansTheSharedInstance) {
  SystemRandomProvider seeded(1);
  EXPECT_EQ(&ResolveRandomProvider(nullptr), &EngineRandomProvider::Instance);
  EXPECT_EQ(&ResolveRandomProvider(&seeded), &seeded);
}

TEST(SystemRandomProvider, SameSeedGivesSameSequence) {
  SystemRandomProvider a(1234), b(1234);
  // Mixing whole and float draws checks that both kinds advance the generator equally in the two
  // providers.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    EXPECT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
  }
}

TEST(SystemRandomProvider, IntegerDrawStaysInItsHalfOpenRange) {
  SystemRandomProvider provider(7);
  for (int i = 0; i < 2000; ++i) {
    const int v = provider.Range(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
  // An empty range returns its lower end and does not fail.
  EXPECT_EQ(provider.Range(5, 5), 5);
  // The widest range cannot overflow.
  provider.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

TEST(SystemRandomProvider, InclusiveDrawsReachBothEnds) {
  struct Case {
    int draw;
    double unit;
    float tenRange;
  };
  // The unit value is the draw divided by 2147483646, so that draw gives exactly 1.0 and the upper
  // end can be reached. 1073741823 is half of it, giving 0.5 and, over 0 to 10, 5.0.
  const Case cases[] = {{0, 0.0, 0.0f}, {2147483646, 1.0, 10.0f}, {1073741823, 1073741823.0 / 2147483646.0, 5.0f}};
  for (const Case& c : cases) {
    // The draw is listed three times because each of the three calls below uses one.
    SystemRandomProvider provider(std::make_shared<FixedGenerator>(std::vector<int>{c.draw, c.draw, c.draw}));
    EXPECT_EQ(provider.NextDoubleInclusive(), c.unit) << c.draw;
    EXPECT_EQ(provider.Range(0.0f, 10.0f), c.tenRange) << c.draw;
    EXPECT_EQ(provider.Range(), static_cast<float>(c.unit)) << c.draw;
  }
}

TEST(SystemRandomProvider, FloatRangeRunsBackwardsWhenTheEndsAreSwapped) {
  // Going from 10 to 2, unit values 0, 1 and 0.5 give 10, 2 and a point between them.
  SystemRandomProvider provider(std::make_shared<FixedGenerator>(std::vector<int>{0, 2147483646, 1073741823}));
  EXPECT_EQ(provider.Range(10.0f, 2.0f), 10.0f);
  EXPECT_EQ(provider.Range(10.0f, 2.0f), 2.0f);
  const float mid = provider.Range(10.0f, 2.0f);
  EXPECT_GT(mid, 2.0f);
  EXPECT_LT(mid, 10.0f);
}

TEST(SystemRandomProvider, ProvidersSharingAGeneratorShareItsState) {
  auto shared = std::make_shared<PseudoRandom>(99);
  SystemRandomProvider a(shared), b(shared);
  PseudoRandom reference(99);
  // The reference has the same seed, so a must receive its first value and b its second. Providers
  // with separate state would both receive the first.
  EXPECT_EQ(a.Range(0, 1 << 30), reference.Next(0, 1 << 30));
  EXPECT_EQ(b.Range(0, 1 << 30), reference.Next(0, 1 << 30));
}

}  // namespace
}  // namespace fernwake::foundation

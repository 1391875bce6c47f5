/*
 * Checks closed ranges of numbers: what they contain, random picks, midpoints, the conversion
 * between a value and its fraction of the range, and localized repeat counts. The random picks run
 * on a scripted source installed as the global one, so the scripted draws are used up in the order
 * of the calls and the requested upper bounds can be inspected. The text test gets its culture and
 * string table through the localization fixture.
 */
#include "foundation/general/range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/text/localization_fixture.h"
#include "support/scripted_random.h"

namespace fernwake::foundation {
namespace {

using fernwake::testing::ScopedGlobalRandom;
using fernwake::testing::ScriptedRandom;
namespace RE = RangeExtensions;

TEST(RangeTest, BoundsAreIncludedAndInvertedRangesContainNothing) {
  Range<int32_t> r(3, 9);
  EXPECT_TRUE(r.IsValid());
  EXPECT_FALSE(r.AreEqual());
  for (int v : {3, 9, 5}) EXPECT_TRUE(r.ContainsValue(v)) << v;
  for (int v : {2, 10}) EXPECT_FALSE(r.ContainsValue(v)) << v;

  // An inverted range is refused on either side of a containment check: it neither lies inside a
  // wider range nor holds a narrower one, though 4 and 5 lie between its bounds.
  Range<int32_t> inverted(9, 3);
  EXPECT_FALSE(inverted.IsValid());
  for (int v : {2, 3, 5, 9, 10}) EXPECT_FALSE(inverted.ContainsValue(v)) << v;
  EXPECT_FALSE(inverted.IsInsideRange(Range<int32_t>(0, 100)));
  EXPECT_FALSE(inverted.ContainsRange(Range<int32_t>(4, 5)));
  EXPECT_FALSE(Range<int32_t>(0, 100).ContainsRange(inverted));

  EXPECT_TRUE(Range<int32_t>(4, 5).IsInsideRange(r));
  EXPECT_TRUE(r.ContainsRange(Range<int32_t>(3, 9)));
  EXPECT_FALSE(r.ContainsRange(Range<int32_t>(2, 5)));
  EXPECT_FALSE(Range<int32_t>(2, 5).IsInsideRange(r));

  Range<int32_t> one(5, 5);
  EXPECT_TRUE(one.IsValid());
  EXPECT_TRUE(one.AreEqual());
  EXPECT_EQ(one.ToString(), "[5 ~ 5]");
  EXPECT_EQ(Range<float>(0.5f, 2.0f).ToString(), "[0.5 ~ 2]");
  EXPECT_TRUE(r.Equals(Range<int32_t>(3, 9)));
  EXPECT_FALSE(r.Equals(Range<int32_t>(3, 8)));

  float nan = std::numeric_limits<float>::quiet_NaN();
  // With plain == a NaN would differ from itself. The range compares by a total order in which NaN
  // equals NaN.
  EXPECT_TRUE(Range<float>(nan, nan).AreEqual());
  EXPECT_TRUE(Range<float>(nan, 1.0f).IsValid());  // NaN orders below every number
}

TEST(RangeTest, PicksDrawFromTheGlobalSource) {
  ScriptedRandom random;
  ScopedGlobalRandom scoped(random);
  // One draw goes to the 5 to 5 pick, six to the step cases and the final 0 to the serialized
  // range. Adding or removing a pick shifts the draws of those after it.
  random.Ints({5, 3, 4, 5, 9, 1, 7, 0});
  EXPECT_EQ(RE::PickRandom(Range<int32_t>(5, 5)), 5);
  // The source's upper bound is exclusive, so a maximum of 5 must be requested as 6 to stay
  // reachable.
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{6});
  // A positive step rounds the drawn value down to a multiple of the step, not counted from the
  // range's minimum: draws 3 and 4 become 0, below the minimum of 3, and 5 and 9 become 5. Step 0
  // answers 0 whatever is drawn, and step -1 leaves the drawn 7 as it is.
  struct StepCase {
    int step;
    int answer;
  } steps[] = {{5, 0}, {5, 0}, {5, 5}, {5, 5}, {0, 0}, {-1, 7}};
  for (const StepCase& c : steps) EXPECT_EQ(RE::PickRandom(Range<int32_t>(3, 9), c.step), c.answer);

  SerializedIntRange serialized(0, 1);
  random.ClearDraws();
  EXPECT_EQ(serialized.PickRandom(), 0);
  EXPECT_EQ(random.IntUpperBounds(), std::vector<int>{1});  // the maximum stays excluded

  random.ClearDraws();
  // The usual bound of maximum plus one doesn't fit in 32 bits here. The answer is one above the
  // scripted draw, which keeps the maximum reachable.
  random.Ints({std::numeric_limits<int32_t>::max() - 1});
  EXPECT_EQ(RE::PickRandom(Range<int32_t>(0, std::numeric_limits<int32_t>::max())), std::numeric_limits<int32_t>::max());

  // The float picks take the draw as the value itself, so 2.75 with step 0.5 becomes 2.5. The
  // double pick and the one with a double step take it as a fraction: 0.5 of 10 to 20 is 15, and
  // 0.25 of 0 to 4 is 1, which step 0.75 lowers to 0.75.
  random.Floats({2.75f, 2.75f, 0.5f, 0.25f, 1.5f});
  EXPECT_EQ(RE::PickRandom(Range<float>(1.0f, 3.0f)), 2.75f);
  EXPECT_EQ(RE::PickRandom(Range<float>(1.0f, 3.0f), 0.5f), 2.5f);
  EXPECT_EQ(RE::PickRandom(Range<double>(10.0, 20.0)), 15.0);
  EXPECT_EQ(RE::PickRandom(Range<float>(0.0f, 4.0f), 0.75), 0.75);
  EXPECT_EQ(SerializedFloatRange(1.0f, 2.0f).PickRandom(), 1.5f);
  EXPECT_EQ(SerializedFloatRange(1.0f, 2.0f).ToString(), "[1 ~ 2]");
}

TEST(RangeTest, MidpointsAndPositions) {
  EXPECT_EQ(RE::Average(Range<int32_t>(1, 2)), 1.5f);
  EXPECT_EQ(RE::Average(Range<float>(1.0f, 2.0f)), 1.5f);
  EXPECT_EQ(RE::Average(Range<double>(-1.0, 2.0)), 0.5);
  // The exact midpoint is -0.5. As floats the two bounds become -2^31 and 2^31, which cancel to 0.
  EXPECT_EQ(RE::Average(Range<int32_t>(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())), 0.0f);

  // A value outside the range gives 0 on both sides; 25 isn't clamped to 1.
  Range<int32_t> r(10, 20);
  struct InCase {
    int value;
    float answer;
  } in[] = {{15, 0.5f}, {20, 1.0f}, {10, 0.0f}, {25, 0.0f}, {5, 0.0f}};
  for (const InCase& c : in) EXPECT_EQ(RE::PercentageInRange(r, c.value), c.answer) << c.value;
  EXPECT_EQ(RE::PercentageInRange(Range<float>(0.0f, 4.0f), 1.0f), 0.25f);
  EXPECT_EQ(RE::PercentageInRange(Range<double>(0.0, 4.0), 5.0), 0.0f);
  // A range of zero width would divide 0 by 0; its one value counts as fully reached.
  EXPECT_EQ(RE::PercentageInRange(Range<int32_t>(7, 7), 7), 1.0f);
  EXPECT_EQ(RE::PercentageInRange(Range<float>(7, 7), 7), 1.0f);

  // The fraction isn't clamped, and the offset is cut toward zero before the minimum is added:
  // 0.55 gives 5.5, cut to 5, so 15; -0.55 gives -5.5, cut to -5, so 5.
  struct OfCase {
    float p;
    int answer;
  } of[] = {{0.55f, 15}, {1.5f, 25}, {-0.55f, 5}, {0.0f, 10}, {1.0f, 20}};
  for (const OfCase& c : of) EXPECT_EQ(RE::PercentageOfRange(r, c.p), c.answer) << c.p;
  // A result beyond the int range stops at its end.
  EXPECT_EQ(RE::PercentageOfRange(Range<int32_t>(0, 1000), 1e30f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RE::PercentageOfRange(Range<float>(0.0f, 2.0f), 1.5f), 3.0f);
  EXPECT_EQ(RE::PercentageOfRange(Range<double>(0.0, 2.0), 0.25f), 0.5);
}

class RangeTextTest : public testing::LocalizationTest {};

TEST_F(RangeTextTest, RepeatCounts) {
  SetResource("Localization/Cultures", testing::CultureXml({{"English", "en-US", "T/English"}}));
  SetResource("T/English", "Xtimes = {0}x\n");
  // The flag matters for a range of exactly 1 to 1: without it the text is empty, with it "1x".
  EXPECT_TRUE(Localization::IsNullOrEmpty(RE::ToLocalizedString(Range<int32_t>(1, 1), false)));
  EXPECT_EQ(RE::ToLocalizedString(Range<int32_t>(1, 1), true)->Translate(), "1x");
  EXPECT_EQ(RE::ToLocalizedString(Range<int32_t>(2, 2), false)->Translate(), "2x");
  EXPECT_EQ(RE::ToLocalizedString(Range<int32_t>(2, 5), false)->Translate(), "2x - 5x");
  EXPECT_EQ(RE::ToLocalizedString(Range<int32_t>(1000, 2000), false)->Translate(), "1,000x - 2,000x");
}

}  // namespace
}  // namespace fernwake::foundation

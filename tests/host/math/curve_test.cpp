/*
 * Checks curves and gradients against values worked out by hand. Curves are sampled inside their
 * keys, past both ends in each wrap mode, and with no key or one; gradients are sampled with
 * colour and alpha keys at different times.
 */
#include "host/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/math/gradient.h"

namespace host {
namespace {

TEST(AnimationCurve, ValuesBeforeInsideAndPastTheKeysPerWrapMode) {
  // A straight ramp from (0, 0) to (2, 4): the value is twice the wrapped time.
  const AnimationCurve ramp({Keyframe{0, 0, 2, 2}, Keyframe{2, 4, 2, 2}});
  // On the ramp of length 2, time -0.5 loops to 1.5 (value 3) and bounces to 0.5 (value 1). Time
  // 2.5 loops to 0.5 (value 1) and bounces to 1.5 (value 3), while clamping holds the end values 0
  // and 4.
  const float times[] = {-0.5f, 1.0f, 2.5f, 3.0f, 4.5f};
  struct Case {
    CurveWrapMode mode;
    float values[5];
  } cases[] = {
      {CurveWrapMode::Clamp, {0, 2, 4, 4, 4}},
      {CurveWrapMode::Loop, {3, 2, 1, 2, 1}},
      {CurveWrapMode::PingPong, {1, 2, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    AnimationCurve curve = ramp;
    curve.preWrapMode = c.mode;
    curve.postWrapMode = c.mode;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(curve.Evaluate(times[i]), c.values[i], 1e-5) << static_cast<int>(c.mode) << " at " << times[i];
    }
  }
  // Each end has its own mode.
  AnimationCurve mixed = ramp;
  mixed.preWrapMode = CurveWrapMode::Loop;
  EXPECT_NEAR(mixed.Evaluate(-0.5f), 3, 1e-5);
  EXPECT_NEAR(mixed.Evaluate(4.5f), 4, 1e-5);
}

TEST(AnimationCurve, HermiteSegmentsStepsAndDegenerateCurves) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // With flat ends the segment is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  const struct {
    float t, value;
  } points[] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}};
  for (const auto& p : points) EXPECT_NEAR(ease.Evaluate(p.t), p.value, 1e-6) << p.t;

  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent turns the segment into a step: it holds 1 right up to the next key and
  // jumps to 5 exactly on it.
  const AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

  // No keys give 0, a single key gives its value at any time, and a NaN time comes back as NaN.
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{2, 7}}).Evaluate(-100), 7.0f);
  EXPECT_TRUE(std::isnan(ease.Evaluate(std::nanf(""))));

  // Keys come out sorted; a second key at a taken time is refused.
  AnimationCurve built({Keyframe{1, 10}, Keyframe{0, 0}});
  EXPECT_EQ(built.keys().front().time, 0.0f);
  // The result is the new key's index in the sorted list, here between the keys at 0 and 1; the
  // refused key returns -1 and leaves the length at 3.
  EXPECT_EQ(built.AddKey(Keyframe{0.5f, 3}), 1);
  EXPECT_EQ(built.AddKey(Keyframe{0.5f, 4}), -1);
  EXPECT_EQ(built.length(), 3u);
}

TEST(Gradient, BlendsColourAndAlphaKeysApartAndHoldsTheEnds) {
  Gradient g;
  // The colour keys are given last first, to show that order does not matter. Alpha falls from 1
  // to 0 by time 0.5 and then holds: at 0.25 the colour is a quarter of the way to blue while
  // alpha is already halved.
  g.SetKeys({{Color{0, 0, 1, 1}, 1.0f}, {Color{1, 0, 0, 1}, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  const struct {
    float t;
    Color c;
  } cases[] = {
      {-1, {1, 0, 0, 1}},       {0, {1, 0, 0, 1}}, {0.25f, {0.75f, 0, 0.25f, 0.5f}},
      {0.75f, {0.25f, 0, 0.75f, 0}}, {2, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Approximately(g.Evaluate(c.t), c.c)) << c.t;
  // Without keys a gradient is opaque white.
  EXPECT_EQ(Gradient().Evaluate(0.5f), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace host

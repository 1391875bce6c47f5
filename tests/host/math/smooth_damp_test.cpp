/*
 * Checks SmoothDamp on floats and on Vector3, from a single step against its formula to hundreds
 * of frames and to frames with no time in them. The velocity goes in by reference and comes back
 * changed, so it links one call to the next. A run of calls must therefore keep the same variable.
 */
#include "host/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <limits>

namespace host {
namespace {

TEST(SmoothDampTest, OneStepFollowsTheCriticallyDampedSpring) {
  // ω = 2 / 0.5 = 4, x = 4 × 0.1 = 0.4, k = 1 / (1 + 0.4 + 0.48 × 0.16 + 0.235 × 0.064).
  float velocity = 0;
  // Here k is 1 / 1.49184, about 0.670, and temp is -4, so the value moves from 0 to about 0.616
  // and the velocity to about 10.7.
  const float k = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  const float temp = (0 + 4.0f * -10.0f) * 0.1f;
  const float result = SmoothDamp(0, 10, velocity, 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(result, 10 + (-10 + temp) * k);
  EXPECT_FLOAT_EQ(velocity, (0 - 4.0f * temp) * k);
}

TEST(SmoothDampTest, ApproachesWithoutPassingTheTargetAndStopsOnIt) {
  for (float target : {10.0f, -10.0f}) {
    SCOPED_TRACE(target);
    float value = 0, velocity = 0, last = 0;
    for (int i = 0; i < 600; ++i) {
      value = SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
      EXPECT_LE(std::abs(value), std::abs(target));
      EXPECT_GE(std::abs(value), std::abs(last));
      last = value;
    }
    EXPECT_NEAR(value, target, 1e-3);
  }
  // A long frame would jump past it: it lands on it instead, at rest.
  float velocity = 50;
  EXPECT_EQ(SmoothDamp(9.9f, 10, velocity, 0.1f, 1.0f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDampTest, AFrameWithoutTimeOrASmoothTimeOfNothingStaysFinite) {
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    float velocity = 3;
    EXPECT_EQ(SmoothDamp(2, 10, velocity, 0.3f, dt), 2.0f);
    EXPECT_EQ(velocity, 3.0f);
  }
  float velocity = 0;
  const float value = SmoothDamp(0, 10, velocity, 0, 1.0f / 60.0f);
  EXPECT_TRUE(std::isfinite(value) && std::isfinite(velocity));

  Vector3 v{};
  const Vector3 moved = SmoothDamp(Vector3{0, 0, 0}, Vector3{3, 4, 0}, v, 0.2f, 1.0f / 60.0f);
  EXPECT_GT(moved.x, 0);
  // Both components keep the ratio 4 / 3, so the vector moves straight towards its target.
  EXPECT_NEAR(moved.y / moved.x, 4.0f / 3.0f, 1e-4);
  EXPECT_EQ(SmoothDamp(Vector3{1, 2, 3}, Vector3{3, 4, 0}, v, 0.2f, 0), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace host

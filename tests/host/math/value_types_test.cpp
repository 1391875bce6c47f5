#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/math/color.h"
#include "host/math/rect.h"
#include "host/math/scalar.h"
#include "host/math/vector.h"

namespace host {
namespace {

TEST(Approximately, RelativeToTheLargerMagnitudeWithAFloorOfEightDenormals) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    bool equal;
  } cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0f + 5e-7f, true},    // below a millionth of 1
      {1.0f, 1.0f + 2e-6f, false},   // above it
      {1e6f, 1e6f + 0.5f, true},     // the tolerance grows with the values
      {1e6f, 1e6f + 2.0f, false},
      {-1.0f, -1.0f - 5e-7f, true},  // magnitudes, not signed values
      {0.0f, 0.0f, true},
      {0.0f, 7 * tiny, true},        // the floor around 0
      {0.0f, 8 * tiny, false},       // strictly below it
      {0.0f, 1e-30f, false},         // a small normal value is not 0
      {0.0f, -0.0f, true},
      {nan, nan, false},
      {inf, inf, false},             // inf - inf is NaN
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(Approximately(c.b, c.a), c.equal) << "symmetric: " << c.b << " vs " << c.a;
  }
  EXPECT_TRUE(Approximately(Vector3{1, 2, 3}, Vector3{1, 2, 3.000001f}));
  EXPECT_FALSE(Approximately(Vector2{1, 2}, Vector2{1, 2.1f}));
  EXPECT_FALSE(Approximately(Color{1, 1, 1, 1}, Color{1, 1, 1, 0.5f}));
}

TEST(Interpolation, ClampedStopsAtTheEndsUnclampedOvershoots) {
  struct Case {
    float t, clamped, unclamped;
  } cases[] = {{-0.5f, 10, 5}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {1.2f, 20, 22}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Lerp(10, 20, c.t), c.clamped) << c.t;
    EXPECT_FLOAT_EQ(LerpUnclamped(10, 20, c.t), c.unclamped) << c.t;
  }
  EXPECT_EQ(Vector2::Lerp({0, 0}, {10, -10}, 2), (Vector2{10, -10}));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, -10, 4}, 1.5f), (Vector3{15, -15, 6}));
  // An overshooting curve drives a colour past its end colour.
  const Color c = Color::LerpUnclamped({0, 0, 0, 0}, {1, 0.5f, 0, 1}, 1.2f);
  EXPECT_FLOAT_EQ(c.r, 1.2f);
  EXPECT_FLOAT_EQ(c.g, 0.6f);
  EXPECT_FLOAT_EQ(c.a, 1.2f);
  EXPECT_EQ(Color::Lerp({0, 0, 0, 0}, {1, 1, 1, 1}, 1.2f), (Color{1, 1, 1, 1}));

  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1.0f);
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0.0f);  // an empty range does not divide by zero
}

TEST(Color32, ConvertsToFloatsAndBackClampedAndRounded) {
  const Color32 bytes{255, 128, 0, 64};
  const Color floats = bytes;
  EXPECT_FLOAT_EQ(floats.g, 128.0f / 255.0f);
  EXPECT_EQ(static_cast<Color32>(floats), bytes);
  // Out of range and NaN channels go to the nearest end, 0 for NaN.
  EXPECT_EQ(static_cast<Color32>(Color{1.5f, -0.2f, std::nanf(""), 0.5f}), (Color32{255, 0, 0, 128}));
}

TEST(Rect, ContainsItsLowerAndLeftEdgesButNotItsUpperAndRight) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.center(), (Vector2{25, 40}));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_EQ(Rect::MinMax(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace host

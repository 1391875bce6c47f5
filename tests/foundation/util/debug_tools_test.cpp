/*
 * Checks the frame-rate counter, which adds up frames and their deltas until the sum passes an
 * interval, then shows frames divided by seconds and starts again. Some tests step a host and
 * others call Count directly to feed deltas a host would not produce.
 */
#include "foundation/util/debug_tools.h"

#include <gtest/gtest.h>

#include <limits>

#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

TEST(FPSCounter, ColourBandsOfTheFrameRate) {
  const struct {
    int fps;
    LabelColor color;
  } cases[] = {{0, FPSCounter::Red},     {14, FPSCounter::Red},    {15, FPSCounter::Orange}, {24, FPSCounter::Orange},
               {25, FPSCounter::Yellow}, {44, FPSCounter::Yellow}, {45, FPSCounter::Green},  {120, FPSCounter::Green}};
  for (const auto& c : cases) EXPECT_EQ(FPSCounter::ColorFor(c.fps), c.color) << c.fps;
}

// One sixteenth is exact in binary, so two frames sum to exactly 0.125 s and 2 / 0.125 = 16, in
// the orange band.
TEST(FPSCounter, ShowsTheRateAfterEachIntervalAndSetsTheColourOnlyOnChange) {
  host::HeadlessHost fx(1.0f / 16.0f);
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  fx.Step(1);  // 0.0625 s: not above the interval yet
  EXPECT_EQ(counter.LabelText(), "");
  fx.Step(1);
  EXPECT_EQ(counter.FPS(), 16);
  EXPECT_EQ(counter.LabelText(), "16");
  EXPECT_EQ(counter.LabelColour(), FPSCounter::Orange);
  EXPECT_EQ(counter.ColorChanges(), 1);
  fx.Step(2);
  EXPECT_EQ(counter.FPS(), 16);
  EXPECT_EQ(counter.ColorChanges(), 1);
}

TEST(FPSCounter, ZeroDeltasKeepCounting) {
  host::HeadlessHost fx;
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  for (int i = 0; i < 5; ++i) counter.Count(0.0f);
  EXPECT_EQ(counter.LabelText(), "");
  counter.Count(0.25f);
  EXPECT_EQ(counter.FPS(), 24);  // six frames over 0.25 s
}

TEST(FPSCounter, ABrokenDeltaShowsZeroAndCountingRecovers) {
  host::HeadlessHost fx;
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  counter.Count(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(counter.FPS(), 0);
  EXPECT_EQ(counter.LabelText(), "0");
  counter.Count(0.05f);
  EXPECT_EQ(counter.LabelText(), "0");  // the interval starts again instead of firing every frame
  // The sum reaches 0.1125 s and 2 / 0.1125 is about 17.8, so 17 shows that the rate is cut off,
  // not rounded. The NaN frame is in neither the sum nor the count.
  counter.Count(0.0625f);
  EXPECT_EQ(counter.FPS(), 17);  // two frames over 0.1125 s
}

}  // namespace
}  // namespace fernwake::foundation

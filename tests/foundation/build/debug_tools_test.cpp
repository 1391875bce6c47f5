/*
 * Checks the frame rate counter in two ways: by feeding it deltas directly through Count, and by
 * stepping a headless host that runs it as a component. Frames and time add up until an interval
 * has passed; then the rate, the label text and, if its band changed, the colour are refreshed and
 * counting starts again. The last test follows the same path to the canvas, label and mesh built
 * at the first frame.
 */
#include "foundation/build/debug_tools.h"

#include <gtest/gtest.h>

#include <limits>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace fernwake::foundation {
namespace {

// Each band includes its lower bound: orange starts at 15, yellow at 25 and green at 45. The rows
// sit on both sides of each bound, so a comparison that is off by one fails.
TEST(FPSCounter, ColourBandsOfTheFrameRate) {
  const struct {
    int fps;
    LabelColor color;
  } cases[] = {{0, FPSCounter::Red},     {14, FPSCounter::Red},    {15, FPSCounter::Orange}, {24, FPSCounter::Orange},
               {25, FPSCounter::Yellow}, {44, FPSCounter::Yellow}, {45, FPSCounter::Green},  {120, FPSCounter::Green}};
  for (const auto& c : cases) EXPECT_EQ(FPSCounter::ColorFor(c.fps), c.color) << c.fps;
}

TEST(FPSCounter, ShowsTheRateAfterEachIntervalAndSetsTheColourOnlyOnChange) {
  host::HeadlessHost fx(1.0f / 16.0f);
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  fx.Step(1);  // 0.0625 s: not above the interval yet
  EXPECT_EQ(counter.LabelText(), "");
  // Two frames over 0.125 s give 2 / 0.125 = 16, which lies in the orange band.
  fx.Step(1);
  EXPECT_EQ(counter.FPS(), 16);
  EXPECT_EQ(counter.LabelText(), "16");
  EXPECT_EQ(counter.LabelColour(), FPSCounter::Orange);
  EXPECT_EQ(counter.ColorChanges(), 1);
  // A second interval ends with the same rate, so the colour is not set again and the change count
  // stays at 1.
  fx.Step(2);
  EXPECT_EQ(counter.FPS(), 16);
  EXPECT_EQ(counter.ColorChanges(), 1);
}

TEST(FPSCounter, ZeroDeltasKeepCounting) {
  host::HeadlessHost fx;
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  // The host is never stepped here, so the counter sees just these calls. A zero delta adds a
  // frame but no time, and without any time no rate is worked out.
  for (int i = 0; i < 5; ++i) counter.Count(0.0f);
  EXPECT_EQ(counter.LabelText(), "");
  counter.Count(0.25f);
  EXPECT_EQ(counter.FPS(), 24);  // six frames over 0.25 s
}

TEST(FPSCounter, ABrokenDeltaShowsZeroAndCountingRecovers) {
  host::HeadlessHost fx;
  auto& counter = fx.host.CreateObject("FPS").Add<FPSCounter>();
  // A NaN added to the elapsed time would make every later sum NaN as well, so the counter shows 0
  // and drops that sum.
  counter.Count(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(counter.FPS(), 0);
  EXPECT_EQ(counter.LabelText(), "0");
  counter.Count(0.05f);
  EXPECT_EQ(counter.LabelText(), "0");  // the interval starts again instead of firing every frame
  counter.Count(0.0625f);
  // 2 / 0.1125 is about 17.8, and the shown rate is cut to a whole number, not rounded up to 18.
  EXPECT_EQ(counter.FPS(), 17);  // two frames over 0.1125 s
}

TEST(FPSCounter, BuildsItsOverlayAtTheFirstFrameAndShowsTheRateInIt) {
  host::HeadlessHost fx(1.0f / 16.0f);
  // The screen size is set before the first step, since the overlay is built during that step.
  host::Screen::Facts().width = 720;
  host::Screen::Facts().height = 1280;
  host::GameObject& object = fx.host.CreateObject("FPS");
  auto& counter = object.Add<FPSCounter>();
  EXPECT_EQ(counter.Label(), nullptr);
  fx.Step(2);

  // Canvas and scaler sit on the counter's own object; the label lives on a child named below.
  auto* canvas = object.Get<host::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode(), host::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder(), 32767);
  auto* scaler = object.Get<host::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->uiScaleMode, host::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, (host::Vector2{720, 1280}));
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.5f);
  // Screen and reference resolution are equal, so width and height both scale by 1 and the match
  // value has no influence.
  EXPECT_EQ(canvas->scaleFactor(), 1);

  host::Text* label = counter.Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().name, "Label");
  EXPECT_EQ(label->gameObject().Parent(), &object);
  EXPECT_EQ(label->font()->name(), "DejaVu Sans");
  EXPECT_EQ(label->fontStyle(), host::FontStyle::Bold);
  EXPECT_EQ(label->fontSize(), 30);
  const host::RectTransform& rect = label->rectTransform();
  // Anchors and pivot all at (0, 1) pin the label's top-left corner to that of the canvas.
  EXPECT_EQ(rect.anchorMin(), (host::Vector2{0, 1}));
  EXPECT_EQ(rect.anchorMax(), (host::Vector2{0, 1}));
  EXPECT_EQ(rect.pivot(), (host::Vector2{0, 1}));
  auto* shadow = label->gameObject().Get<host::Shadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->effectColor(), (host::Color{0, 0, 0, 1}));
  EXPECT_EQ(shadow->effectDistance(), (host::Vector2{1, -1}));

  // Two frames of 1/16 s: "16" in orange, drawn with its shadow at the screen's top-left corner.
  EXPECT_EQ(label->text(), "16");
  EXPECT_EQ(label->color(), FPSCounter::Orange);
  const auto& mesh = label->mesh().vertices();
  // Two digits, two copies of each, six vertices a glyph: 24 in all.
  ASSERT_EQ(mesh.size(), 2u * 2 * 6) << "two glyphs, each with a shadow copy";
  const auto corners = rect.GetWorldCorners();
  // Corner 1 is the top left, and y grows upwards, so the top edge is at the screen height of
  // 1280.
  EXPECT_NEAR(corners[1].x, 0, 1e-3);
  EXPECT_NEAR(corners[1].y, 1280, 1e-3);
}

}  // namespace
}  // namespace fernwake::foundation

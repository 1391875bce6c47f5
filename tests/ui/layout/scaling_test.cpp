/*
 * Checks the code that adapts the interface to the screen: canvas scale factors, the match value
 * by aspect ratio, image sizes within a box, forced layout passes and the drag threshold. Tests
 * that depend on the screen call SetScreen before they add the component. Some components apply
 * their result at once, others are driven by a direct call or by stepping a frame, after which the
 * canvas or rect is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/loop/screen.h"
#include "host/render/sprite.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/image.h"
#include "ui/layout/canvas_scaler_adjuster.h"
#include "ui/layout/dynamic_drag_threshold_event_system.h"
#include "ui/layout/image_fitter.h"
#include "ui/layout/layout_rebuilder.h"
#include "ui/layout/vrn_canvas_scaler.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::layout {
namespace {

using host::Vector2;
using testing::UiFixture;
using Mode = VRNCanvasScaler::ScaleMode;

// Writes to the shared screen facts and notifies no one; a component sees the new values when it
// next runs, through a frame step or a direct call.
void SetScreen(int width, int height, float dpi) {
  host::ScreenFacts& f = host::Screen::Facts();
  f.width = width;
  f.height = height;
  f.dpi = dpi;
}

TEST(VRNCanvasScalerTest, FactorByModeScreenAndDensity) {
  struct Case {
    const char* name;
    Mode mode;
    int width, height;
    // A match of 0 takes the width ratio and 1 the height ratio. Halfway between 2560 ÷ 1280 = 2
    // and 720 ÷ 720 = 1 is the geometric mean √2 ≈ 1.414, and a match of 3 counts as 1. Physical
    // size is density over 96: 480 ÷ 96 = 5.
    float dpi, match, factor;
  } cases[] = {
      // f = 2; 4.5 in, d = 1 − (4.5 − 2.69) × 0.025 = 0.95475.
      {"large screen damped", Mode::ScaleWithDPIScreenSize, 2560, 1440, 320, 1, 1.9095f},
      // 720 px at 320 DPI is 2.25 in: below the threshold, no damping.
      {"small screen undamped", Mode::ScaleWithDPIScreenSize, 1280, 720, 320, 1, 1},
      // Matching width, 3840 px at 96 DPI: 40 in damps f = 3 to 0.2, below the minimum.
      {"damped to the minimum", Mode::ScaleWithDPIScreenSize, 3840, 2160, 96, 0, 0.25f},
      {"screen size, width", Mode::ScaleWithScreenSize, 2560, 720, 0, 0, 2},
      {"screen size, halfway", Mode::ScaleWithScreenSize, 2560, 720, 0, 0.5f, 1.4142135f},
      {"match clamped", Mode::ScaleWithScreenSize, 2560, 720, 0, 3, 1},
      {"physical size", Mode::ConstantPhysicalSize, 1080, 1920, 480, 1, 5},
      // No density reported: 96, the reference.
      {"physical size, no density", Mode::ConstantPhysicalSize, 1080, 1920, 0, 1, 1},
      {"constant pixel size", Mode::ConstantPixelSize, 2560, 1440, 320, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture ui;
    SetScreen(c.width, c.height, c.dpi);
    auto& scaler = ui.canvasObject.Add<VRNCanvasScaler>();
    scaler.SetUiScaleMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    scaler.Handle();
    EXPECT_NEAR(ui.canvas.scaleFactor(), c.factor, 1e-4);
    EXPECT_NEAR(scaler.PrevScaleFactor(), c.factor, 1e-4);
  }
}

TEST(VRNCanvasScalerTest, DisablingRestoresTheCanvasAndEnablingAppliesAgain) {
  UiFixture ui;
  SetScreen(2560, 1440, 320);
  // Neither mode nor match is set: the expected 1.9095 equals the first case of the table above,
  // so the defaults are density damping matched on the height.
  auto& scaler = ui.canvasObject.Add<VRNCanvasScaler>();
  scaler.SetReferencePixelsPerUnit(50);
  ui.fx.Step();
  EXPECT_NEAR(ui.canvas.scaleFactor(), 1.9095f, 1e-4);
  EXPECT_FLOAT_EQ(ui.canvas.referencePixelsPerUnit(), 50);
  scaler.SetEnabled(false);
  EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1);
  EXPECT_FLOAT_EQ(ui.canvas.referencePixelsPerUnit(), 100);
  scaler.SetEnabled(true);
  EXPECT_NEAR(ui.canvas.scaleFactor(), 1.9095f, 1e-4);
  // A rotation is picked up in the next frame.
  SetScreen(1440, 2560, 320);
  ui.fx.Step();
  // f = 2560 ÷ 720; 8 in tall.
  EXPECT_NEAR(ui.canvas.scaleFactor(), 2560.0f / 720 * (1 - (8 - 2.69f) * 0.025f), 1e-4);
}

TEST(VRNCanvasScalerTest, LeavesNestedAndWorldCanvasesAlone) {
  UiFixture ui;
  // A root screen canvas would get 1.9095 on this screen, so a factor that stays 1 shows that the
  // scaler kept away.
  SetScreen(2560, 1440, 320);
  host::GameObject& nested = ui.Element("Nested");
  auto& nestedCanvas = nested.Add<host::Canvas>();
  nested.Add<VRNCanvasScaler>().Handle();
  EXPECT_FLOAT_EQ(nestedCanvas.scaleFactor(), 1);
  ui.canvas.SetRenderMode(host::RenderMode::WorldSpace);
  ui.canvasObject.Add<VRNCanvasScaler>().Handle();
  EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1);
}

TEST(CanvasScalerAdjusterTest, PicksTheMatchValueByAspectRatio) {
  struct Case {
    const char* name;
    int width, height;
    // A limit applies to ratios below it: 1.78 is under 2.0 only and gets 0.7, 1.33 is under both
    // and gets 0.3 from the lower limit, 2.33 is under neither and gets the default 0.45.
    float match;
  } cases[] = {{"16:9", 1920, 1080, 0.7f}, {"4:3", 1600, 1200, 0.3f}, {"21:9", 2520, 1080, 0.45f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture ui;
    SetScreen(c.width, c.height, 0);
    auto& standard = ui.canvasObject.Add<host::CanvasScaler>();
    // Authored out of order: the lowest limit above the ratio wins.
    ui.canvasObject.Add<CanvasScalerAdjuster>(&ui.canvas, &standard, 0.45f,
                                              std::vector<MatchWidthOrHeightOverrideSettings>{{2.0f, 0.7f}, {1.5f, 0.3f}});
    EXPECT_FLOAT_EQ(standard.matchWidthOrHeight, c.match);
  }
}

TEST(CanvasScalerAdjusterTest, OnlyAChangedRatioTouchesTheScaler) {
  UiFixture ui;
  SetScreen(1600, 1200, 0);
  auto& standard = ui.canvasObject.Add<host::CanvasScaler>();
  auto& adjuster = ui.canvasObject.Add<CanvasScalerAdjuster>(
      &ui.canvas, &standard, 1.0f, std::vector<MatchWidthOrHeightOverrideSettings>{{1.5f, 0.3f}});
  EXPECT_FLOAT_EQ(adjuster.CurrentAspectRatio(), 1600.0f / 1200);
  // A value written from outside serves as a marker: if Adjust chose again for an unchanged ratio,
  // it would go back to 0.3.
  standard.matchWidthOrHeight = 0.9f;
  adjuster.Adjust();
  EXPECT_FLOAT_EQ(standard.matchWidthOrHeight, 0.9f);
  SetScreen(1920, 1080, 0);
  adjuster.Adjust();
  EXPECT_FLOAT_EQ(standard.matchWidthOrHeight, 1.0f);
}

// The game's own scaler under the adjuster, as on the scenes' root canvases: a screen that changes
// its size between frames (a resized window) gets a new factor, matched by its new aspect ratio.
TEST(CanvasScalerAdjusterTest, DrivesTheGamesScalerThroughScreenChanges) {
  struct Case {
    int width, height;
    float factor;
  } cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {1080, 2400, 1}, {960, 600, 0.3125f}, {720, 1600, 0.6667f}};
  UiFixture ui;
  SetScreen(1080, 1920, 0);
  auto& scaler = ui.canvasObject.Add<VRNCanvasScaler>();
  scaler.SetUiScaleMode(Mode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  // Narrower than 9:16 matches the width.
  ui.canvasObject.Add<CanvasScalerAdjuster>(&ui.canvas, &scaler, 1.0f,
                                            std::vector<MatchWidthOrHeightOverrideSettings>{{1080.0f / 1920, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SetScreen(c.width, c.height, 0);
    // With two frames the result does not depend on whether the adjuster or the scaler runs first:
    // a match value set late in one frame is used in the next.
    ui.fx.Step(2);
    EXPECT_NEAR(ui.canvas.scaleFactor(), c.factor, 1e-3f);
    // Compares width ÷ height with 1080 ÷ 1920 in whole numbers. 540 × 960 lands exactly on the
    // limit, which does not count as below it, so the height is matched.
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), c.width * 1920 < c.height * 1080 ? 0.0f : 1.0f);
    const Vector2 size = ui.canvas.rectTransform().sizeDelta();
    EXPECT_NEAR(size.x * ui.canvas.scaleFactor(), c.width, 0.01f);
    EXPECT_NEAR(size.y * ui.canvas.scaleFactor(), c.height, 0.01f);
  }
}

std::shared_ptr<host::Sprite> SpriteOf(float w, float h) { return host::Sprite::Create(nullptr, {0, 0, w, h}, {0.5f, 0.5f}); }

TEST(ImageFitterTest, ShrinksToTheBoxKeepingTheAspect) {
  struct Case {
    // The scale is the smallest of 1, 100 ÷ width and 100 ÷ height, so 100 × 400 shrinks by 0.25
    // to 25 × 100, and 50 × 50 is not enlarged.
    Vector2 sprite, fitted;
  } cases[] = {{{400, 200}, {100, 50}}, {{50, 50}, {50, 50}}, {{100, 400}, {25, 100}}, {{300, 150}, {100, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite.x);
    UiFixture ui;
    host::GameObject& object = ui.Element("Image");
    auto& image = object.Add<host::Image>();
    image.SetSprite(SpriteOf(c.sprite.x, c.sprite.y));
    object.Add<ImageFitter>(&image, 100.0f, 100.0f);
    EXPECT_EQ(host::RectTransform::Ensure(object).rect().size(), c.fitted);
  }
}

TEST(ImageFitterTest, FollowsSpriteChangesWhileEnabled) {
  UiFixture ui;
  host::GameObject& object = ui.Element("Image");
  host::RectTransform& rect = host::RectTransform::Ensure(object);
  auto& image = object.Add<host::Image>();
  auto& fitter = object.Add<ImageFitter>(&image, 100.0f, 0.0f);
  // No maximum height: nothing happens.
  image.SetSprite(SpriteOf(400, 200));
  EXPECT_EQ(rect.rect().size(), (Vector2{100, 100}));
  fitter.SetEnabled(false);
  ImageFitter& other = object.Add<ImageFitter>(&image, 100.0f, 100.0f);
  image.SetSprite(SpriteOf(200, 400));
  EXPECT_EQ(rect.rect().size(), (Vector2{50, 100}));
  other.SetEnabled(false);
  // Neither fitter is enabled any more, so the rect keeps the size from the 200 × 400 sprite,
  // scaled by 0.25 to 50 × 100.
  image.SetSprite(SpriteOf(20, 20));
  EXPECT_EQ(rect.rect().size(), (Vector2{50, 100}));
}

TEST(LayoutRebuilderTest, TellsAPassHasRunAndForcesOneWhenNot) {
  UiFixture ui;
  host::GameObject& object = ui.Element("Watched");
  LayoutRebuilder rebuilder(object.transform());
  rebuilder.Enable();
  EXPECT_FALSE(rebuilder.HasRebuiltLayout());
  ui.fx.Step();
  EXPECT_TRUE(rebuilder.HasRebuiltLayout());
  rebuilder.Disable();
  EXPECT_FALSE(rebuilder.HasRebuiltLayout());
  // Not registered: a forced update runs but does not reach it.
  rebuilder.EnsureLayout();
  EXPECT_FALSE(rebuilder.HasRebuiltLayout());
  rebuilder.Enable();
  // No frame step this time: the forced pass itself reaches the registered rebuilder.
  rebuilder.EnsureLayout();
  EXPECT_TRUE(rebuilder.HasRebuiltLayout());
  // The rebuilder is a plain local that outlives the element, so it must be able to tell that the
  // element is gone.
  host::DestroyNow(object);
  EXPECT_TRUE(rebuilder.IsElementDestroyed());
}

}  // namespace
}  // namespace fernwake::ui::layout

namespace fernwake::ui::layout {
namespace {

TEST(DynamicDragThresholdEventSystemTest, ThresholdIsAPhysicalDistance) {
  struct Case {
    float dpi;
    // The values fit 5 × dpi ÷ 160, cut to a whole number and never under 5: 250 gives 7.8 and so
    // 7, 480 gives 15, and 96 gives 3, raised to 5. A density of 0 ends at 5 too.
    int threshold;
  } cases[] = {{0, 5}, {96, 5}, {160, 5}, {250, 7}, {320, 10}, {480, 15}};
  for (const Case& c : cases) {
    UiFixture ui;
    SetScreen(1080, 1920, c.dpi);
    auto& system = host::GameObject::Create("EventSystem").Add<DynamicDragThresholdEventSystem>();
    EXPECT_EQ(system.pixelDragThreshold, c.threshold) << c.dpi;
  }
}

}  // namespace
}  // namespace fernwake::ui::layout

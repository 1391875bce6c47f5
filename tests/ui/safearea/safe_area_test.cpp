/*
 * Checks how a screen's safe area is turned into insets, how settings alter them and when handlers
 * recompute them. Tests write size, safe area and orientation into the host's global screen facts,
 * then let a handler refresh, toggle or react to an orientation change. A recording subclass keeps
 * the insets it receives, while the panel test reads the resulting anchors of a real rectangle.
 * The orientation event is static, so the fixture resets its listener after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/loop/screen.h"
#include "ui/safearea/safe_area_handler.h"
#include "ui/safearea/safe_area_rect.h"
#include "ui/safearea/screen_orientation_listener.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::safearea {
namespace {

using host::Rect;
using host::Vector2;
using testing::UiFixture;

using Insets = std::array<float, 4>;  // left, right, top, bottom

// Remembers every set of insets it is handed.
class Recorder final : public SafeAreaHandler {
 public:
  explicit Recorder(SafeAreaSettings settings) : SafeAreaHandler(settings) {}
  std::vector<Insets> applied;

 protected:
  // The base class does the calculation and hands over the result here, so the recorded entries
  // count the refreshes as well as showing their values. The order matches Insets: left, right,
  // top, bottom.
  void ApplySafeArea(float left, float right, float top, float bottom) override {
    applied.push_back({left, right, top, bottom});
  }
};

// The rectangle is x, y, width, height measured from the bottom left. The top inset is what
// remains above it: 2400 - 0 - 2310 = 90. Orientation is not touched, so a test that needs it to
// change sets it separately.
void SetScreen(int width, int height, Rect safeArea) {
  host::ScreenFacts& f = host::Screen::Facts();
  f.width = width;
  f.height = height;
  f.safeArea = safeArea;
}

class SafeAreaTest : public ::testing::Test {
 protected:
  // The destructor body runs before the ui member is destroyed, so the listener is reset while the
  // fixture's scene still exists.
  ~SafeAreaTest() override { ScreenOrientationListener::ResetForTesting(); }
  UiFixture ui;
};

TEST_F(SafeAreaTest, InsetsWithMarginsAndMirroring) {
  const Rect portrait{0, 0, 1080, 2310};  // a 90-pixel notch at the top of 1080 × 2400
  const Rect landscape{90, 0, 2310, 1080};  // 90 pixels on the left of 2400 × 1080
  // Margins are subtracted from an inset and never take it below zero: 90 - 30 = 60, but 90 - 120
  // gives 0. Mirroring comes before the margins: a left inset of 90 is first copied to the right,
  // then 90 - 30 = 60 and 90 - 10 = 80.
  struct Case {
    const char* name;
    bool landscape;
    SafeAreaSettings settings;
    Insets insets;
  } cases[] = {
      {"portrait", false, {}, {0, 0, 90, 0}},
      {"portrait, top margin", false, {.topMargin = 30}, {0, 0, 60, 0}},
      // The safe area does not reach the top: nothing to mirror.
      {"portrait, vertical mirror", false, {.applyVerticalEqually = true}, {0, 0, 90, 0}},
      {"portrait, margin above the inset", false, {.topMargin = 120}, {0, 0, 0, 0}},
      {"portrait, vertical off", false, {.vertical = false}, {0, 0, 0, 0}},
      {"landscape", true, {}, {90, 0, 0, 0}},
      {"landscape, horizontal mirror", true, {.applyHorizontalEqually = true}, {90, 90, 0, 0}},
      {"landscape, mirror and margins", true, {.leftMargin = 30, .rightMargin = 10, .applyHorizontalEqually = true},
       {60, 80, 0, 0}},
      {"landscape, horizontal off", true, {.horizontal = false}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.landscape) {
      SetScreen(2400, 1080, landscape);
    } else {
      SetScreen(1080, 2400, portrait);
    }
    // A new handler per case starts with an empty record, so exactly one entry proves that one
    // refresh applies the insets once.
    Recorder& handler = ui.Element("Handler").Add<Recorder>(c.settings);
    handler.Refresh();
    ASSERT_EQ(handler.applied.size(), 1u);
    EXPECT_EQ(handler.applied.back(), c.insets);
  }
}

TEST_F(SafeAreaTest, MirroringGoesOnlyFromLeftToRightAndBottomToTop) {
  // Insets on the right and at the top only.
  SetScreen(2400, 1080, {0, 0, 2310, 1000});
  Recorder& handler =
      ui.Element("Handler").Add<Recorder>(SafeAreaSettings{.applyHorizontalEqually = true, .applyVerticalEqually = true});
  handler.Refresh();
  // The right inset is 2400 - 2310 = 90 and the top one 1080 - 1000 = 80. Both mirrors are on, yet
  // left and bottom stay 0 because nothing is copied in that direction.
  EXPECT_EQ(handler.applied.back(), (Insets{0, 90, 80, 0}));
}

TEST_F(SafeAreaTest, ToggleSwitchesBetweenTheFullScreenAndTheSafeArea) {
  SetScreen(1080, 2400, {0, 0, 1080, 2310});
  Recorder& handler = ui.Element("Handler").Add<Recorder>(SafeAreaSettings{});
  handler.Toggle(false);
  EXPECT_EQ(handler.applied.back(), (Insets{0, 0, 0, 0}));
  handler.Toggle(true);
  EXPECT_EQ(handler.applied.back(), (Insets{0, 0, 90, 0}));
}

TEST_F(SafeAreaTest, SafeAreaRectAnchorsToTheSafeAreaFromItsFirstFrame) {
  SetScreen(2400, 1080, {90, 54, 2190, 1026});  // insets left 90, right 120, bottom 54, top 0
  host::GameObject& object = ui.Element("Panel");
  host::RectTransform& rect = host::RectTransform::Ensure(object);
  object.Add<SafeAreaRect>();
  // Adding the component changes nothing yet; the anchors are still at the centre until the first
  // frame has run.
  EXPECT_EQ(rect.anchorMin(), (Vector2{0.5f, 0.5f}));
  ui.fx.Step();
  // Anchors are fractions of the screen, so the insets are divided by its size: 90 / 2400 = 0.0375
  // on the left and 1 - 120 / 2400 = 0.95 on the right.
  EXPECT_FLOAT_EQ(rect.anchorMin().x, 90.0f / 2400);
  EXPECT_FLOAT_EQ(rect.anchorMin().y, 54.0f / 1080);
  EXPECT_FLOAT_EQ(rect.anchorMax().x, 1 - 120.0f / 2400);
  EXPECT_FLOAT_EQ(rect.anchorMax().y, 1);
}

TEST_F(SafeAreaTest, OrientationChangesRefreshInitialisedHandlersOncePerChange) {
  SetScreen(1080, 2400, {0, 0, 1080, 2310});
  host::GameObject& listenerObject = host::GameObject::Create("Orientation");
  listenerObject.Add<ScreenOrientationListener>();
  EXPECT_TRUE(listenerObject.keptAcrossScenes());
  int raised = 0;
  const host::Delegate<void()> count{[&raised] { ++raised; }};
  ScreenOrientationListener::OrientationChangedEvent().Subscribe(count);

  Recorder& initialised = ui.Element("Initialised").Add<Recorder>(SafeAreaSettings{});
  initialised.Initialize();
  // Never initialised, so it must stay without a single entry even though the orientation changes.
  Recorder& idle = ui.Element("Idle").Add<Recorder>(SafeAreaSettings{});
  ui.fx.Step();
  EXPECT_EQ(raised, 0);

  SetScreen(2400, 1080, {90, 0, 2310, 1080});
  host::Screen::Facts().orientation = host::ScreenOrientation::LandscapeLeft;
  EXPECT_EQ(raised, 0);  // seen at the next frame
  // Several frames pass with the new orientation, but the event belongs to the change and not to
  // the frame.
  ui.fx.Step(3);
  EXPECT_EQ(raised, 1);
  // One entry comes from Initialize and one from the change.
  ASSERT_EQ(initialised.applied.size(), 2u);
  EXPECT_EQ(initialised.applied.back(), (Insets{90, 0, 0, 0}));
  EXPECT_TRUE(idle.applied.empty());

  // A destroyed handler hears no more changes.
  host::DestroyNow(initialised.gameObject());
  host::Screen::Facts().orientation = host::ScreenOrientation::Portrait;
  ui.fx.Step();
  EXPECT_EQ(raised, 2);
  // The one subscription left is the test's own counter; the destroyed handler has removed its
  // own.
  EXPECT_EQ(ScreenOrientationListener::OrientationChangedEvent().Count(), 1u);
}

}  // namespace
}  // namespace fernwake::ui::safearea

/*
 * Runs two banners on the fixture's clock and frames: one shows a text, a countdown and a VIP icon
 * together, the other swaps a headline with a countdown. Each test builds the child objects, hands
 * them over in the settings, initializes the banner and then switches it on and off. What the
 * children show and hold is checked after each switch, so a banner must both start its parts and
 * let go of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "ui/text/localized_cultures.h"
#include "ui/timers/animated_banner_with_timer.h"
#include "ui/timers/sale_banner_view.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::timers {
namespace {

using foundation::Localization;

// The tests leave vip at false, so the banner runs with VIP enabled but IsVIP false, and its icon
// is still expected to show.
class FakeVIP final : public VIPGameManager {
 public:
  bool IsVIP() const override { return vip; }
  bool VIPEnabled() const override { return true; }
  bool vip = false;
};

class BannersTest : public ::testing::Test {
 protected:
  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  foundation::RoutineRunner runner{"GameRoutineRunner"};
};

TEST_F(BannersTest, AnimatedBannerShowsTextAndCountdownAndHidesBoth) {
  host::GameObject& object = ui.Element("Banner");
  auto& text = ui.Element("Text", &object).Add<VRNText>();
  auto& timer = ui.Element("Timer", &object).Add<DateTimeTimerView>();
  auto& tweener = ui.Element("Tweener", &object).Add<tweening::Tweener>();
  auto& vip = ui.Element("VIP", &object).Add<widgets::VIPAnimation>();
  auto& banner = object.Add<AnimatedBannerWithTimerAndVIPIcon>(
      AnimatedBannerWithTimerSettings{.text = &text, .dateTimeTimerView = &timer, .tweener = &tweener}, &vip);
  FakeVIP manager;
  banner.Initialize(manager);
  // Starts inactive, so Show itself has to activate the object.
  object.SetActive(false);

  struct Case {
    bool skipAnimation;
    bool playing;
    bool atEnd;
  } cases[] = {{true, false, true}, {false, true, false}};
  // Both cases use the same banner, so the second also shows that it can be shown again after
  // Hide. Skipping puts the tweener at its end without playing; otherwise it is still playing when
  // Show returns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skipAnimation);
    banner.Show(Localization::Literal("Sale!"), ui.clock.UtcNow().AddSeconds(60), c.skipAnimation);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(text.text(), "Sale!");
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_TRUE(vip.IsShowing());
    EXPECT_EQ(tweener.IsPlaying(), c.playing);
    EXPECT_EQ(tweener.IsAtEnd(), c.atEnd);
    banner.Hide();
    EXPECT_FALSE(object.activeSelf());
    EXPECT_FALSE(timer.IsShowing());
    EXPECT_FALSE(vip.IsShowing());
  }
}

TEST_F(BannersTest, SaleBannerAlternatesHeadlineAndCountdownUntilSwitchedOff) {
  host::GameObject& object = ui.Element("SaleBanner");
  // Inactive while it is set up, so the swapping starts with the SetActive(true) below.
  object.SetActive(false);
  auto& headline = ui.Element("Headline", &object).Add<VRNText>();
  host::GameObject& countdownRoot = ui.Element("Countdown", &object);
  auto& countdownLabel = ui.Element("Label", &countdownRoot).Add<VRNText>();
  auto& countdown = countdownRoot.Add<RoutineActionView>(RoutineActionView::Settings{.timerLabel = &countdownLabel});
  auto& fade = ui.Element("Fade", &object).Add<tweening::Tweener>();
  auto& banner = object.Add<SaleBannerView>(SaleBannerViewSettings{.bannerText = &headline,
                                                                  .timerTextRoot = &countdownRoot,
                                                                  .routineActionView = &countdown,
                                                                  .textAlphaPauseDuration = 1,
                                                                  .textAlphaTweener = &fade});
  // An hour is far longer than the frames run below, so the sale does not complete during the
  // test.
  foundation::RoutineAction sale(&runner, 3600.0, nullptr);
  banner.Initialize(&sale);
  EXPECT_EQ(countdown.RoutineAction(), &sale);

  object.SetActive(true);
  EXPECT_TRUE(banner.IsSwapping());
  // Frame by frame: the headline shows first, the countdown after each pause, and so on.
  std::vector<bool> headlineShown;
  // Each entry is read before its frame runs. At 0.25 s a frame, the 1 s pause takes 4 frames and
  // a swap 6: the headline fills the first 5 entries, the countdown the next 6, and the twelfth is
  // the headline again.
  for (int i = 0; i < 12; ++i) {
    headlineShown.push_back(headline.gameObject().activeSelf());
    EXPECT_NE(headline.gameObject().activeSelf(), countdownRoot.activeSelf());
    ui.fx.Step();
  }
  // A fade without tracks ends in the frame after it starts, so each swap takes 1 s + 2 frames.
  EXPECT_EQ(headlineShown, (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, false,
                                              true}));

  object.SetActive(false);
  EXPECT_FALSE(banner.IsSwapping());
  // The action is a local that ends before the fixture's objects do, so a banner switched off may
  // keep neither the action in its countdown nor a handler on its event.
  EXPECT_EQ(countdown.RoutineAction(), nullptr);
  EXPECT_EQ(sale.CompletedEvent.Count(), 0u);
}

}  // namespace
}  // namespace fernwake::ui::timers

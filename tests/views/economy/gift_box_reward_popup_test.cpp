/*
 * Shows gift box requests through the fixture's popup manager, advances the host clock frame by
 * frame and reads the popup's widgets, animator triggers and callback log. The simpler tests go
 * through Open; those whose continue action shows another box build both requests by hand.
 * Continue and close actions append names to the shared events vector, so its content proves which
 * action ran, how often and in what order. One view serves successive requests, so a popup
 * reference stays usable while the request behind it changes.
 */
#include "views/economy/gift_box_reward_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "app/services/fps_limiter.h"
#include "host/loop/host.h"
#include "host/testing/pointer_actions.h"
#include "reward_popups_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

class GiftBoxRewardPopupTest : public testing::RewardPopupsTest {
 protected:
  GiftBoxRewardPopupTest() { fx.Initialize({GiftBoxRewardPopup::Template()}); }

  // Shows one box and returns its view. A custom reward of nullopt means a regular box, and the
  // request gets the scripted budget only with interstitial set, otherwise null. The request is
  // kept in a member because tests close the popup by that same pointer.
  GiftBoxRewardPopup& Open(bool openInstant, std::optional<app::GiftBoxCustomRewardType> custom = std::nullopt,
                           bool interstitial = false) {
    request = std::make_shared<app::GiftBoxRewardPopupRequest>(
        foundation::GiftBoxType::PurpleYellow, [this] { events.push_back("continue"); },
        [this] { events.push_back("close"); }, false, openInstant, custom, interstitial ? budget : nullptr,
        interstitial);
    fx.Manager().RequestSinglePopup(request);
    // Stamped once the request has been made, so the delays measured in the tests count from the
    // showing.
    opened = Now();
    return *View<GiftBoxRewardPopup>();
  }
  static double Now() { return host::Host::Get().clocks().time; }
  size_t Confetti(GiftBoxRewardPopup& popup) const { return popup._confettiParent->ChildCount(); }
  static std::string LastTrigger(GiftBoxRewardPopup& popup) {
    for (auto it = popup._openingAnimator->triggerLog().rbegin(); it != popup._openingAnimator->triggerLog().rend();
         ++it) {
      if (it->set) return it->trigger;
    }
    return "<none>";
  }

  // Shared with the request, so a test can change readiness or the watched answer while the popup
  // is showing.
  std::shared_ptr<testing::ScriptedInterstitialBudget> budget = std::make_shared<testing::ScriptedInterstitialBudget>();
  std::shared_ptr<app::GiftBoxRewardPopupRequest> request;
  std::vector<std::string> events;
  double opened = 0;
};

// Frames of 0.1 s: the box opens by itself at 1.5 s, the confetti plays 0.25 s later and the
// continue action runs 0.5 s after that, without a tap; the popup stays for its requester to close.
TEST_F(GiftBoxRewardPopupTest, AnInstantBoxOpensByItselfAndContinuesOnSchedule) {
  GiftBoxRewardPopup& popup = Open(true);
  EXPECT_EQ(LastTrigger(popup), "drop");
  EXPECT_FALSE(popup._collectText->gameObject().activeSelf());
  EXPECT_NE(popup._boxTopImage->sprite(), nullptr);
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS());

  // Each optional keeps the first frame at which its event was seen. Forty frames are 4 s, well
  // past the expected end at 1.5 + 0.25 + 0.5 = 2.25 s, so a second continue would also land in
  // events.
  std::optional<double> openedAt, confettiAt, continuedAt;
  for (int frame = 0; frame < 40; ++frame) {
    fx.Step();
    if (!openedAt && popup.IsBoxOpened()) openedAt = Now() - opened;
    if (!confettiAt && Confetti(popup) > 0) confettiAt = Now() - opened;
    if (!continuedAt && !events.empty()) continuedAt = Now() - opened;
  }
  // Has to stop the test on failure, since the optionals are dereferenced below.
  ASSERT_TRUE(openedAt && confettiAt && continuedAt);
  // The state is sampled once a frame, so a time can only be told to within one frame of 0.1 s.
  EXPECT_NEAR(*openedAt, 1.5, 0.1);
  EXPECT_NEAR(*confettiAt - *openedAt, 0.25, 0.1);
  EXPECT_NEAR(*continuedAt - *confettiAt, 0.5, 0.1);
  EXPECT_EQ(LastTrigger(popup), "open");
  EXPECT_EQ(events, (std::vector<std::string>{"continue"}));
  EXPECT_TRUE(popup.IsOpen()) << "its requester closes it once the reward is collected";

  fx.Manager().ClosePopup(request, true);
  EXPECT_EQ(LastTrigger(popup), "reset");
  // Closing through the manager adds no "close" entry; that action belongs to the close button.
  EXPECT_EQ(events, (std::vector<std::string>{"continue"}));
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::UnlimitedFPS()) << "held until the view is destroyed";
  // The view goes away with this object, so popup must not be used after this line.
  host::DestroyNow(fx.popupsObject);
  EXPECT_EQ(fx.FrameRate(), app::FPSLimiter::LimitedFPS());
}

// The open button appears after the delay; the gold pass shows its area, and after opening the
// player presses collect, which continues once and closes the popup.
TEST_F(GiftBoxRewardPopupTest, AGoldPassBoxOpensOnTheButtonAndClosesAfterCollect) {
  GiftBoxRewardPopup& popup = Open(false, app::GiftBoxCustomRewardType::GoldPass);
  EXPECT_TRUE(popup._customRewardObject->activeSelf());
  EXPECT_TRUE(popup._collectText->gameObject().activeSelf());
  EXPECT_FALSE(popup._closeButton->gameObject().activeSelf());
  EXPECT_FALSE(popup._openButton->gameObject().activeSelf());
  // 16 frames are 1.6 s, just past the 1.5 s delay. The button appears, but the box stays shut
  // until it is clicked.
  fx.Step(16);
  ASSERT_TRUE(popup._openButton->gameObject().activeSelf());
  EXPECT_FALSE(popup.IsBoxOpened());
  host::Click(popup._openButton->gameObject());
  // One second is longer than the 0.25 + 0.5 s after which a regular box continues, so an
  // automatic continue would have shown up in events by now.
  fx.Step(10);
  EXPECT_TRUE(popup.IsBoxOpened());
  EXPECT_TRUE(events.empty()) << "a custom reward waits for the player";
  host::Click(popup._collectButton->gameObject());
  EXPECT_EQ(events, (std::vector<std::string>{"continue"}));
  EXPECT_FALSE(fx.Manager().IsShowingPopup());
}

// Behind an interstitial the box cannot open until the ad is watched; with no ad ready the
// countdown waits; the close button is there and runs the close action.
TEST_F(GiftBoxRewardPopupTest, ABoxBehindAnInterstitialOpensOnlyOnceTheAdIsWatched) {
  // Set before the popup opens, so that its countdown starts at 2 with no ad to show.
  budget->ready = false;
  budget->countdown = 2;
  GiftBoxRewardPopup& popup = Open(false, std::nullopt, true);
  EXPECT_FALSE(popup.CanOpen());
  EXPECT_TRUE(popup._rewardedInterstitialSection->activeSelf());
  EXPECT_FALSE(popup._regalarSection->activeSelf());
  EXPECT_TRUE(popup._closeButton->gameObject().activeSelf());
  // Three seconds outlast both the countdown of 2 and the 1.5 s opening delay, so only the missing
  // ad can be holding the box back.
  fx.Step(30);
  EXPECT_EQ(popup.CurrentSecondsLeft(), 2) << "no ad ready: the countdown waits";
  EXPECT_FALSE(popup._openButton->gameObject().activeSelf());
  // Called directly because the button is hidden: the handler itself has to refuse while the box
  // cannot open.
  popup.OnOpenClicked();
  EXPECT_FALSE(popup.IsBoxOpened());

  budget->ready = true;
  budget->watched = false;
  // With an ad ready, 2.5 s let the countdown of 2 run out and show the ad once. The answer is
  // "not watched", so the box stays locked.
  fx.Step(25);
  EXPECT_EQ(budget->shown, 1) << "the countdown ran out";
  EXPECT_FALSE(popup.CanOpen()) << "not watched: nothing changes";
  // Skipping shows an ad at once, so shown goes from 1 to 2 even though the countdown has already
  // ended.
  popup.SkipCountdown();
  EXPECT_EQ(budget->shown, 2);
  budget->watched = true;
  popup.SkipCountdown();
  EXPECT_EQ(budget->lastSource, foundation::VideoSource::Interstitial);
  EXPECT_TRUE(popup.CanOpen());
  EXPECT_TRUE(popup._openButton->gameObject().activeSelf());
  EXPECT_TRUE(popup._regalarSection->activeSelf());

  host::Click(popup._closeButton->gameObject());
  EXPECT_EQ(events, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(popup.IsOpen());
}

// The budget holds its answer back until Finish, which runs here after the popup has closed. The
// late "watched" must not unlock the box or bring up the open button.
TEST_F(GiftBoxRewardPopupTest, AnAdThatReportsBackAfterTheBoxClosedChangesNothing) {
  budget->answerLater = true;
  GiftBoxRewardPopup& popup = Open(false, std::nullopt, true);
  popup.SkipCountdown();
  fx.Manager().ClosePopup(request, true);
  budget->Finish(true);
  EXPECT_FALSE(popup.CanOpen());
  EXPECT_FALSE(popup._openButton->gameObject().activeSelf());
}

// A's continue action shows gift box B over A in the same view. When B closes, A shows again with
// its box open and continues no more.
TEST_F(GiftBoxRewardPopupTest, ABoxShownAgainAfterAnotherContinuesOnlyOnce) {
  // B is built first because A's continue action captures it by value, which also keeps it alive
  // as long as A's action exists.
  auto b = std::make_shared<app::GiftBoxRewardPopupRequest>(foundation::GiftBoxType::WhiteRed,
                                                            [this] { events.push_back("B"); }, nullptr, false, true,
                                                            std::nullopt, nullptr, false);
  auto a = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::PurpleYellow,
      [this, b] {
        events.push_back("A");
        fx.Manager().RequestInActiveSequence(b);
      },
      nullptr, false, true, std::nullopt, nullptr, false);
  fx.Manager().RequestSinglePopup(a);
  GiftBoxRewardPopup& popup = *View<GiftBoxRewardPopup>();
  // 2.5 s cover the 2.25 s schedule, so A has continued and the same view now holds B.
  fx.Step(25);
  ASSERT_EQ(popup.Request(), b);
  fx.Step(25);
  fx.Manager().ClosePopup(b, true);
  ASSERT_EQ(popup.Request(), a) << "A shows again";
  EXPECT_TRUE(popup.IsBoxOpened());
  EXPECT_EQ(LastTrigger(popup), "open");
  EXPECT_FALSE(popup._openButton->gameObject().activeSelf());
  // Four seconds would fit a whole new schedule, so a restarted A would add a second "A" to
  // events.
  fx.Step(40);
  EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
  fx.Manager().ClosePopup(a, true);
  EXPECT_FALSE(fx.Manager().IsShowingPopup());

  // A request asked for again after it closed is a new showing and continues again.
  events.clear();
  fx.Manager().RequestSinglePopup(b);
  fx.Step(25);
  EXPECT_EQ(events, (std::vector<std::string>{"B"}));
  fx.Manager().CloseAllPopups(true);
}

// A gold pass box closes itself after its continue action, also when that action showed another
// box over it: the other one stays.
TEST_F(GiftBoxRewardPopupTest, AGoldPassBoxClosesItselfNotTheBoxItsContinueShowed) {
  // With a custom reward the box still opens by itself here, but its continue action waits for the
  // collect button.
  const auto goldPass = std::optional(app::GiftBoxCustomRewardType::GoldPass);
  auto b = std::make_shared<app::GiftBoxRewardPopupRequest>(foundation::GiftBoxType::WhiteRed,
                                                            [this] { events.push_back("B"); }, nullptr, false, true,
                                                            goldPass, nullptr, false);
  auto a = std::make_shared<app::GiftBoxRewardPopupRequest>(
      foundation::GiftBoxType::PurpleYellow,
      [this, b] {
        events.push_back("A");
        fx.Manager().RequestInActiveSequence(b);
      },
      nullptr, false, true, goldPass, nullptr, false);
  fx.Manager().RequestSinglePopup(a);
  GiftBoxRewardPopup& popup = *View<GiftBoxRewardPopup>();
  fx.Step(25);
  host::Click(popup._collectButton->gameObject());
  // Collecting on A first requests B and then closes A. Closing whatever is on top instead would
  // have removed B.
  EXPECT_EQ(fx.Manager().OpenedPopupRequests(), std::vector<std::shared_ptr<app::PopupRequest>>{b});
  fx.Step(25);
  ASSERT_EQ(popup.Request(), b);
  host::Click(popup._collectButton->gameObject());
  EXPECT_EQ(events, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
}

}  // namespace
}  // namespace fernwake::views

/*
 * Plays the rewarded-interstitial popup against a scripted ad budget and checks when an ad is
 * shown and what the requester is told. The budget decides whether an ad is ready and whether it
 * counts as watched, and the popup reads it while open, so tests change it between frame steps.
 * Time advances through fx.Step, whereas SkipCountdown and a click on the close button take effect
 * within the call. The answer goes to the callback of the request as that request closes.
 */
#include "views/economy/rewarded_interstitial_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/ad_popup_requests.h"
#include "foundation/text/localization.h"
#include "host/testing/pointer_actions.h"
#include "reward_popups_fixture.h"

namespace fernwake::views {
using namespace economy;
namespace {

using foundation::Localization;

class RewardedInterstitialPopupTest : public testing::RewardPopupsTest {
 protected:
  RewardedInterstitialPopupTest() { fx.Initialize({RewardedInterstitialPopup::Template()}); }

  // Returns the shared view, so a reference from an earlier call refers to the same popup after a
  // reopening.
  RewardedInterstitialPopup& Open(app::Currencies currencies = app::Currencies{{"Gold", 5}}) {
    fx.Manager().RequestSinglePopup(std::make_shared<app::RewardedInterstitialPopupRequest>(
        budget, std::move(currencies), foundation::VideoSource::BonusFreeCardPackReward, Localization::Literal("Title"),
        Localization::Literal("Watch for more"), [this](bool watched) { reports.push_back(watched); }));
    return *View<RewardedInterstitialPopup>();
  }

  std::shared_ptr<testing::ScriptedInterstitialBudget> budget = std::make_shared<testing::ScriptedInterstitialBudget>();
  // One entry per callback run, so comparing the whole vector also shows that no answer was given
  // twice.
  std::vector<bool> reports;
};

// Frames of 0.1 s, a countdown of 3 s.
TEST_F(RewardedInterstitialPopupTest, TheCountdownRunsOnlyOnceAnAdIsReadyAndAWatchedAdClosesThePopup) {
  budget->ready = false;
  RewardedInterstitialPopup& popup = Open();
  EXPECT_EQ(Shown(popup._titleText), "Title");
  EXPECT_EQ(Shown(popup._descriptionText), "Watch for more");
  // 50 frames are 5 s, longer than the whole countdown, yet no second may pass while no ad is
  // ready.
  fx.Step(50);
  EXPECT_EQ(popup.SecondsPassed(), 0);
  EXPECT_EQ(popup.CurrentSecondsLeft(), 3);

  budget->ready = true;
  // 15 frames are 1.5 s, which count as one whole second. The next 20 bring the total to 3.5 s,
  // past the countdown of 3, so the ad is shown.
  fx.Step(15);
  EXPECT_EQ(popup.SecondsPassed(), 1);
  EXPECT_EQ(budget->shown, 0);
  fx.Step(20);
  EXPECT_EQ(budget->shown, 1);
  EXPECT_EQ(budget->lastSource, foundation::VideoSource::BonusFreeCardPackReward);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(reports, (std::vector<bool>{true}));
}

TEST_F(RewardedInterstitialPopupTest, AnUnwatchedAdLeavesThePopupAndClosingReportsFalse) {
  budget->watched = false;
  RewardedInterstitialPopup& popup = Open();
  // The ad is shown and answered within this call, since the scripted budget reports at once by
  // default.
  popup.SkipCountdown();
  EXPECT_EQ(budget->shown, 1);
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_TRUE(popup.Interactable());
  // Another 5 s would be enough for a second countdown; the count of shown ads must stay at 1.
  fx.Step(50);
  EXPECT_EQ(budget->shown, 1) << "the countdown stopped with the skip";
  host::Click(popup._closeButton->gameObject());
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(reports, (std::vector<bool>{false}));
}

// A second offer shows over the first in the same view: each callback runs once, when its own
// request closes, with that request's answer.
TEST_F(RewardedInterstitialPopupTest, EachOfferReportsOnceWhenItCloses) {
  std::vector<std::string> log;
  // The name goes into the title and into the callback's text, so the log tells which offer
  // answered and in what order.
  auto offer = [&](const char* name) {
    return std::make_shared<app::RewardedInterstitialPopupRequest>(
        budget, app::Currencies{{"Gold", 5}}, foundation::VideoSource::BonusFreeCardPackReward,
        Localization::Literal(name), Localization::Literal(""), [&log, name](bool watched) {
          log.push_back(std::string(name) + (watched ? " watched" : " not watched"));
        });
  };
  auto first = offer("first");
  auto second = offer("second");
  // Keeps the countdown still, so no ad starts by itself. SkipCountdown gets its ad anyway,
  // because the scripted ShowAd does not look at `ready`.
  budget->ready = false;
  fx.Manager().RequestSinglePopup(first);
  // Queued behind the first in its sequence, the second opens over it at the next scheduler run.
  fx.Manager().RequestInActiveSequence(second);
  fx.Manager().RequestSequence(first->ParentPopupSequence());
  RewardedInterstitialPopup& popup = *View<RewardedInterstitialPopup>();
  ASSERT_EQ(popup.Request(), second);
  EXPECT_TRUE(log.empty()) << "the first offer is only covered";
  popup.SkipCountdown();  // watched: the second closes
  EXPECT_EQ(log, (std::vector<std::string>{"second watched"}));
  ASSERT_EQ(popup.Request(), first);
  // The watched state belongs to a request: the second offer's watched ad must not count for the
  // first when that one returns to the view.
  EXPECT_FALSE(popup.AdWatched());
  host::Click(popup._closeButton->gameObject());
  EXPECT_EQ(log, (std::vector<std::string>{"second watched", "first not watched"}));
}

TEST_F(RewardedInterstitialPopupTest, TheCurrencyGridTakesTwoRowsAboveTheThreshold) {
  for (const int count : {3, 4}) {
    std::vector<app::Currency> parts{{"Cash", 1}, {"Gold", 1}, {"XP", 1}, {"BasicToken", 1}};
    parts.resize(static_cast<size_t>(count));
    RewardedInterstitialPopup& popup = Open(app::Currencies(parts));
    // The limit is read from the popup, so the expectation follows the template. A count equal to
    // the threshold still fits in one row.
    EXPECT_EQ(popup._currencyGridLayout->ConstraintCount(), count > popup._singleRowThreshold ? 2 : 1) << count;
    fx.Manager().CloseAllPopups(true);
  }
}

}  // namespace
}  // namespace fernwake::views

/*
 * These tests drive single balloons through being shown, collected and expired, and check what
 * each step pays, announces and counts. Follow copies a balloon's events into the fixture, while
 * payments arrive through the game state's earned event, so a payout can be compared from both
 * sides. A balloon counts towards its group from Shown until it is collected or its show time of
 * 30 ends. Pass moves time on, which makes the expiry checks exact. The last two tests cover the
 * event kind, whose life is also tied to a boost.
 */
#include "walkers/balloons/walker_balloon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "walkers/balloons/balloon_fixture.h"
#include "walkers/balloons/walker_balloon_kinds.h"

namespace fernwake::walkers {
namespace {

using app::WalkerBalloonType;
using foundation::CurrenciesEarnedReason;

class WalkerBalloonTest : public testing::BalloonTest {
 protected:
  // Holds copies of what the event handed over by reference, so the values can still be read after
  // the balloon is gone.
  struct Collected {
    app::Currency currency;
    foundation::decimal multiplier;
    BalloonClip sound;
  };
  // Follow has to run before the action under test, because it records what is raised after it
  // subscribes. The lambdas capture the fixture and not the balloon, so they do not keep the
  // balloon alive.
  void Follow(WalkerBalloon& balloon) {
    balloon.CurrenciesCollectedEvent.Subscribe(
        [this](const app::Currency& c, const foundation::decimal& m, BalloonClip s) { collected.push_back({c, m, s}); });
    balloon.ExpiredEvent.Subscribe([this](WalkerBalloon&) { ++expiries; });
  }
  std::vector<Collected> collected;
  // Counts ExpiredEvent, which is not the same as IsExpired: an event balloon whose boost ends
  // raises the event while IsExpired is still false.
  int expiries = 0;
};

// The ranges scale with a: Cash runs from 20a to 50a - 1 and XP from 2a to 5a - 1. Level 35 gives
// a = 3, hence Cash 60 to 149 and XP 6 to 14. BasicToken stays at 2 to 4 whatever the level.
TEST_F(WalkerBalloonTest, RewardsByKindAndLevel) {
  struct Case {
    WalkerBalloonType kind;
    int level;
    const char* currency;
    int64_t min, max;
    BalloonClip sound;
  };
  // a = max(1, level / 10): levels 1 to 19 give 1, 20 gives 2, 35 gives 3.
  const Case cases[] = {
      {WalkerBalloonType::Cash, 1, "Cash", 20, 49, BalloonClip::CollectCoinsCash},
      {WalkerBalloonType::Cash, 20, "Cash", 40, 99, BalloonClip::CollectCoinsCash},
      {WalkerBalloonType::Cash, 35, "Cash", 60, 149, BalloonClip::CollectCoinsCash},
      {WalkerBalloonType::XP, 19, "XP", 2, 4, BalloonClip::CollectXP},
      {WalkerBalloonType::XP, 25, "XP", 4, 9, BalloonClip::CollectXP},
      {WalkerBalloonType::XP, 35, "XP", 6, 14, BalloonClip::CollectXP},
      {WalkerBalloonType::BasicToken, 1, "BasicToken", 2, 4, BalloonClip::CollectCoinsCash},
      {WalkerBalloonType::BasicToken, 35, "BasicToken", 2, 4, BalloonClip::CollectCoinsCash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " at level " + std::to_string(c.level));
    // A new game state per case starts the level count afresh. The services hold a reference to
    // the game state and the earned event belongs to it, so both have to be set up again before
    // Reload.
    gameState = Build();
    services = std::make_unique<WalkerBalloonServices>(WalkerBalloonServices{*gameState, stats, popups, runner, steps});
    gameState->CurrenciesEarnedEvent.Subscribe(
        [this](const app::Currencies& currencies, CurrenciesEarnedReason reason) {
          currencies.ProcessCurrencies([&](const app::Currency& paid) { earned.push_back({paid, reason}); });
        });
    Reload();
    // The state starts at level 1, so level - 1 more levels reach the wanted one; the next line
    // stops the test if that ever changes.
    gameState->EarnLevels(c.level - 1);
    ASSERT_EQ(gameState->Level(), c.level);
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    // The exact ends of the range are checked below, so the loop must hit both. The widest range
    // has 90 values, and with even draws 2000 tries miss a given end with a chance of about e^-22.
    for (int draw = 0; draw < 2000; ++draw) {
      earned.clear();
      collected.clear();
      std::shared_ptr<WalkerBalloon> balloon = Make(c.kind);
      ASSERT_NE(balloon, nullptr);
      Follow(*balloon);
      balloon->Collect();
      ASSERT_EQ(earned.size(), 1u);
      EXPECT_EQ(earned[0].currency.Name(), c.currency);
      EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::WalkerBalloon);
      ASSERT_EQ(collected.size(), 1u);
      EXPECT_EQ(collected[0].currency, earned[0].currency);
      EXPECT_EQ(collected[0].multiplier, foundation::decimal(1));
      EXPECT_EQ(collected[0].sound, c.sound);
      // The value comes from the payment and not from the balloon's own event; the two were
      // compared just above.
      lowest = std::min(lowest, earned[0].currency.Value());
      highest = std::max(highest, earned[0].currency.Value());
    }
    EXPECT_EQ(lowest, c.min);
    EXPECT_EQ(highest, c.max);
  }
}

// Collecting also ends the balloon: the first Collect pays, raises the expiry, lowers the group
// count from 1 to 0 and records one tap. The second call must leave all of these as they are.
TEST_F(WalkerBalloonTest, CollectingTwicePaysOnceAndRecordsTheTap) {
  std::shared_ptr<WalkerBalloon> balloon = Make(WalkerBalloonType::Cash);
  Follow(*balloon);
  balloon->Shown();
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 1);
  balloon->Collect();
  balloon->Collect();
  EXPECT_EQ(earned.size(), 1u);
  EXPECT_EQ(collected.size(), 1u);
  EXPECT_EQ(expiries, 1);
  EXPECT_EQ(Taps(), 1);
  // Exact equality needs the clock to stand still between the tap and this check, so it comes
  // before Pass.
  EXPECT_EQ(factory->GetData(WalkerBalloonType::Cash)->LastCollectTime(), clock.UtcNow());
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 0);
  ASSERT_TRUE(steps.ActiveSequence().has_value());
  int collectedSteps = 0;
  // Counts the steps by name, so other steps in the same sequence do not matter, but a second
  // collected step from the second tap would.
  for (const auto& step : steps.ActiveSequence()->Steps())
    collectedSteps += step.EventName() == WalkerBalloon::CollectedStepName ? 1 : 0;
  EXPECT_EQ(collectedSteps, 1);
  // Its show time ending later changes nothing.
  Pass(60);
  EXPECT_EQ(expiries, 1);
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 0);
}

// Two balloons share one group here. The count is 1 after the first is shown, and expiring the one
// that was never shown must not take it to 0.
TEST_F(WalkerBalloonTest, ExpiresOnceAfterItsShowTimeAndOnlyACountedBalloonLowersItsGroup) {
  std::shared_ptr<WalkerBalloon> shown = Make(WalkerBalloonType::Cash);
  std::shared_ptr<WalkerBalloon> neverShown = Make(WalkerBalloonType::Cash);
  Follow(*shown);
  shown->Shown();
  shown->Shown();
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 1) << "a second Shown does nothing";
  // A balloon whose walker went before it was ever shown.
  neverShown->Expire();
  neverShown->Expire();
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 1);
  // 29 leaves the balloon showing and one more ends it, which pins the show time at exactly 30.
  Pass(29);
  EXPECT_EQ(expiries, 0);
  EXPECT_TRUE(shown->IsShowing());
  Pass(1);
  EXPECT_EQ(expiries, 1);
  EXPECT_TRUE(shown->IsExpired());
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 0);
  shown->Expire();
  // Showing an expired balloon must not raise the count again, since no later expiry would take it
  // back down.
  shown->Shown();
  EXPECT_EQ(expiries, 1);
  EXPECT_EQ(Shown(WalkerBalloonType::Cash), 0) << "the count never goes below what was shown";
  shown->Collect();
  EXPECT_TRUE(earned.empty()) << "an expired balloon pays nothing";
}

// Both cooldowns end on the exact second: 540 of 600 is too early, 600 of 600 is enough. The group
// limit compares the balloons showing now with the limit, so 1 of 2 leaves room and 2 of 2 does
// not.
TEST_F(WalkerBalloonTest, AvailabilityAroundBothCooldownsAndTheGroupLimit) {
  struct Case {
    const char* name;
    int limit, afterClick, afterShow;
    // Shown and collected this many seconds ago (negative: never).
    int shownAgo, collectedAgo;
    // Balloons of the group showing now.
    int showing;
    bool available;
  };
  const Case cases[] = {
      {"a fresh save waits for nothing", 1, 600, 600, -1, -1, 0, true},
      {"shown 9 minutes ago, cooldown 10", 0, 0, 600, 540, -1, 0, false},
      {"shown 10 minutes ago, cooldown 10", 0, 0, 600, 600, -1, 0, true},
      {"collected 59 s ago, cooldown 60", 0, 60, 0, 100, 59, 0, false},
      {"collected 60 s ago, cooldown 60", 0, 60, 0, 100, 60, 0, true},
      {"limit 2 with one showing", 2, 0, 0, -1, -1, 1, true},
      {"limit 2 with two showing", 2, 0, 0, -1, -1, 2, false},
      {"limit 0: no limit", 0, 0, 0, -1, -1, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    persistence::StorageDictionary node;
    const auto ago = [&](int seconds) { return clock.UtcNow().AddSeconds(-seconds); };
    // A negative age leaves the key out, which is how a save without any earlier balloon looks.
    // The times have to be in the node before UseBalloons receives it.
    if (c.shownAgo >= 0) node.GetStorageDict("Cash").Set(WalkerBalloonData::LastShownTimeKey, ago(c.shownAgo));
    if (c.collectedAgo >= 0) node.GetStorageDict("Cash").Set(WalkerBalloonData::LastCollectTimeKey, ago(c.collectedAgo));
    UseBalloons(testing::BalloonBalance(c.limit, c.afterClick, c.afterShow), node);
    std::vector<std::shared_ptr<WalkerBalloon>> showing;
    for (int i = 0; i < c.showing; ++i) {
      showing.push_back(Make(WalkerBalloonType::Cash));
      // Raises the group count directly instead of through the balloon, so the case changes the
      // number showing and nothing else about the balloon.
      factory->GetGroupData(WalkerBalloonType::Cash)->Shown();
    }
    // The balloon asked is a further one that is not counted itself, so with a limit of 2 and one
    // showing it is the second.
    EXPECT_EQ(Make(WalkerBalloonType::Cash)->IsAvailable(), c.available);
  }
}

TEST_F(WalkerBalloonTest, TheXPKindIsNeverOfferedAtTheMaximumLevel) {
  EXPECT_TRUE(Make(WalkerBalloonType::XP)->IsAvailable());
  // 39 levels on top of the first reach the cap, which the next line confirms. Cash stays
  // available there, so the block belongs to the XP kind.
  gameState->EarnLevels(39);
  ASSERT_TRUE(gameState->ReachedMaxLevel());
  EXPECT_FALSE(Make(WalkerBalloonType::XP)->IsAvailable());
  EXPECT_TRUE(Make(WalkerBalloonType::Cash)->IsAvailable());
}

// The icon tap goes through OnClicked and the walker tap through Collect. Either one doubled must
// give a single payment of 3 Gold and a single tap.
TEST_F(WalkerBalloonTest, AnEventBalloonPaysItsBoostRewardOnceWhicheverTapCollectsIt) {
  for (bool onIcon : {true, false}) {
    SCOPED_TRACE(onIcon ? "icon" : "walker");
    earned.clear();
    collected.clear();
    std::shared_ptr<EventWalkerBalloon> balloon = MakeEvent();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->EventAsset(), &event.asset);
    Follow(*balloon);
    balloon->Shown();
    // Taps add up over both passes of the loop, so the check compares with the count before this
    // balloon.
    const int tapsBefore = Taps();
    if (onIcon) {
      balloon->OnClicked();
      balloon->OnClicked();
    } else {
      balloon->Collect();
      balloon->Collect();
    }
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].currency, app::Currency("Gold", 3));
    EXPECT_EQ(earned[0].reason, CurrenciesEarnedReason::Quest) << "the event's own reason";
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].sound, BalloonClip::CollectCoinsCash);
    EXPECT_EQ(Taps(), tapsBefore + 1);
    EXPECT_TRUE(balloon->IsExpired());
    EXPECT_FALSE(balloon->FollowsBoost());
    // No subscriber is left on the boost after collection, so a boost ending later cannot reach
    // the balloon.
    EXPECT_EQ(boost.ended.Count(), 0u);
  }
  // A tap after its show time is over pays nothing either.
  earned.clear();
  std::shared_ptr<EventWalkerBalloon> late = MakeEvent();
  late->Shown();
  Pass(30);
  ASSERT_TRUE(late->IsExpired());
  late->OnClicked();
  EXPECT_TRUE(earned.empty());
}

TEST_F(WalkerBalloonTest, WhenTheBoostEndsTheBalloonLeavesAtOnceButCountsAsShownUntilItsShowTimeEnds) {
  std::shared_ptr<EventWalkerBalloon> balloon = MakeEvent();
  Follow(*balloon);
  balloon->Shown();
  EXPECT_EQ(Shown(WalkerBalloonType::Event), 1);
  // A weak pointer watches the lifetime without extending it; a shared one would hide whether the
  // balloon is ever released.
  std::weak_ptr<EventWalkerBalloon> watch = balloon;
  balloon.reset();  // its walker and spawner let go when the boost ends; the expiry keeps it
  boost.ended.Raise();
  EXPECT_EQ(expiries, 1);
  ASSERT_FALSE(watch.expired());
  // The lock makes a temporary owner that is gone at the end of the statement, so it does not
  // disturb the release checked at the end.
  EXPECT_FALSE(watch.lock()->IsExpired());
  EXPECT_EQ(boost.ended.Count(), 0u) << "it lets go of the boost, which may go now";
  EXPECT_EQ(Shown(WalkerBalloonType::Event), 1);
  Pass(30);
  // The second expiry comes from the show time. It is also the one that lowers the group count,
  // which stayed at 1 after the first.
  EXPECT_EQ(expiries, 2);
  EXPECT_EQ(Shown(WalkerBalloonType::Event), 0);
  // The balloon is released by the frame step after its expiry, so the step has to come before
  // this check.
  fx.Step();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace fernwake::walkers

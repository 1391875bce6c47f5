/*
 * Runs real rewarded-video budgets over a real provider pool and checks when an ad may be shown,
 * how long the wait is, and what a shown, canceled or refused ad leaves behind. A budget is ready
 * only when its own limits (unlock, gap after the last ad, ads per window) allow it, the pool has
 * an ad cached and no critical process runs. Tests pass saved state in through a storage node,
 * move the clock and the frames, and let the fake provider answer. Time passes only when a test
 * moves the clock, so the remaining seconds can be worked out by hand.
 */
#include "ads/core/ads_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/core/fake_ad_group.h"
#include "ads/core/video_ads_managers.h"
#include "app/popups/ad_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using testing::FakeAdGroup;
using testing::ScriptedConsent;

// Counts both calls apart, so a test can tell an ad that never muted from one that muted and
// unmuted again.
struct CountingAudio final : IAdAudio {
  void Mute() override { ++mutes; }
  void Unmute() override { ++unmutes; }
  int mutes = 0, unmutes = 0;
};

// Budgets over a pool with one fake group; the trusted clock and the host's frames move together,
// one second a frame.
class BudgetTest : public economy::testing::GameStateTest {
 protected:
  BudgetTest() {
    AdConsentManager::Install(&consent);
    pool = std::make_unique<AdProviderPool>(runner, criticalProcesses,
                                            std::vector<std::shared_ptr<IAdProviderGroup>>{group});
    // Initializing and caching in the fake group each wait a frame. After these three frames its
    // video is loaded, so tests start with an ad in hand.
    fx.Step(3);
  }
  ~BudgetTest() override {
    // The budgets were built on the pool, so they go first. The consent goes last, since the pool
    // was built while it was installed.
    budgets.clear();
    pool.reset();
    AdConsentManager::Install(nullptr);
  }
  // The values are, in order: seconds until the unlock, seconds between ads, window length in
  // hours, ads per window, and the level needed. The record is put on the heap because the manager
  // takes it by reference. Held by pointer, records and budgets keep their addresses when the
  // vectors grow, so a reference returned earlier stays valid after further calls.
  VideoAds3Manager& Budget(app::VideoAdsProperties values, persistence::StorageDictionary node = {}) {
    records.push_back(std::make_unique<app::VideoAdsProperties>(values));
    budgets.push_back(std::make_unique<VideoAds3Manager>(std::move(node), *pool, criticalProcesses, runner,
                                                         *records.back(), stats, *state, popups, audio));
    return *budgets.back();
  }
  void Pass(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      // The clock moves before the frame, so routines resumed in it see the new second. Stepping
      // one second at a time gives them every frame between, which a single jump of the clock
      // would not.
      clock.Advance(1);
      fx.Step();
    }
  }
  // Builds the node a saved game would hold, with the watched times oldest first as the tests pass
  // them.
  static persistence::StorageDictionary Saved(std::vector<DateTime> times) {
    persistence::StorageDictionary node;
    node.Set(AdsBudgetCore::WatchedVideoTimestampsStorageKey, times);
    return node;
  }
  DateTime At(int hour, int minute = 0) const { return DateTime(2026, 12, 1, hour, minute, 0, DateTimeKind::Utc); }

  ScriptedConsent consent;
  app::CriticalProcesses criticalProcesses;
  // Shared with the pool, so a test can still change what the provider does after the pool is
  // built.
  std::shared_ptr<FakeAdGroup> group = std::make_shared<FakeAdGroup>();
  std::unique_ptr<AdProviderPool> pool;
  std::unique_ptr<economy::GameState> state = Build();
  CountingAudio audio;
  std::vector<std::unique_ptr<app::VideoAdsProperties>> records;
  std::vector<std::unique_ptr<VideoAds3Manager>> budgets;
};

TEST_F(BudgetTest, RemainingSecondsFollowUnlockGapAndWindow) {
  // The clock stands at 12:00.
  const double infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    app::VideoAdsProperties values;
    std::vector<DateTime> watched;
    // Expected wait in seconds from 12:00. An ad at 11:59:10 with a 60 second gap leaves 10. With
    // three ads per 24 hours and the oldest at 09:00, the window opens at 09:00 the next day, 21
    // hours or 75600 seconds later.
    double remaining;
    bool ready;
  } cases[] = {
      {"nothing holds it back", {0, 60, 24, 3, 1}, {}, 0, true},
      {"a new save waits for the unlock", {600, 60, 24, 3, 1}, {}, 600, false},
      {"the gap after the last ad", {0, 60, 24, 3, 1}, {At(11, 59) + foundation::TimeSpan::FromSeconds(10)}, 10, false},
      {"no gap when the timeout is 0", {0, 0, 24, 3, 1}, {At(12)}, 0, true},
      {"no gap when the timeout is negative", {0, -5, 24, 3, 1}, {At(12)}, 0, true},
      {"a window that is not full", {0, 60, 24, 3, 1}, {At(10), At(11)}, 0, true},
      // The window counts from the oldest kept entry: ready again at 10:00 the next day.
      {"a full window", {0, 60, 24, 3, 1}, {At(9), At(10), At(11)}, 21 * 3600, false},
      {"no ads in the window at all", {0, 60, 24, 0, 1}, {}, infinity, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& budget = Budget(c.values, Saved(c.watched));
    // Infinity minus infinity is not a number, so the endless wait is checked by its kind and not
    // by a distance.
    if (std::isinf(c.remaining))
      EXPECT_TRUE(std::isinf(budget.RemainingSecondsUntilNextVideo()));
    else
      EXPECT_NEAR(budget.RemainingSecondsUntilNextVideo(), c.remaining, 0.01);
    EXPECT_EQ(budget.IsReady(), c.ready);
  }
  // A budget that can never be ready waits for nothing.
  EXPECT_FALSE(budgets.back()->Core().IsAvailabilityRoutineRunning());
  // Index 1 is the case with the 600 second unlock: a wait with an end keeps the routine running.
  EXPECT_TRUE(budgets[1]->Core().IsAvailabilityRoutineRunning());
}

TEST_F(BudgetTest, AFullWindowOpensWhenItsOldestAdLeavesIt) {
  clock.Set(At(13));
  auto& budget = Budget({0, 60, 24, 3, 1}, Saved({At(10), At(11), At(12)}));
  int changes = 0;
  host::EventSubscription<> followed(budget.AvailabilityChangedEvent, [&] { ++changes; });
  EXPECT_FALSE(budget.IsReady());
  // The 10:00 ad leaves the window at 10:00 the next day, which is 13:00 plus 21 hours. Five
  // seconds earlier the budget is still closed, and on the exact second it is open. No frame runs
  // in between, so readiness has to be worked out from the clock on each call.
  clock.Set(At(13).AddHours(21).AddSeconds(-5));
  EXPECT_FALSE(budget.IsReady());
  clock.Advance(5);
  EXPECT_TRUE(budget.IsReady());
  bool watched = false;
  budget.ShowAd([&](bool success) { watched = success; }, VideoSource::MovieTheater, SecondarySource::Unknown);
  group->video.Answer(true);
  EXPECT_TRUE(watched);
  // The 10:00 entry was pruned before the new one was added.
  const auto& kept = budget.Core().WatchedVideoTimestamps();
  // Three again: 11:00, 12:00 and the new ad, stamped 10:00 on the next day.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.front(), At(11));
  EXPECT_EQ(kept.back(), clock.UtcNow());
}

// Without a ready provider the budget checks again every half minute for as long as it takes, and
// tells once it finds an ad ready even when the provider said nothing.
TEST_F(BudgetTest, ABudgetWithoutAReadyProviderKeepsCheckingUntilOneIs) {
  // Filling is turned off before the cache is emptied, or the pool's next caching run could load
  // the video again.
  group->fills = false;
  group->video.Load(false);
  auto& budget = Budget({0, 60, 24, 3, 1});
  int changes = 0;
  host::EventSubscription<> followed(budget.AvailabilityChangedEvent, [&] { ++changes; });
  // Five seconds past the fourth check, so the result does not hang on the exact frame a check
  // falls in.
  Pass(4 * static_cast<int>(AdsBudgetCore::ProviderAvailabilityValidationDelayInSeconds) + 5);
  EXPECT_FALSE(budget.IsReady());
  EXPECT_TRUE(budget.Core().IsAvailabilityRoutineRunning()) << "still checking after four checks";
  EXPECT_EQ(changes, 0);
  // Sets the flag directly, because Load would also raise the provider's event. The budget has to
  // find the ad by its own check, which falls within the next delay.
  group->video.loaded = true;
  Pass(static_cast<int>(AdsBudgetCore::ProviderAvailabilityValidationDelayInSeconds));
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(budget.Core().IsAvailabilityRoutineRunning()) << "nothing left to wait for once ready";
}

TEST_F(BudgetTest, AWatchedAdIsCountedMutedAndCalledBack) {
  auto& budget = Budget({0, 30, 24, 5, 1});
  ASSERT_TRUE(budget.IsReady());
  // Keeps every answer, so comparing the whole list also proves that the callback ran exactly
  // once.
  std::vector<bool> answers;
  budget.ShowAd([&](bool success) { answers.push_back(success); }, VideoSource::DoubleStartingCurrencies,
                SecondarySource::Unknown);
  EXPECT_EQ(audio.mutes, 1);
  EXPECT_EQ(stats.Ads().NumberOfVideosOpened(), 1);
  // The pool is a critical process while the ad shows.
  EXPECT_FALSE(budget.IsReady());
  group->video.Answer(true);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(audio.unmutes, 1);
  EXPECT_EQ(stats.Ads().NumberOfVideosWatched(), 1);
  EXPECT_EQ(budget.Core().WatchedVideoTimestamps().size(), 1u);
  Pass(2);
  // The gap runs from the moment the ad was recorded: 30 seconds less the 2 that passed.
  EXPECT_NEAR(budget.RemainingSecondsUntilNextVideo(), 28, 0.01);
  EXPECT_FALSE(budget.IsReady());
  int changes = 0;
  host::EventSubscription<> followed(budget.AvailabilityChangedEvent, [&] { ++changes; });
  // Now 32 seconds after the ad, past the 30 second gap, and the pool has had frames to refill its
  // cache.
  Pass(30);
  EXPECT_TRUE(budget.IsReady());
  EXPECT_GE(changes, 1);
}

TEST_F(BudgetTest, AnAdThatOpenedAndEndedFalseStillUsesTheBudget) {
  auto& budget = Budget({0, 30, 24, 5, 1});
  std::vector<bool> answers;
  budget.ShowAd([&](bool success) { answers.push_back(success); }, VideoSource::GiftShop, SecondarySource::Unknown);
  group->video.Answer(false);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The entry is made for an ad that opened, whatever its answer, so canceling does not get round
  // the gap or the window.
  EXPECT_EQ(budget.Core().WatchedVideoTimestamps().size(), 1u);
  EXPECT_EQ(stats.Ads().NumberOfVideosOpened(), 1);
  EXPECT_EQ(stats.Ads().NumberOfVideosCanceled(), 1);
  EXPECT_EQ(audio.mutes, audio.unmutes);
}

TEST_F(BudgetTest, AShowRefusedBeforeAnyAdOpenedOnlyCallsBackFalse) {
  auto& budget = Budget({0, 30, 24, 5, 1});
  // The fake refuses before it gives up its loaded ad. With no time recorded either, the budget is
  // ready again at once, without the 30 second gap.
  group->video.refuses = true;
  std::vector<bool> answers;
  budget.ShowAd([&](bool success) { answers.push_back(success); }, VideoSource::GiftShop, SecondarySource::Unknown);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(budget.Core().WatchedVideoTimestamps().empty());
  EXPECT_EQ(stats.Ads().NumberOfVideosOpened(), 0);
  EXPECT_EQ(stats.Ads().NumberOfVideosCanceled(), 0);
  EXPECT_EQ(audio.mutes, 0);
  EXPECT_EQ(audio.unmutes, 0);
  EXPECT_TRUE(budget.IsReady());

  // Not ready: false at once, nothing shown.
  group->video.refuses = false;
  // The ad is still cached and no limit applies, so the critical process alone makes the budget
  // not ready.
  criticalProcesses.RegisterCriticalProcess(this);
  answers.clear();
  budget.ShowAd([&](bool success) { answers.push_back(success); }, VideoSource::GiftShop, SecondarySource::Unknown);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The fake counts refused calls too, so this 1 is the call from the first half; the second
  // ShowAd never reached the provider.
  EXPECT_EQ(group->video.shows, 1);
  criticalProcesses.UnregisterCriticalProcess(this);
}

TEST_F(BudgetTest, TheUnlockCountsFromTheFirstStartAcrossRestarts) {
  auto& first = Budget({600, 0, 24, 5, 1});
  EXPECT_NEAR(first.Core().RemainingUnlockSeconds(), 600, 0.01);
  // Saved before any time passes. It must hold the moment of the start and not the seconds left: a
  // budget built from it 400 seconds later has 200 of its 600 to go.
  persistence::StorageDictionary saved = first.Serialize();
  Pass(400);
  auto& second = Budget({600, 0, 24, 5, 1}, saved);
  EXPECT_NEAR(second.Core().RemainingUnlockSeconds(), 200, 1);
  EXPECT_FALSE(second.IsReady());
  Pass(201);
  EXPECT_TRUE(second.IsReady());
}

TEST_F(BudgetTest, BadStoredValuesAreLoggedAndReadSafely) {
  clock.Set(At(12));
  // A start of the wrong kind counts from now.
  persistence::StorageDictionary wrongStart;
  wrongStart.Set(AdsBudgetCore::UnlockStartTimeStorageKey, "yesterday");
  auto& unlocked = Budget({60, 0, 24, 5, 1}, wrongStart);
  EXPECT_NEAR(unlocked.Core().RemainingUnlockSeconds(), 60, 0.01);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[VideoAds3Manager] \"UnlockStartTime\" is not a date-time"));

  // Wrong-kind entries are skipped, an entry after now reads as now.
  auto list = std::make_shared<persistence::SaveList>();
  // Two good dates around two entries of the wrong kind. 10:00 is kept, the string and the small
  // integer are skipped, and 15:00 lies after the clock's 12:00 and is pulled back to it.
  list->items = persistence::SaveItems{persistence::SaveValue(At(10).ToBinary()), persistence::SaveValue(std::string("x")),
                                       persistence::SaveValue(int32_t{3}), persistence::SaveValue(At(15).ToBinary())};
  persistence::StorageDictionary mixed;
  mixed.InternalDictionary()->insert_or_assign(std::string(AdsBudgetCore::WatchedVideoTimestampsStorageKey),
                                               persistence::SaveValue(list));
  auto& skipped = Budget({0, 0, 24, 5, 1}, mixed);
  EXPECT_EQ(skipped.Core().WatchedVideoTimestamps(), (std::vector<DateTime>{At(10), At(12)}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[VideoAds3Manager] Skipped 2 stored watched-ad times"));

  // A list that is not one.
  persistence::StorageDictionary notList;
  notList.Set(AdsBudgetCore::WatchedVideoTimestampsStorageKey, int32_t{5});
  EXPECT_TRUE(Budget({0, 0, 24, 5, 1}, notList).Core().WatchedVideoTimestamps().empty());

  // At most the newest thousand.
  std::vector<DateTime> many;
  // One entry a second from midnight, the last at 00:24:59, so all are before now and none is
  // pulled back. Dropping the oldest 500 leaves 500 to 1499, starting at 00:08:20.
  for (int i = 0; i < 1500; ++i) many.push_back(At(0).AddSeconds(i));
  // The reference stays valid because the fixture keeps the budget alive.
  const auto& read = Budget({0, 0, 24, 5, 1}, Saved(many)).Core().WatchedVideoTimestamps();
  ASSERT_EQ(read.size(), 1000u);
  EXPECT_EQ(read.front(), At(0).AddSeconds(500));

  // A negative window count is a switched-off budget.
  const app::VideoAdsProperties negative(0, 0, 24, -3, 1);
  // The count is corrected in the record itself, so a budget reads it as the 0 that makes its wait
  // endless.
  EXPECT_EQ(negative.MaxVideosPerTimespan(), 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "maxVideosPerTimespan is -3; read as 0"));
}

TEST_F(BudgetTest, TheLevelDecidesCanShowAdAndTheConfirmation) {
  auto& budget = Budget({0, 0, 24, 5, 3});
  EXPECT_TRUE(budget.IsReady());  // the level is the caller's check
  EXPECT_FALSE(budget.CanShowAd());
  int calls = 0;
  // Below the level the call ends without a popup and without calling back, not even with false;
  // the count is checked at the end.
  budget.ShowAdWithConfirmation([&](bool) { ++calls; }, VideoSource::GiftShop, SecondarySource::Unknown, nullptr,
                                app::Currency::Invalid());
  EXPECT_FALSE(popups.IsPopupRequested<app::WatchVideoAdConfirmationPopupRequest>());
  state->EarnLevels(2);
  ASSERT_EQ(state->Level(), 3);
  EXPECT_TRUE(budget.CanShowAd());

  // What confirming the popup runs.
  auto confirmation = [&] {
    std::function<void()> confirm;
    // The predicate is used to copy the callback out of the pending request. With no such request
    // the returned function stays empty, which the assertion below catches.
    popups.IsPopupRequested<app::WatchVideoAdConfirmationPopupRequest>(
        [&](const app::WatchVideoAdConfirmationPopupRequest& request) {
          confirm = request.Callback;
          return true;
        });
    return confirm;
  };
  std::vector<bool> answers;
  budget.ShowAdWithConfirmation([&](bool s) { answers.push_back(s); }, VideoSource::GiftShop, SecondarySource::Unknown,
                                nullptr, app::Currency::Invalid());
  std::function<void()> confirm = confirmation();
  ASSERT_TRUE(confirm);
  // The budget stopped being ready while the popup was open: confirming calls back false.
  criticalProcesses.RegisterCriticalProcess(this);
  confirm();
  EXPECT_EQ(answers, std::vector<bool>{false});
  criticalProcesses.UnregisterCriticalProcess(this);
  // Readiness is checked when the callback runs, not when the popup was requested, so the same
  // callback now shows the ad.
  confirm();
  group->video.Answer(true);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(calls, 0);
}

TEST_F(BudgetTest, TheVideoBudgetsKeepTheirOwnWindowsOverOneCache) {
  auto& a = Budget({0, 600, 24, 5, 1});
  auto& b = Budget({0, 600, 24, 5, 1});
  ASSERT_TRUE(a.IsReady() && b.IsReady());
  // The callback may be null: the answer on the next line still has to be handled and recorded.
  b.ShowAd(nullptr, VideoSource::SpeedupTimerButton, SecondarySource::Building);
  group->video.Answer(true);
  // The cache is empty until the pool's next caching run refills it for every budget.
  EXPECT_FALSE(a.IsReady());
  Pass(2);
  EXPECT_TRUE(a.IsReady());
  EXPECT_FALSE(b.IsReady());
  // Only the budget that showed the ad waits, for 600 seconds less 2. The other recorded nothing
  // and needed just the refilled cache.
  EXPECT_NEAR(b.RemainingSecondsUntilNextVideo(), 598, 0.01);
}

}  // namespace
}  // namespace fernwake::ads

/*
 * Checks that bringing the app back to the front shows an app-open ad when the budget allows it,
 * and that rewarded interstitials keep their own countdown and counts. The change of app state is
 * noticed on a worker thread, queued on the runner and raised as a trigger in a later frame, where
 * the budget decides. Tests therefore join the workers before they step frames, or the change
 * might not be queued yet.
 */
#include "ads/core/app_open_ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/core/fake_format_group.h"
#include "ads/rewarded/rewarded_interstitial_ads_manager.h"
#include "economy/state/game_state_fixture.h"
#include "host/loop/host.h"
#include "host/sdk/ads_sdk.h"

namespace fernwake::ads {
namespace {

using testing::FakeFormatGroup;
using testing::FakeVideoProvider;
using testing::ScriptedConsent;

struct AppOpenAudio final : IAdAudio {
  void Mute() override { ++mutes; }
  void Unmute() override { ++unmutes; }
  int mutes = 0, unmutes = 0;
};

class AppOpenTest : public economy::testing::GameStateTest {
 protected:
  AppOpenTest() {
    // The SDK's state is static and outlives a test, so it is reset before and after each one.
    host::sdk::AdsSdk::ResetForTesting();
    AdConsentManager::Install(&consent);
    pool = std::make_unique<AdProviderPool>(runner, criticalProcesses,
                                            std::vector<std::shared_ptr<IAdProviderGroup>>{group});
    fx.Step(3);
  }
  ~AppOpenTest() override {
    // The budget goes first, as it was built on the pool. The workers are then joined, so no
    // notification is still under way while the pool and the consent go.
    appOpen.reset();
    host::sdk::AdsSdk::JoinWorkers();
    pool.reset();
    AdConsentManager::Install(nullptr);
    host::sdk::AdsSdk::ResetForTesting();
  }
  AppOpenAdsManager& Make(const app::VideoAdsProperties& values) {
    // The old budget is dropped before the record it was built with is replaced. This also leaves
    // a single budget to react to a return.
    appOpen.reset();
    records = std::make_unique<app::VideoAdsProperties>(values);
    appOpen = std::make_unique<AppOpenAdsManager>(persistence::StorageDictionary{}, *pool, criticalProcesses, runner,
                                                  *records, stats, *state, audio);
    return *appOpen;
  }
  // The host goes away and comes back; the notifier's worker ends and the runner's next frames run
  // what it queued.
  void AwayAndBack() {
    fx.host.EnterBackground();
    fx.host.ReturnToForeground();
    host::sdk::AdsSdk::JoinWorkers();
    fx.Step(2);
  }
  FakeVideoProvider& AppOpenAds() { return group->Provider(AdType::AppOpen); }

  ScriptedConsent consent;
  app::CriticalProcesses criticalProcesses;
  std::shared_ptr<FakeFormatGroup> group = std::make_shared<FakeFormatGroup>();
  std::unique_ptr<AdProviderPool> pool;
  std::unique_ptr<economy::GameState> state = Build();
  AppOpenAudio audio;
  std::unique_ptr<app::VideoAdsProperties> records;
  std::unique_ptr<AppOpenAdsManager> appOpen;
};

TEST_F(AppOpenTest, AReturnToTheFrontShowsAnAppOpenAdWhenTheBudgetAllows) {
  struct Case {
    const char* name;
    app::VideoAdsProperties values;
    bool loaded;
    bool shown;
  } cases[] = {
      {"ready", {0, 0, 24, 5, 1}, true, true},
      {"nothing cached", {0, 0, 24, 5, 1}, false, false},
      {"before the unlock", {600, 0, 24, 5, 1}, true, false},
      {"below the budget's level", {0, 0, 24, 5, 2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.values);
    // Both are set: in the uncached case, caching during the frames of the return must not load an
    // ad.
    group->fills = c.loaded;
    AppOpenAds().Load(c.loaded);
    // The provider is shared by all cases and its count keeps growing, so each case looks at the
    // difference.
    const int before = AppOpenAds().shows;
    AwayAndBack();
    EXPECT_EQ(AppOpenAds().shows - before, c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(AppOpenAds().lastSource, VideoSource::AppOpen);
      EXPECT_EQ(stats.Ads().NumberOfAppOpenAdsOpened(), 1);
      // Without an answer the ad would count as still showing, and the following cases would be
      // held back for that reason instead of their own.
      AppOpenAds().Answer(true);
      EXPECT_EQ(stats.Ads().NumberOfAppOpenAdsWatched(), 1);
      EXPECT_EQ(audio.mutes, audio.unmutes);
    } else {
      // No retry while the app stays in front, even once an ad is cached.
      AppOpenAds().Load(true);
      fx.Step(5);
      EXPECT_EQ(AppOpenAds().shows, before);
    }
    group->fills = true;
  }
}

TEST_F(AppOpenTest, GoingAwayTriggersNothingAndNoAdStacksOnOneShowing) {
  Make({0, 0, 24, 5, 1});
  int triggers = 0;
  // The accessor gives a const trigger, while subscribing needs the event itself to be changeable.
  host::EventSubscription<> counted(const_cast<AppOpenTrigger&>(appOpen->Trigger()).AdTriggeredEvent,
                                    [&] { ++triggers; });
  fx.host.EnterBackground();
  host::sdk::AdsSdk::JoinWorkers();
  fx.host.ReturnToForeground();
  host::sdk::AdsSdk::JoinWorkers();
  // Queued on the runner, not raised on the notifier's thread.
  EXPECT_EQ(triggers, 0);
  fx.Step(2);
  // Both changes have been handled by now, so a single trigger means that going away raised none.
  EXPECT_EQ(triggers, 1);
  ASSERT_EQ(AppOpenAds().shows, 1);

  // Still showing: the pool is a critical process, so the next return shows nothing.
  AppOpenAds().Load(true);
  AwayAndBack();
  // The trigger still fires on the second return; it is the budget that declines.
  EXPECT_EQ(triggers, 2);
  EXPECT_EQ(AppOpenAds().shows, 1);
  AppOpenAds().Answer(false);
  EXPECT_EQ(stats.Ads().NumberOfAppOpenAdsCanceled(), 1);
}

TEST_F(AppOpenTest, AReleasedBudgetNoLongerFollowsTheAppState) {
  Make({0, 0, 24, 5, 1});
  // An ad is cached and the limits are open, so only the release can keep it from showing.
  appOpen->Release();
  AwayAndBack();
  EXPECT_EQ(AppOpenAds().shows, 0);
  // The trigger is gone with its budget even when a change is queued on the runner.
  Make({0, 0, 24, 5, 1});
  fx.host.EnterBackground();
  fx.host.ReturnToForeground();
  // Joining before the reset makes sure that the change is already queued when its budget goes.
  host::sdk::AdsSdk::JoinWorkers();
  appOpen.reset();
  fx.Step(2);
  EXPECT_EQ(AppOpenAds().shows, 0);
}

TEST_F(AppOpenTest, TheRewardedInterstitialBudgetCarriesItsCountdownAndCountsItsOwnAds) {
  const app::RewardedInterstitialAdsProperties values(app::VideoAdsProperties(0, 0, 24, 5, 1), 7);
  // A local budget, destroyed at the end of the test and so before the fixture's pool.
  RewardedInterstitialAdsManager budget(persistence::StorageDictionary{}, *pool, criticalProcesses, runner, values,
                                        stats, *state, audio);
  EXPECT_EQ(budget.CountdownSeconds(), 7);
  ASSERT_TRUE(budget.IsReady());
  std::vector<bool> answers;
  budget.ShowAd([&](bool watched) { answers.push_back(watched); }, VideoSource::GiftShop, SecondarySource::Unknown);
  FakeVideoProvider& provider = group->Provider(AdType::RewardedInterstitial);
  ASSERT_EQ(provider.shows, 1);
  EXPECT_EQ(stats.Ads().NumberOfRewardedInterstitialsOpened(), 1);
  // The ad goes into the rewarded interstitial counts alone and leaves the video counts as they
  // were.
  EXPECT_EQ(stats.Ads().NumberOfVideosOpened(), 0);
  provider.Answer(true);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(stats.Ads().NumberOfRewardedInterstitialsWatched(), 1);
}

}  // namespace
}  // namespace fernwake::ads

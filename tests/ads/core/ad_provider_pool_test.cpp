/*
 * Exercises the ad pool over a fake provider group and a scripted consent: when caching runs start
 * and repeat, how a single show is guarded, and how it ends. Build creates the pool and steps it
 * through its start. Tests then show an ad through AdProviderCollection, answer by hand on the
 * fake provider, and step frames to see the next caching run. While an ad is showing the pool
 * holds a critical process, which an answer or the 600 s limit gives back.
 */
#include "ads/core/ad_provider_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ads/core/ad_provider_collection.h"
#include "ads/core/fake_ad_group.h"
#include "host/testing/headless_host.h"

namespace fernwake::ads {
namespace {

using testing::FakeAdGroup;
using testing::ScriptedConsent;

// Frames are one second long, so waits read as seconds.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() { AdConsentManager::Install(&consent); }
  ~PoolTest() override {
    // The pool follows the installed consent, so it has to go before the consent is uninstalled.
    pool.reset();
    AdConsentManager::Install(nullptr);
  }
  // Kept out of the constructor so that a test can first change the consent, the fill result or
  // the providers of the group. The frames stepped here cover initialisation and, with consent,
  // the first caching run.
  AdProviderPool& Build() {
    pool = std::make_unique<AdProviderPool>(runner, criticalProcesses,
                                            std::vector<std::shared_ptr<IAdProviderGroup>>{group});
    fx.Step(3);
    return *pool;
  }

  host::HeadlessHost fx{1.0f};
  // The pool works with this runner and the critical processes below, so both are declared before
  // it and outlive it.
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::CriticalProcesses criticalProcesses;
  ScriptedConsent consent;
  std::shared_ptr<FakeAdGroup> group = std::make_shared<FakeAdGroup>();
  std::unique_ptr<AdProviderPool> pool;
};

TEST_F(PoolTest, WithoutConsentNothingIsCachedUntilConsentComes) {
  consent.consent = false;
  Build();
  EXPECT_TRUE(pool->IsInitialized());
  EXPECT_EQ(group->initializations, 1);
  EXPECT_EQ(group->consents, std::vector<bool>{false});
  // Ten minutes pass to show that missing consent is not treated as a failed run: no retry is
  // waiting either.
  fx.Step(600);
  EXPECT_EQ(group->cachingRuns, 0);
  EXPECT_FALSE(pool->IsRetryScheduled());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[AdProviderPool] Initialized 1 provider group; ads consent: not given"));

  consent.Set(true);
  // The group hears of the consent at once, before a frame passes; the caching run that follows
  // needs frames.
  EXPECT_EQ(group->consents, (std::vector<bool>{false, true}));
  fx.Step(2);
  EXPECT_EQ(group->cachingRuns, 1);
  EXPECT_TRUE(group->video.IsReady());
}

TEST_F(PoolTest, FailedCachingRetriesWithAGrowingDelayUpToTenMinutes) {
  group->fills = false;
  Build();
  // After each failed run: the delay of the next retry.
  const float delays[] = {120, 130, 140, 150};
  for (float delay : delays) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(pool->IsRetryScheduled());
    EXPECT_EQ(pool->RetryCacheDelay(), delay);
    const int runs = group->cachingRuns;
    int waited = 0;
    // The bound of 1000 frames ends the loop when no retry comes, so a broken pool fails the test
    // instead of hanging it.
    while (group->cachingRuns == runs && waited < 1000) {
      fx.Step();
      ++waited;
    }
    // A couple of frames of slack cover the whole-second steps at which the timer and the run are
    // noticed.
    EXPECT_NEAR(waited, delay, 2);
    fx.Step(2);  // the run ends
  }
  // One run that fills every provider starts the next failure over at 120 s.
  group->fills = true;
  // After the four delays above the fifth failure has scheduled 160 s, so 200 frames are enough to
  // reach the run that succeeds.
  fx.Step(200);
  EXPECT_FALSE(pool->IsRetryScheduled());
  EXPECT_EQ(pool->RetryCacheDelay(), 0);
  group->fills = false;
  // Leaves the provider unfilled, so the run started next has something to load and fails on it.
  group->video.Load(false);
  pool->StartCaching();
  fx.Step(2);
  EXPECT_EQ(pool->RetryCacheDelay(), 120);

  // The delay stops growing at ten minutes.
  for (int i = 0; i < 60; ++i) pool->StartRetryCaching();
  EXPECT_EQ(pool->RetryCacheDelay(), AdProviderPool::RetryDurationCapSeconds);
}

TEST_F(PoolTest, OneAdAtATimeAsACriticalProcess) {
  Build();
  AdProviderCollection collection(*pool, AdType::Video);
  ASSERT_TRUE(collection.IsReady());
  std::vector<bool> first, second;
  int runsAtCallback = -1;
  ASSERT_TRUE(collection.ShowAd(
      [&](bool s) {
        first.push_back(s);
        // Remembers how many runs had started at the moment of the answer; compared below to prove
        // the order.
        runsAtCallback = group->cachingRuns;
      },
      VideoSource::GiftShop, SecondarySource::Unknown));
  EXPECT_TRUE(pool->IsWatchingAd());
  EXPECT_TRUE(criticalProcesses.HasCriticalProcess());
  EXPECT_EQ(group->video.lastSource, VideoSource::GiftShop);

  // A second provider is ready (the cache was refilled by hand), but the pool is busy.
  group->video.loaded = true;
  // The refused caller gets both a false return value and its own false callback, while the first
  // show goes on untouched.
  EXPECT_FALSE(collection.ShowAd([&](bool s) { second.push_back(s); }, VideoSource::HUDVideoButton,
                                 SecondarySource::Unknown));
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[AdProviderCollection] Failed to ShowAd for 'FakeVideoProvider'"));
  EXPECT_TRUE(pool->IsWatchingAd());

  // The answer reaches the caller once, before the next caching run starts.
  group->video.loaded = false;
  const int runs = group->cachingRuns;
  group->video.Answer(true);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_EQ(runsAtCallback, runs);
  EXPECT_FALSE(pool->IsWatchingAd());
  // The critical process is released inside the answer, without waiting for a frame.
  EXPECT_FALSE(criticalProcesses.HasCriticalProcess());
  fx.Step(2);
  EXPECT_EQ(group->cachingRuns, runs + 1);
  EXPECT_TRUE(group->video.IsReady());
}

TEST_F(PoolTest, ARefusingProviderIsLoggedAndNothingIsRegistered) {
  Build();
  // Unlike the busy case above, the pool is free here and the provider itself says no, so no show
  // may stay registered.
  group->video.refuses = true;
  const int runs = group->cachingRuns;
  AdProviderCollection collection(*pool, AdType::Video);
  std::vector<bool> answers;
  EXPECT_FALSE(collection.ShowAd([&](bool s) { answers.push_back(s); }, VideoSource::GiftShop, SecondarySource::Unknown));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Failed to ShowAd for 'FakeVideoProvider'"));
  EXPECT_FALSE(pool->IsWatchingAd());
  EXPECT_FALSE(criticalProcesses.HasCriticalProcess());
  // The refusal starts a caching run, so the emptied provider is filled again.
  fx.Step(2);
  EXPECT_EQ(group->cachingRuns, runs + 1);
}

TEST_F(PoolTest, AProviderThatNeverAnswersIsGivenUpAfterTenMinutes) {
  Build();
  AdProviderCollection collection(*pool, AdType::Video);
  std::vector<bool> answers;
  ASSERT_TRUE(collection.ShowAd([&](bool s) { answers.push_back(s); }, VideoSource::GiftShop, SecondarySource::Unknown));
  // 590 s is still inside the limit of 600 s; the 15 s stepped next cross it.
  fx.Step(590);
  EXPECT_TRUE(pool->IsWatchingAd());
  EXPECT_TRUE(answers.empty());
  fx.Step(15);
  EXPECT_FALSE(pool->IsWatchingAd());
  EXPECT_FALSE(criticalProcesses.HasCriticalProcess());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[AdProviderPool] The ad shown has not called back after 600 s"));

  // The late answer changes nothing.
  group->video.Answer(true);
  EXPECT_EQ(answers, std::vector<bool>{false});
  fx.Step(2);
  EXPECT_TRUE(collection.IsReady());
}

TEST_F(PoolTest, AProviderThatAnswersInsideItsShowEndsTheShowThere) {
  Build();
  // The answer comes while ShowAd is still running. The pool must not mark itself as watching
  // after that, or it would stay blocked until the time limit.
  group->video.answerAtOnce = true;
  AdProviderCollection collection(*pool, AdType::Video);
  std::vector<bool> answers;
  EXPECT_TRUE(collection.ShowAd([&](bool s) { answers.push_back(s); }, VideoSource::GiftShop, SecondarySource::Unknown));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(pool->IsWatchingAd());
  EXPECT_FALSE(criticalProcesses.HasCriticalProcess());
}

TEST_F(PoolTest, ACollectionWithoutProvidersIsNeverReady) {
  group->hasVideo = false;
  Build();
  AdProviderCollection collection(*pool, AdType::Video);
  EXPECT_FALSE(collection.IsReady());
  std::vector<bool> answers;
  EXPECT_FALSE(collection.ShowAd([&](bool s) { answers.push_back(s); }, VideoSource::GiftShop, SecondarySource::Unknown));
  // An empty collection still calls back with false, so callers can rely on an answer even without
  // providers.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(pool->GetAdProviders(AdType::Interstitial).empty());
}

TEST_F(PoolTest, ReleaseReleasesTheGroupsAndStopsFollowingTheConsent) {
  consent.consent = false;
  Build();
  pool->Release();
  EXPECT_EQ(group->releases, 1);
  consent.Set(true);
  // The single entry is the one passed at initialisation; the change after Release no longer
  // reaches the group.
  EXPECT_EQ(group->consents, std::vector<bool>{false});
}

}  // namespace
}  // namespace fernwake::ads

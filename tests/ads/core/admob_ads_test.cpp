#include "ads/core/admob_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/admob_manager.h"
#include "app/device/user.h"
#include "app/telemetry/telemetry.h"
#include "host/sdk/ads_sdk.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::ads {
namespace {

using host::sdk::AdFormat;
using host::sdk::AdsSdk;
using host::sdk::FullScreenAd;
using host::sdk::ShowOutcome;

// Frames are one second long, so waits read as seconds.
class AdMobTest : public ::testing::Test {
 protected:
  AdMobTest() {
    AdsSdk::ResetForTesting();
    // The manager's state is static. Without this reset an Errored state left by one test could
    // keep the next one from initialising.
    AdMobManager::ResetStateForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    app::TelemetryRecorder::Default().Clear();
  }
  ~AdMobTest() override {
    AdsSdk::ResetForTesting();
    AdMobManager::ResetStateForTesting();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Workers are joined before every single frame, because a frame can start another load whose
      // answer the following frame has to see.
      AdsSdk::JoinWorkers();
      fx.Step();
    }
  }
  std::vector<std::string> Breadcrumbs() {
    std::vector<std::string> names;
    for (const auto& b : persistence::PluginBreadcrumbs::GetBreadcrumbs()) names.push_back(b.Name);
    return names;
  }

  host::HeadlessHost fx{1.0f};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::User user{persistence::StorageDictionary()};
};

// Drives one wrapper's SDK events by hand: o opened, r reward, i impression, c closed, f failed to
// show, p paid.
TEST_F(AdMobTest, EventOrdersPerFormatGiveTheShowsResultOnceAtCloseOrFailure) {
  struct Case {
    AdProviderType type;
    std::string events;
    // (impression, completed), or none when the game is not told yet.
    std::optional<std::pair<bool, bool>> reported;
  };
  // The rewarded formats count as completed only after a reward: "oirpc" gives (true, true) but
  // "oic" gives (true, false). Interstitial and app-open ads have no reward, so closing completes
  // them. In "oicc" the second close must not produce a second report. A failure before opening is
  // reported as (false, false).
  const std::vector<Case> cases = {
      {AdProviderType::AdMobVideo, "oirpc", std::pair{true, true}},
      // Closed right after opening: no reward, so not completed.
      {AdProviderType::AdMobVideo, "oic", std::pair{true, false}},
      {AdProviderType::AdMobRewardedInterstitial, "f", std::pair{false, false}},
      // A failure after opening is not reported for the rewarded formats.
      {AdProviderType::AdMobVideo, "of", std::nullopt},
      // An interstitial on screen has not ended yet.
      {AdProviderType::AdMobInterstitial, "oi", std::nullopt},
      {AdProviderType::AdMobInterstitial, "oicc", std::pair{true, true}},
      {AdProviderType::AdMobInterstitial, "oif", std::pair{true, true}},
      {AdProviderType::AdMobAppOpenAds, "oipc", std::pair{true, true}},
      {AdProviderType::AdMobAppOpenAds, "of", std::nullopt},
  };
  AdsSdk::SetDefaultShow(ShowOutcome::Never);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdProviderTypeName(c.type)) + " " + c.events);
    auto wrapper = std::make_shared<AdMobAd>(runner, "unit", c.type, "Test");
    // The SDK object is created as Rewarded in every case; the different results come from the
    // type given to the wrapper above.
    auto sdkAd = std::make_shared<FullScreenAd>(AdFormat::Rewarded, "unit", std::nullopt);
    wrapper->OnAdLoaded(sdkAd, std::nullopt);
    ASSERT_TRUE(wrapper->IsLoaded());
    std::vector<std::pair<bool, bool>> reports;
    ASSERT_TRUE(wrapper->ShowAd(VideoSource::GiftShop, SecondarySource::Unknown,
                                [&](bool impression, bool completed) { reports.emplace_back(impression, completed); }));
    // A wrapper takes one show at a time. This second call must be refused and must not replace
    // the callback of the first.
    EXPECT_FALSE(wrapper->ShowAd(VideoSource::GiftShop, SecondarySource::Unknown, nullptr));
    for (char e : c.events) {
      switch (e) {
        case 'o': sdkAd->EmitOpened(); break;
        case 'r': sdkAd->EmitReward({"reward", 1}); break;
        case 'i': sdkAd->EmitImpressionRecorded(); break;
        case 'c': sdkAd->EmitClosed(); break;
        case 'f': sdkAd->EmitFailedToShow({1, "scripted", "test"}); break;
        case 'p': sdkAd->EmitPaid({1, "USD", host::sdk::AdPrecision::Precise}); break;
      }
    }
    // The reports are read only after frames have passed, since events may be handed on to the
    // main thread first.
    Frames(2);
    if (c.reported) {
      EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{*c.reported}));
    } else {
      EXPECT_TRUE(reports.empty());
    }
    // Some cases end with their show still unanswered, so each wrapper is released before the next
    // one starts.
    wrapper->Release();
  }
}

TEST_F(AdMobTest, RevenueIsReportedOnTheMainThreadAndAnUnpaidAdIsReleasedAMinuteAfterClose) {
  AdsSdk::SetAnswerOnWorkerThread(true);
  // With no response info the provider must fall back to fixed texts for the adapter and ad
  // source.
  AdsSdk::SetResponseInfo(std::nullopt);
  AdsSdk::SetPaidValue({12345, "EUR", host::sdk::AdPrecision::Precise});
  // The 2 is the number of ads to keep queued, as the check after the caching run shows.
  AdMobVideoAdsProvider provider(runner, app::AdMobVideoAdsProperties(true, 2, "standin-video-1"));
  runner.StartRoutine(provider.StartCaching({}));
  Frames(4);
  ASSERT_EQ(provider.QueuedAds(), 2u);
  EXPECT_EQ(provider.AdState(), AdState::Available);
  EXPECT_EQ(Breadcrumbs().front(), "admob_create_ad_AdMobVideo");

  // Outcomes are used up in show order: the first ad is watched and paid, the second is watched
  // but never reports revenue.
  AdsSdk::QueueShow(ShowOutcome::Watched);
  AdsSdk::QueueShow(ShowOutcome::NoPaid);
  std::vector<bool> answers;
  ASSERT_TRUE(provider.ShowAd(VideoSource::SpeedupTimerButton, SecondarySource::HabitatAnimal,
                              [&](bool success) { answers.push_back(success); }));
  // The state changes inside ShowAd, before a frame has run.
  EXPECT_EQ(provider.AdState(), AdState::Showing);
  Frames(3);
  EXPECT_EQ(answers, std::vector<bool>{true});
  const auto texts = app::TelemetryRecorder::Default().Texts("AdAnalyticsEvents");
  // One paid show writes two analytics events: the revenue with its value and sources, then the
  // adapter details.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("AdmobAdRevenue(12345, EUR, Precise, SpeedupTimerButton, HabitatAnimal, Video)"),
            std::string::npos);
  // No response info: the fallback texts.
  EXPECT_NE(texts[1].find("Unknown adapter, unknown_adsource"), std::string::npos);
  EXPECT_EQ(app::TelemetryRecorder::Default().Texts("AdjustManager").size(), 1u);

  ASSERT_TRUE(provider.ShowAd(VideoSource::GiftShop, SecondarySource::Unknown,
                              [&](bool success) { answers.push_back(success); }));
  Frames(3);
  // The success answer does not wait for revenue, so the unpaid ad is answered like the paid one.
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  // 3 + 30 frames after the show are still inside the minute; the next 32 bring the total to 65
  // and pass it.
  Frames(30);
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Warning, "No revenue reported"));
  Frames(32);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "No revenue reported 60 s after the ad closed"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[AdsSdk] rewarded standin-video-1 destroyed"));
}

TEST_F(AdMobTest, AFailedLoadEndsTheRunAndARefusingQueueLeavesTheProviderEmptyNotShowing) {
  AdsSdk::QueueFill(true);
  // The second load finds no ad. Three ads are wanted, but only two loads are made, because a
  // failed load ends the run instead of trying the next slot.
  AdsSdk::QueueFill(false);
  AdMobInterstitialAdsProvider provider(
      runner, user, app::AdMobInterstitialAdsProperties(true, 3, "payer", "nonpayer", true));
  runner.StartRoutine(provider.StartCaching({}));
  Frames(4);
  EXPECT_EQ(provider.QueuedAds(), 1u);
  EXPECT_EQ(provider.AdState(), AdState::Available);
  EXPECT_EQ(AdsSdk::LoadCalls(), 2);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "OnAdLoaded error:\nReason=No fill."));
  // Smart segmentation predicted the missing fill.
  EXPECT_EQ(app::TelemetryRecorder::Default().Texts("AdAnalyticsEvents").size(), 1u);

  // Every queued ad has expired: each refuses, and the provider is left empty in None, not Showing.
  AdsSdk::ExpireLoadedAds();
  bool answered = false;
  EXPECT_FALSE(provider.ShowAd(VideoSource::Interstitial, SecondarySource::Unknown, [&](bool) { answered = true; }));
  EXPECT_EQ(provider.AdState(), AdState::None);
  EXPECT_EQ(provider.QueuedAds(), 0u);
  // A refusal is told by the return value alone. The callback stays uncalled, so whoever called
  // ShowAd has to handle false itself.
  EXPECT_FALSE(answered);
}

// The pool gives up on a show that never answers and caches again; the given-up ad closing during
// the next show must not answer that show.
TEST_F(AdMobTest, AnAdGivenUpOnThatClosesDuringALaterShowDoesNotAnswerIt) {
  AdsSdk::SetDefaultShow(ShowOutcome::Never);
  AdMobVideoAdsProvider provider(runner, app::AdMobVideoAdsProperties(true, 1, "standin-video-1"));
  runner.StartRoutine(provider.StartCaching({}));
  Frames(2);
  // The number tells which show was answered, so an answer sent to the wrong callback becomes
  // visible.
  std::vector<std::pair<int, bool>> answers;
  ASSERT_TRUE(provider.ShowAd(VideoSource::GiftShop, SecondarySource::Unknown,
                              [&](bool success) { answers.emplace_back(1, success); }));
  // Taken now because back() is the newest loaded ad; after the next caching run it will be a
  // different one.
  const auto first = AdsSdk::LoadedAds().back();
  // Caching again while the first show is still open is what brings the provider from Showing back
  // to Available.
  runner.StartRoutine(provider.StartCaching({}));
  Frames(2);
  ASSERT_EQ(provider.AdState(), AdState::Available);
  ASSERT_TRUE(provider.ShowAd(VideoSource::GiftShop, SecondarySource::Unknown,
                              [&](bool success) { answers.emplace_back(2, success); }));
  const auto second = AdsSdk::LoadedAds().back();
  ASSERT_NE(first, second);

  // A complete, rewarded run of events from the abandoned ad. If the provider still listened to
  // it, the second show would be answered with true and would leave the Showing state.
  first->EmitOpened();
  first->EmitImpressionRecorded();
  first->EmitReward({"reward", 1});
  first->EmitClosed();
  Frames(2);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(provider.AdState(), AdState::Showing);

  second->EmitOpened();
  second->EmitImpressionRecorded();
  // Closed without a reward, so the second show ends with false, and that is the only answer in
  // the whole test.
  second->EmitClosed();
  Frames(2);
  EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(AdMobTest, TheManagerInitialisesOnceGivesUpAfterThirtySecondsAndPassesConsentToTheAdapters) {
  // The rewarded interstitial format is switched off, which leaves three of the four providers and
  // makes the lookup for that type fail further down.
  const AdMobManagerProperties properties(app::AdMobVideoAdsProperties(true, 1, "v"),
                                          app::AdMobRewardedInterstitialAdsProperties(false, 1, "r"),
                                          app::AdMobAppOpenAdsProperties(true, 1, "a"),
                                          app::AdMobInterstitialAdsProperties(true, 1, "p", "n", false));
  {
    AdsSdk::SetInitAnswer(host::sdk::InitAnswer::Never);
    AdMobManager manager(runner, user, properties);
    EXPECT_EQ(manager.Providers().size(), 3u);
    runner.StartRoutine(manager.Initialize());
    // After 29 s the manager is still waiting; three more frames cross the 30 s limit.
    Frames(29);
    EXPECT_EQ(AdMobManager::State(), AdProviderState::Initializing);
    Frames(3);
    EXPECT_EQ(AdMobManager::State(), AdProviderState::Errored);
  }
  // A later game tries again.
  AdsSdk::SetInitAnswer(host::sdk::InitAnswer::Now);
  // The Errored state of the first manager is static and still stands here. A timeout does not bar
  // another attempt, so Initialize calls the SDK a second time.
  AdMobManager manager(runner, user, properties);
  runner.StartRoutine(manager.Initialize());
  Frames(2);
  EXPECT_EQ(AdMobManager::State(), AdProviderState::Initialized);
  EXPECT_EQ(AdsSdk::InitializeCalls(), 2);
  // Already initialised, so the call count must stay at 2.
  runner.StartRoutine(manager.Initialize());
  Frames(1);
  EXPECT_EQ(AdsSdk::InitializeCalls(), 2);
  runner.StartRoutine(manager.StartCaching());
  Frames(6);
  EXPECT_TRUE(manager.HasCachedSuccessfully());
  IAdProvider* provider = nullptr;
  EXPECT_FALSE(manager.TryGetAdProvider(AdType::RewardedInterstitial, provider));
  EXPECT_TRUE(manager.TryGetAdProvider(AdType::AppOpen, provider));

  manager.UpdateConsent(false);
  // Flattens the calls to text so that the order, the names and the values are compared in one
  // step.
  std::vector<std::string> calls;
  for (const auto& call : AdsSdk::AdapterCalls())
    calls.push_back(call.adapter + " " + call.call + " " + (call.value ? "true" : "false"));
  // Refused consent is passed on as false, except in the do-not-sell call, whose meaning is
  // reversed and which therefore gets true.
  EXPECT_EQ(calls, (std::vector<std::string>{"AppLovin SetHasUserConsent false", "AppLovin SetDoNotSell true",
                                             "LiftOff UpdateGdprConsentStatus v1.0.0 false",
                                             "LiftOff UpdateCcpaStatus false",
                                             "UnityAds SetConsentMetaData gdpr.consent false",
                                             "UnityAds SetConsentMetaData privacy.consent false"}));
}

TEST_F(AdMobTest, AThrowingInitialisationIsLoggedAndNeverRetriedInTheProcess) {
  AdsSdk::SetInitAnswer(host::sdk::InitAnswer::Throw);
  // All four formats are off, so the manager has nothing to cache, and HasCachedSuccessfully is
  // true before initialisation even starts.
  const AdMobManagerProperties properties(app::AdMobVideoAdsProperties(false, 1, "v"),
                                          app::AdMobRewardedInterstitialAdsProperties(false, 1, "r"),
                                          app::AdMobAppOpenAdsProperties(false, 1, "a"),
                                          app::AdMobInterstitialAdsProperties(false, 1, "p", "n", false));
  AdMobManager manager(runner, user, properties);
  EXPECT_TRUE(manager.HasCachedSuccessfully());
  runner.StartRoutine(manager.Initialize());
  Frames(2);
  EXPECT_EQ(AdMobManager::State(), AdProviderState::Errored);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Initialization error:\nInitialisation failed (scripted)"));
  // The SDK would answer now, but a thrown initialisation is final: the state stays Errored, in
  // contrast to the timeout in the test above.
  AdsSdk::SetInitAnswer(host::sdk::InitAnswer::Now);
  runner.StartRoutine(manager.Initialize());
  Frames(2);
  EXPECT_EQ(AdMobManager::State(), AdProviderState::Errored);
}

}  // namespace
}  // namespace fernwake::ads

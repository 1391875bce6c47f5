// The running game with the player's ads consent over the ads SDK's stand-in: the speed-up
// popups' rewarded video budget, played through fill and watch, fill and skip, and no fill.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/consent/ad_consent_manager.h"
#include "ads/core/admob_manager.h"
#include "host/sdk/ads_consent_service.h"
#include "host/sdk/ads_sdk.h"
#include "app/popups/speedup_popup_request.h"
#include "app/processes/upspeedable_process.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/multiplier_properties.h"
#include "host/scenes/find.h"
#include "host/testing/pointer_actions.h"
#include "root/installed_analytics.h"
#include "root/scene_fixture.h"
#include "ui/buttons/watch_video_buttons.h"
#include "views/habitats/tarn_speedup_popup.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::AdsSdk;
using host::sdk::ShowOutcome;

class AdVideoSceneTest : public InstalledAnalyticsFacade, public ShippedGameSceneTest {
 protected:
  AdVideoSceneTest() {
    AdsSdk::ResetForTesting();
    ads::AdMobManager::ResetStateForTesting();
    host::sdk::AdsConsentService::ResetForTesting();
    ads::AdConsentManager::ResetForTesting();
    host::sdk::AdsConsentService::SetDecision(true);
  }
  void SetUp() override {
    ShippedGameSceneTest::SetUp();
    // The player consents on the form, as the model's loading asks in the game.
    ads::AdConsentManager::RequestConsent(nullptr);
    fx.Run(2.0);
  }
  ~AdVideoSceneTest() override {
    AdsSdk::JoinWorkers();
    AdsSdk::ResetForTesting();
    ads::AdMobManager::ResetStateForTesting();
    host::sdk::AdsConsentService::ResetForTesting();
  }

  // Seconds on both the trusted clock (the budget's) and the frames' real time (the pool's).
  void Pass(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds); ++i) {
      clock.Advance(1.0);
      fx.Run(1.0);
    }
  }
  // What the speed-up video answered, once it has.
  std::optional<bool> Watch() {
    std::optional<bool> answer;
    game->VideoAds2Manager().ShowAd([&answer](bool success) { answer = success; },
                                    foundation::VideoSource::SpeedupTimerButton, foundation::SecondarySource::Building);
    fx.Run(0.5);
    return answer;
  }
  static int Sent(const std::string& name) {
    int n = 0;
    for (const auto& event : host::sdk::AnalyticsService::Events()) n += event.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(AdVideoSceneTest, AWatchedVideoRewardsASkippedOneDoesNotAndWithoutAFillCachingRetriesAfterTwoMinutes) {
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[AdsSdk] rewarded standin-video-1 load: fill"));
  auto& videos = game->VideoAds2Manager();
  // The budget unlocks some minutes into a new game.
  EXPECT_FALSE(videos.IsReady());
  Pass(videos.RemainingSecondsUntilNextVideo() + 2);
  ASSERT_TRUE(videos.IsReady());

  AdsSdk::QueueShow(ShowOutcome::Watched);
  EXPECT_EQ(Watch(), std::optional<bool>(true));
  EXPECT_EQ(Sent("video_watched"), 1);

  Pass(videos.RemainingSecondsUntilNextVideo() + 2);
  ASSERT_TRUE(videos.IsReady());
  AdsSdk::QueueShow(ShowOutcome::Skipped);
  EXPECT_EQ(Watch(), std::optional<bool>(false));
  EXPECT_EQ(Sent("video_canceled"), 1);
  EXPECT_EQ(Sent("video_watched"), 1);

  // Nothing fills any more: once the queue is used up the budget is not ready, and the pool asks
  // again only after its retry delay.
  AdsSdk::SetDefaultFill(false);
  game->AdProviderPool().ClearCache();
  game->AdProviderPool().StartCaching();
  fx.Run(1.0);
  EXPECT_FALSE(videos.IsReady());
  const int loads = AdsSdk::LoadCalls();
  Pass(110);
  EXPECT_EQ(AdsSdk::LoadCalls(), loads);
  AdsSdk::SetDefaultFill(true);
  Pass(12);
  EXPECT_GT(AdsSdk::LoadCalls(), loads);
  EXPECT_TRUE(videos.IsReady());
}

struct FreeSpeedups final : app::IUpspeedPayment {
  bool SpendUpspeedCurrency(const app::Currency&, foundation::CurrenciesSpentReason) override { return true; }
};

TEST_F(AdVideoSceneTest, TheSpeedupPopupsVideoButtonHalvesTheTimeLeftOnceTheAdWasWatched) {
  // The speed-up video asks for a few levels and its unlock.
  game->GameState().EarnLevels(3);
  Pass(game->VideoAds2Manager().RemainingSecondsUntilNextVideo() + 2);
  // The level-up popups, one after the other.
  for (int i = 0; i < 10 && game->PopupManager().TopPopupRequest(); ++i) {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1.0);
  }
  ASSERT_TRUE(game->VideoAds2Manager().CanShowAd());

  auto balance = app::PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  const app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  const app::GoldCostBuckets buckets{multipliers, {{5, 2}, {60, 10}}};
  FreeSpeedups payment;
  auto process = std::make_shared<app::NormalUpspeedableProcess>(game->Timing(), payment, buckets, 3600,
                                                                 foundation::CurrenciesSpentReason::SpeedupBuild);
  auto request =
      std::make_shared<app::BuildingSpeedupPopupRequest>(process, nullptr, "building_construction", nullptr, false);
  request->SetContext(app::SpeedUpContext::Construction);
  game->PopupManager().RequestSinglePopup(request);
  fx.Run(1.0);

  auto* popup = host::FindFirst<views::TARNSpeedupPopup>();
  ASSERT_NE(popup, nullptr);
  ui::buttons::WatchVideoButton* video = popup->_upspeedableProcessView->_watchVideoButton.get();
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->gameObject().activeInHierarchy());
  EXPECT_TRUE(video->Interactable());

  const double before = process->TimeLeft();
  AdsSdk::QueueShow(ShowOutcome::Skipped);
  host::Click(video->gameObject());
  EXPECT_EQ(AdsSdk::ShowCalls(), 1);
  fx.Run(1.0);
  EXPECT_NEAR(process->TimeLeft(), before - 1, 1.5);

  Pass(game->VideoAds2Manager().RemainingSecondsUntilNextVideo() + 2);
  ASSERT_TRUE(video->Interactable());
  const double watchedAt = process->TimeLeft();
  ASSERT_TRUE(game->VideoAds2Manager().IsReady());
  AdsSdk::QueueShow(ShowOutcome::Watched);
  const int shows = AdsSdk::ShowCalls();
  host::Click(video->gameObject());
  EXPECT_EQ(AdsSdk::ShowCalls(), shows + 1);
  fx.Run(3.0);
  EXPECT_NEAR(process->TimeLeft(), watchedAt / 2, 5);
}

}  // namespace
}  // namespace fernwake::root::testing

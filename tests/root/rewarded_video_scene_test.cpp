// The rewarded videos in the game scene on the shipped balance: the ads consent answered yes at
// start-up, one test provider group whose video fills, and the new game's starting currencies
// doubled with a video; the save keeps the watched video under the third budget. The settings
// popup offers the consent's privacy options.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/consent/ad_consent_manager.h"
#include "ads/consent/admob_ad_consent_requester.h"
#include "ads/core/fake_ad_group.h"
#include "app/popups/settings_popup_requests.h"
#include "host/sdk/ads_consent_service.h"
#include "host/testing/pointer_actions.h"
#include "root/ad_ports.h"
#include "root/scene_fixture.h"
#include "views/app/settings_popup.h"
#include "views/economy/starting_currencies_popup.h"

namespace fernwake::root {
using namespace app;
namespace {

using host::sdk::AdsConsentService;

// The fixture sets up ads before a scene exists: consent answered yes, both consent managers
// installed, and one fake provider group that the test answers by hand. All of it is static state
// reached by the game at boot, so it must be in place before BootToGame. The fake group is shared
// with the game, which lets the test see each pending video and decide how it ends.
class RewardedVideoSceneTest : public testing::SceneTest {
 protected:
  RewardedVideoSceneTest() {
    UseBalance(ShippedBalanceText());
    bindings.countryCode = "DE";
    AdsConsentService::ResetForTesting();
    AdsConsentService::SetDecision(true);
    ads::AdConsentManager::Install(&requester);
    ui::AdConsentManager::Install(&views);
    // The services are held as pointer to const, so they are copied, changed and put back. The
    // copy keeps the model factory and clock sources set by SceneTest, and only the consent step
    // is replaced.
    auto s = std::make_shared<ModelLoadingServices>(*services);
    s->adsConsent = [] { return ads::AdConsentManager::RequestConsentRoutine(); };
    services = s;
    Game::SetAdProviderGroupsForTesting({group});
  }
  // The static managers hold raw pointers to members of this fixture. They are cleared here
  // because the destructor body runs before the members are destroyed.
  ~RewardedVideoSceneTest() override {
    Game::SetAdProviderGroupsForTesting({});
    ui::AdConsentManager::Install(nullptr);
    ads::AdConsentManager::Install(nullptr);
    AdsConsentService::ResetForTesting();
  }

  ads::AdMobAdConsentRequester requester{[] { ads::AdConsentManager::RaiseConsentChanged(); }};
  AdConsentViewsPort views;
  std::shared_ptr<ads::testing::FakeAdGroup> group = std::make_shared<ads::testing::FakeAdGroup>();
};

TEST_F(RewardedVideoSceneTest, AWatchedVideoDoublesTheStartingCurrenciesAndIsSaved) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  EXPECT_TRUE(ads::AdConsentManager::HasConsent());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[AdProviderPool] Initialized 1 provider group; ads consent: given"));
  // Waits at most 60 frames for the video to fill and stops as soon as it has; the assertion below
  // catches a wait that ran out.
  for (int i = 0; i < 60 && !game.VideoAds3Manager().IsReady(); ++i) fx.Step();
  ASSERT_TRUE(game.VideoAds3Manager().IsReady());

  views::StartingCurrenciesPopup* popup = nullptr;
  // The popup opens on its own some frames after the boot. The cast gives null for no popup and
  // for one of another type, so both keep the loop waiting.
  for (int i = 0; i < 300 && !popup; ++i) {
    popup = dynamic_cast<views::StartingCurrenciesPopup*>(scene->_popupManagerView->TopPopup());
    if (!popup) fx.Step();
  }
  ASSERT_NE(popup, nullptr);
  auto& manager = game.StartingCurrenciesManager();
  ASSERT_TRUE(manager.StartingCashReward().CanMultiply());
  // Copied before either reward is doubled or collected, so the sums at the end measure exactly
  // what the popup paid out.
  const Currencies before = game.GameState().Balance();

  // Cash: a video, watched to the end.
  host::Click(popup->_cashRewardView->_doubleButton->gameObject());
  // The click leaves the video pending in the fake group; the reward counts as watched only once
  // Answer(true) ends it.
  ASSERT_EQ(group->video.pending.size(), 1u);
  EXPECT_EQ(group->video.lastSource, foundation::VideoSource::DoubleStartingCurrencies);
  group->video.Answer(true);
  EXPECT_TRUE(manager.StartingCashReward().IsMultiplied());
  // Gold: the budget waits after a video, so this one doubles without.
  fx.Step(5);
  host::Click(popup->_goldRewardView->_doubleButton->gameObject());
  EXPECT_TRUE(manager.StartingGoldReward().IsMultiplied());
  // Still one show after two doublings, which proves that the gold reward did not ask for a second
  // video.
  EXPECT_EQ(group->video.shows, 1);
  fx.Step(120);
  host::Click(popup->_collectButton->gameObject());
  fx.Step(5);
  const Currency cash = manager.StartingCashReward().MultipliedCurrency();
  const Currency gold = manager.StartingGoldReward().MultipliedCurrency();
  EXPECT_EQ(game.GameState().Balance().GetValue("Cash"), before.GetValue("Cash") + cash.Value());
  EXPECT_EQ(game.GameState().Balance().GetValue("Gold"), before.GetValue("Gold") + gold.Value());
  EXPECT_EQ(game.GameStats().Ads().NumberOfVideosWatched(), 1);

  fx.Background(5);
  persistence::StorageDictionary root = scene->Model()->StorageController().GameRoot();
  // The one video left one timestamp under the third budget, and the first budget's list stays
  // empty, so it was not counted there too.
  EXPECT_EQ(root.GetStorageDict("VideoAds3Manager").GetDateTimeList("WatchedVideoTimestamps").size(), 1u);
  EXPECT_TRUE(root.GetStorageDict("VideoAds1Manager").GetDateTimeList("WatchedVideoTimestamps").empty());

  // The settings popup offers the privacy options.
  game.PopupManager().RequestSinglePopup(std::make_shared<SettingsPopupRequest>());
  views::SettingsPopup* settings = nullptr;
  for (int i = 0; i < 120 && !settings; ++i) {
    settings = dynamic_cast<views::SettingsPopup*>(scene->_popupManagerView->TopPopup());
    if (!settings) fx.Step();
  }
  ASSERT_NE(settings, nullptr);
  fx.Step(5);
  EXPECT_TRUE(settings->_manageConsentButtonRoot->activeSelf());
  // The error log is read before the reboot, so errors logged from the boot up to here fail the
  // test, each with its own text.
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  Reboot();
}

}  // namespace
}  // namespace fernwake::root

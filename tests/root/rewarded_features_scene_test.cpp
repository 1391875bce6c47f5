// The rewarded-video features in the game scene on the shipped balance, with the ads consent given
// and one test provider group that fills at once: the HUD's video button tapped twice over two
// cached videos with no gap pays its reward once; two movie theater videos watched before either
// reward is collected pay milestones 1 and 2, each once; the theater's popup shows the chain.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/consent/ad_consent_manager.h"
#include "ads/consent/admob_ad_consent_requester.h"
#include "ads/core/fake_ad_group.h"
#include "buildings/movie_theater_popup_request.h"
#include "host/sdk/ads_consent_service.h"
#include "host/testing/pointer_actions.h"
#include "root/ad_ports.h"
#include "root/scene_fixture.h"
#include "views/ads/movie_theater_popup.h"
#include "views/economy/receive_reward_popup.h"
#include "app/popups/ad_popup_requests.h"
#include "views/hud/hud_view.h"

namespace fernwake::root {
using namespace app;
namespace {

using host::sdk::AdsConsentService;

std::string Replace(std::string text, const std::string& line, const std::string& with) {
  const size_t at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), with);
  return text;
}

class RewardedFeaturesSceneTest : public testing::SceneTest {
 protected:
  RewardedFeaturesSceneTest() {
    // Videos with no gap between them, from the first level; the HUD's first offer without the
    // interval of play a new game waits for.
    std::string balance = ShippedBalanceText();
    balance = Replace(balance, "videoAds1.unlockSeconds = 300", "videoAds1.unlockSeconds = 0");
    balance = Replace(balance, "videoAds1.timeoutSeconds = 60", "videoAds1.timeoutSeconds = 0");
    balance = Replace(balance, "videoAds1.level = 3", "videoAds1.level = 1");
    balance = Replace(balance, "videoAds3.timeoutSeconds = 30", "videoAds3.timeoutSeconds = 0");
    balance = Replace(balance, "hudVideoButton.availableIntervalMinutes = 30", "hudVideoButton.availableIntervalMinutes = 0");
    UseBalance(balance);
    bindings.countryCode = "DE";
    AdsConsentService::ResetForTesting();
    ads::AdConsentManager::ResetForTesting();
    AdsConsentService::SetDecision(true);
    ads::AdConsentManager::Install(&requester);
    ui::AdConsentManager::Install(&views);
    auto s = std::make_shared<ModelLoadingServices>(*services);
    s->adsConsent = [] { return ads::AdConsentManager::RequestConsentRoutine(); };
    services = s;
    Game::SetAdProviderGroupsForTesting({group});
  }
  void TearDown() override { Reboot(); }
  ~RewardedFeaturesSceneTest() override {
    Game::SetAdProviderGroupsForTesting({});
    ui::AdConsentManager::Install(nullptr);
    ads::AdConsentManager::Install(nullptr);
    AdsConsentService::ResetForTesting();
  }

  template <class P>
  P* WaitForTop(GameBootstrapper& scene, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
      if (auto* popup = dynamic_cast<P*>(scene._popupManagerView->TopPopup())) return popup;
      fx.Step();
    }
    return nullptr;
  }
  // The reward popups' collect buttons, top first; returns the rewards shown, in that order.
  std::vector<Reward> CollectRewardPopups(GameBootstrapper& scene, size_t count) {
    std::vector<Reward> shown;
    for (size_t i = 0; i < count; ++i) {
      auto* popup = WaitForTop<views::ReceiveRewardPopup>(scene);
      if (popup == nullptr) break;
      shown.push_back(popup->GetRequest<ReceiveRewardPopupRequest>()->Reward);
      fx.Step(60);
      host::Click(popup->_collectButton->gameObject());
      fx.Step(60);
    }
    return shown;
  }
  void DismissStartingPopups(GameBootstrapper& scene) {
    // The new game's own popups go first, so the ones under test open over the island.
    for (int i = 0; i < 600 && scene._popupManagerView->TopPopup() != nullptr; ++i) {
      scene.Model()->Game()->PopupManager().CloseAllPopups(true);
      fx.Step();
    }
  }

  void TapTheHUDButtonTwiceOverTwoCachedVideos(GameBootstrapper* scene);
  void WatchTwoTheaterVideosBeforeCollecting(GameBootstrapper* scene);

  ads::AdMobAdConsentRequester requester{[] { ads::AdConsentManager::RaiseConsentChanged(); }};
  AdConsentViewsPort views;
  std::shared_ptr<ads::testing::FakeAdGroup> group = std::make_shared<ads::testing::FakeAdGroup>();
};

// One boot for both (the consent stand-in lives for the process): the HUD button first, then the
// theater in the same game.
TEST_F(RewardedFeaturesSceneTest, TheHUDButtonAndTheTheaterPayEachRewardOnce) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  DismissStartingPopups(*scene);
  TapTheHUDButtonTwiceOverTwoCachedVideos(scene);
  if (HasFatalFailure()) return;
  DismissStartingPopups(*scene);
  WatchTwoTheaterVideosBeforeCollecting(scene);
}

// Two taps on the HUD's video button over two cached videos with no gap.
void RewardedFeaturesSceneTest::TapTheHUDButtonTwiceOverTwoCachedVideos(GameBootstrapper* scene) {
  Game& game = *scene->Model()->Game();
  views::HUDVideoButtonView* button = scene->_hudView->_hudVideoButton.get();
  ASSERT_NE(button, nullptr);
  // The first check comes a minute after the HUD starts the timing.
  for (int i = 0; i < 70 * 60 && (button->CurrentOffer() == nullptr || !button->CurrentOffer()->IsVisible()); ++i)
    fx.Step();
  ASSERT_NE(button->CurrentOffer(), nullptr);
  ASSERT_TRUE(button->CurrentOffer()->IsVisible());
  const Currency reward = button->CurrentOffer()->Reward();
  const int64_t before = game.GameState().Balance().GetValue(reward.Name());

  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    button->OnClicked();
    fx.Step(30);
    // The question before the video, answered as its watch button does: close, then confirm.
    std::shared_ptr<WatchVideoAdConfirmationPopupRequest> question;
    for (const auto& request : game.PopupManager().OpenedPopupRequests())
      if (auto q = std::dynamic_pointer_cast<WatchVideoAdConfirmationPopupRequest>(request)) question = q;
    if (tap == 1 && question == nullptr) break;  // the claimed offer asks nothing
    ASSERT_NE(question, nullptr);
    game.PopupManager().ClosePopup(question, true);
    question->Callback();
    fx.Step(2);
    ASSERT_EQ(group->video.pending.size(), 1u);
    EXPECT_EQ(group->video.lastSource, foundation::VideoSource::HUDVideoButton);
    group->video.Answer(true);
    fx.Step(5);
  }
  const std::vector<Reward> shown = CollectRewardPopups(*scene, 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Currencies().GetValue(reward.Name()), reward.Value());
  EXPECT_EQ(game.GameState().Balance().GetValue(reward.Name()), before + reward.Value());
  // Written at once: the save no longer offers it.
  EXPECT_FALSE(scene->Model()->StorageController().GameRoot().GetStorageDict("HUDVideoManager").Contains("CurrentOffer"));
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

// Two theater videos watched before either reward popup is collected.
void RewardedFeaturesSceneTest::WatchTwoTheaterVideosBeforeCollecting(GameBootstrapper* scene) {
  Game& game = *scene->Model()->Game();
  ads::MovieTheaterManager& theater = game.MovieTheaterManager();
  for (int i = 0; i < 60 && !game.VideoAds3Manager().IsReady(); ++i) fx.Step();
  ASSERT_TRUE(theater.CanWatchVideo());

  // The theater's popup offers the chain.
  game.PopupManager().RequestSinglePopup(std::make_shared<buildings::MovieTheaterPopupRequest>());
  auto* popup = WaitForTop<views::MovieTheaterPopup>(*scene);
  ASSERT_NE(popup, nullptr);
  fx.Step(30);
  EXPECT_TRUE(popup->ShowsOpen());
  EXPECT_TRUE(popup->_openVisuals->activeSelf());
  EXPECT_FALSE(popup->_resetTimerContainer->activeSelf());
  ads::MovieTheaterRewardsChain* chain = theater.CurrentRewardsChain();
  ASSERT_NE(chain, nullptr);
  const auto milestones = chain->Milestones();
  ASSERT_GE(milestones.size(), 3u);
  EXPECT_EQ(popup->_progressBar->MilestonePins().size(), milestones.size() - 1);

  for (int video = 0; video < 2; ++video) {
    host::Click(popup->_watchVideoButtonButton->gameObject());
    fx.Step(2);
    ASSERT_EQ(group->video.pending.size(), 1u) << video;
    EXPECT_EQ(group->video.lastSource, foundation::VideoSource::MovieTheater);
    group->video.Answer(true);
    fx.Step(5);
  }
  EXPECT_EQ(theater.VideosWatched(), 2);
  const Currencies before = game.GameState().Balance();
  const std::vector<Reward> shown = CollectRewardPopups(*scene, 3);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(milestones[0]->IsAchieved());
  EXPECT_TRUE(milestones[1]->IsAchieved());
  EXPECT_FALSE(milestones[2]->IsAchieved());
  Currencies expected = before;
  for (int i = 0; i < 2; ++i) {
    const Currency& reward = milestones[static_cast<size_t>(i)]->RewardCurrency();
    expected = expected + Currencies(reward.Name(), reward.Value());
  }
  for (int i = 0; i < 2; ++i) {
    const std::string& name = milestones[static_cast<size_t>(i)]->RewardCurrency().Name();
    EXPECT_EQ(game.GameState().Balance().GetValue(name), expected.GetValue(name)) << name;
  }
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root

// Links and the rating question in the game scene over the shipped balance: a launch link with a
// shipped reward code shows the reward popup, pays once and is saved as redeemed, and the same link
// at the next start shows the already-redeemed message; a qualification pulled from the game API on
// a loopback stand-in shows the rate-us popup once the session is long enough.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/net/curl_transport.h"
#include "host/sdk/deep_links.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "root/scene_fixture.h"
#include "support/backend_standin.h"
#include "views/app/rating_popups.h"
#include "views/economy/receive_reward_popup.h"

namespace fernwake::root::testing {
namespace {

class DeepLinkSceneTest : public ShippedGameSceneTest {
 protected:
  DeepLinkSceneTest() { host::sdk::DeepLinks::ResetForTesting(); }
  ~DeepLinkSceneTest() override { host::sdk::DeepLinks::ResetForTesting(); }
  // The game shows what the start asked for.
  void SetUp() override {}

  template <class View>
  View* Top(int frames = 240) {
    for (int i = 0; i < frames; ++i) {
      if (auto* view = dynamic_cast<View*>(scene->_popupManagerView->TopPopup())) return view;
      fx.Step();
    }
    return nullptr;
  }
};

TEST_F(DeepLinkSceneTest, ALaunchCodeIsPaidOnceSavedAsRedeemedAndAtTheNextStartShowsTheMessage) {
  host::sdk::DeepLinks::SetLaunchLink("fernwake://open?code=FERNWELCOME");
  BootShippedGame(false);
  const int64_t gold = game->GameState().Balance().GetValue("Gold");
  views::ReceiveRewardPopup* reward = Top<views::ReceiveRewardPopup>();
  ASSERT_NE(reward, nullptr);
  fx.Run(1);
  host::Click(reward->_collectButton->gameObject());
  fx.Run(2);
  EXPECT_EQ(game->GameState().Balance().GetValue("Gold"), gold + 25);
  EXPECT_TRUE(game->DeepLinkingManager().RewardCodeHandler().IsRedeemed("FERNWELCOME"));

  Reboot();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  game = scene->Model()->Game();
  persistence::StorageDictionary root = scene->Model()->StorageController().GameRoot();
  EXPECT_EQ(root.GetStorageDict(Game::DeepLinkingManagerStorageKey)
                .GetStorageDict(device::DeepLinkingManager::RewardCodeHandlerKey)
                .GetList<std::string>(device::DeepLinkRewardCodeHandler::RedeemedCodesKey),
            std::vector<std::string>{"FERNWELCOME"});
  auto* message = Top<popups::GenericPopup>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->_titleLabel->text(), "Oops!");
  EXPECT_EQ(message->_bodyLabel->text(), "This code has already been used in this park.");
  EXPECT_EQ(game->GameState().Balance().GetValue("Gold"), gold + 25);
}

// The game API's "adjust_tokens" comes from the stand-in on 127.0.0.1; the rest of the game's
// requests fail at once on the fake transport.
class RatingSceneTest : public ShippedGameSceneTest {
 protected:
  RatingSceneTest() {
    app::ServerSettings::Settings().GameApiHost = "127.0.0.1:" + std::to_string(standin.Port());
    app::ServerSettings::Settings().GameApiScheme = "http";
    curl->ReachOverPlainHttp("127.0.0.1:" + std::to_string(standin.Port()));
    host::Http::SetTransport(curl);
  }
  ~RatingSceneTest() override { host::Http::SetTransport(fx.http); }
  void SetUp() override {}

  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      clock.Advance(fx.frameDelta);
      fx.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  fernwake::testing::BackendStandin standin{{"--userprops-line", "adjust_tokens=campaign-1"}};
  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
};

TEST_F(RatingSceneTest, AQualificationFromTheGameApiShowsTheRateUsPopupOnceTheSessionIsLongEnough) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  BootShippedGame();
  game->GameState().EarnLevels(10);
  game->PopupManager().CloseAllPopups(true);
  device::RatingRequester& rating = game->RatingRequester();
  // The start's pull may have ended on its time-out before the loopback answered; one more pull.
  if (!rating.QualifiedForRating())
    host::Host::Get().StartRoutine(scene->Model()->Zodurod().GameServer().WebService().SyncWithServer(5));
  ASSERT_TRUE(FramesUntil([&] { return rating.QualifiedForRating(); }, 20));
  // Not before the session's minimum.
  EXPECT_FALSE(rating.IsShowingRatingRequest());
  const int32_t minimum = game->Properties().RatingRequesterProperties().MinimumSessionLengthSeconds();
  while (game->GameState().SecondsPlayedInThisSession() < minimum) game->GameState().AddPlayTime(12.0f);
  // The next popup that closes lets the view try.
  game->PopupManager().RequestSinglePopup(std::make_shared<app::SubmitFeedbackPopupRequest>());
  fx.Run(2);
  game->PopupManager().CloseAllPopups(true);
  fx.Run(2);
  auto* popup = dynamic_cast<views::RateUsPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject().activeInHierarchy());
  EXPECT_TRUE(rating.IsShowingRatingRequest());
}

}  // namespace
}  // namespace fernwake::root::testing

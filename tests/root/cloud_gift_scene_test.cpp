// The game with the analytics service installed: a gift message with cash that a play script
// delivers reaches the server gifts once, also when it names its type under two keys, and a second
// message adds its gift again.

#include <gtest/gtest.h>

#include "analytics/sdk/vrn_firebase.h"
#include "app/sdk/firebase_manager.h"
#include "host/sdk/analytics_service.h"
#include "root/scene_fixture.h"

namespace fernwake::root::testing {
namespace {

// First base: installed before the game is built, gone after everything else.
struct InstalledAnalyticsService {
  InstalledAnalyticsService() {
    host::sdk::AnalyticsService::ResetForTesting();
    app::FirebaseManager::Install(&firebase);
  }
  ~InstalledAnalyticsService() {
    app::FirebaseManager::Install(nullptr);
    host::sdk::AnalyticsService::ResetForTesting();
  }
  analytics::VRNFirebase firebase;
};

class CloudGiftSceneTest : public InstalledAnalyticsService, public ShippedGameSceneTest {};

TEST_F(CloudGiftSceneTest, AGiftMessageWithCashIsPaidOnceAndASecondOneAgain) {
  ASSERT_TRUE(firebase.IsAvailable());
  const int64_t before = game->ServerGifts().PendingReward().Currencies().GetValue(foundation::CurrencyType::Cash);
  std::string error;
  const host::PlayScript script = host::PlayScript::Parse(
      "cloud message type=gift messagetype=gift giftcash=500\nwait 1\n", error);
  ASSERT_EQ(error, "");
  host::PlayScriptRunner runner = FixedTimeRunner();
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();
  EXPECT_EQ(game->ServerGifts().PendingReward().Currencies().GetValue(foundation::CurrencyType::Cash), before + 500);
  EXPECT_FALSE(firebase.MessagingGifts().HasUnclaimedGift());
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();
  EXPECT_EQ(game->ServerGifts().PendingReward().Currencies().GetValue(foundation::CurrencyType::Cash), before + 1000);
}

}  // namespace
}  // namespace fernwake::root::testing

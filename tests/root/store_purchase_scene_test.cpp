// A purchase the billing stand-in holds paid and unconfirmed when the game starts: the game scene
// grants it once, records it in the save and confirms it; a restart grants nothing more.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/billing/billing_service.h"
#include "root/scene_fixture.h"
#include "shop/iap_store.h"

namespace fernwake::root {
using namespace app;
namespace {

// Billing state is static and outlives a game, which lets a purchase wait from one boot to the
// next; it is reset on both sides of each test so that nothing leaks into another.
class StorePurchaseSceneTest : public testing::SceneTest {
 protected:
  StorePurchaseSceneTest() { host::BillingService::ResetForTesting(); }
  ~StorePurchaseSceneTest() override { host::BillingService::ResetForTesting(); }

  struct Boot {
    int32_t cranes = 0;
    int32_t consumed = 0;
    std::vector<std::string> granted;
  };
  // Runs one whole session: boots to the game scene, copies out what the test compares, then
  // reboots. The values are copied because the scene and its game are not to be used after Reboot.
  // Without a scene it records a failure and returns zeros and an empty list.
  Boot BootAndRead() {
    Boot boot;
    GameBootstrapper* scene = BootToGame();
    if (scene == nullptr) {
      ADD_FAILURE() << "no game scene";
      return boot;
    }
    Game& game = *scene->Model()->Game();
    boot.cranes = game.CraneManager().TotalWorkerCount();
    boot.consumed = game.GameStats().IAP().NumberOfIAPsConsumed().Value();
    // Reads the granted transactions from the storage tree, not from the store object, since that
    // record is what a later start has to go by.
    persistence::StorageDictionary written = scene->Model()->StorageController().GameRoot();
    boot.granted = written.GetStorageDict(shop::IAPStore::StorageKey).GetList<std::string>(shop::IAPStore::GrantedTransactionsKey);
    Reboot();
    return boot;
  }
};

TEST_F(StorePurchaseSceneTest, APendingCranePurchaseArrivesOnce) {
  // The first boot has nothing pending and gives the baseline, so the crane check does not depend
  // on how many cranes a new park has.
  const Boot before = BootAndRead();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[IAPStore]: Loaded 32 products (version 1) from the resource text "
                                                    "'defaultpricepoints-android'"));
  EXPECT_TRUE(before.granted.empty());

  const host::BillingPurchase paid = host::BillingService::AddPendingPurchase("fernwake.crane.1");
  const Boot granted = BootAndRead();
  EXPECT_EQ(granted.cranes, before.cranes + 1);
  EXPECT_EQ(granted.consumed, 1);
  EXPECT_EQ(granted.granted, std::vector<std::string>{paid.transactionId});
  EXPECT_EQ(host::BillingService::ConfirmedTransactions(), std::vector<std::string>{paid.transactionId});
  EXPECT_TRUE(host::BillingService::PendingPurchases().empty());

  // A third boot with nothing pending. The confirmed list was not reset in between, so a size of 1
  // rules out a second confirmation.
  const Boot again = BootAndRead();
  EXPECT_EQ(again.cranes, granted.cranes);
  EXPECT_EQ(again.consumed, 1);
  EXPECT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
}

// The crane pool offers the shipped crane products, in order, from the store.
TEST_F(StorePurchaseSceneTest, TheCranePoolOffersTheShippedCraneProduct) {
  UseBalance(ShippedBalanceText());
  Open();
  Game& game = StartGame();
  // Asks the pool directly on a game started without scenes; the result is optional, so it is
  // checked before it is read.
  const std::optional<FERNStoreProduct> crane = game.CraneManager().GetCraneStoreProduct();
  ASSERT_TRUE(crane.has_value());
  EXPECT_EQ(crane->ProductId, "fernwake.crane.1");
  EXPECT_EQ(crane->FormattedPrice, "$2.99");
  Close();
}

}  // namespace
}  // namespace fernwake::root

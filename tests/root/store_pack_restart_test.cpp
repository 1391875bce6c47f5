// A Wild pack bought in the store through the billing stand-in, in the running game over the shipped
// balance: the save that records the grant holds the opened pack, so a game that stops after that
// save and before billing hears of the confirmation (nothing later reaches the disk) finds the pack
// once at its restart, and the purchase delivered again is only confirmed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/card_pack_manager.h"
#include "host/billing/billing_service.h"
#include "host/storage/file_system.h"
#include "root/scene_fixture.h"
#include "shop/iap_store.h"

namespace fernwake::root {
namespace {

class StorePackRestartTest : public testing::ShippedGameSceneTest {
 protected:
  StorePackRestartTest() {
    host::BillingService::ResetForTesting();
    // The game writes through a file system that can refuse every write, as a stopped process does.
    faulty = std::make_unique<host::FaultyFileSystem>(*files);
    auto withFaults = std::make_shared<ModelLoadingServices>(*services);
    withFaults->createModel = [this] {
      return std::make_shared<Model>(kDataFolder, [this] { return clock.UtcNow(); }, faulty.get(), &prefs);
    };
    services = withFaults;
  }
  ~StorePackRestartTest() override { host::BillingService::ResetForTesting(); }

  size_t WildPacks() const {
    size_t count = 0;
    for (const auto& rewards : game->CardPackManager().UnconsumedRewards())
      count += rewards->CardPackType == foundation::CardPackType::Wild;
    return count;
  }

  std::unique_ptr<host::FaultyFileSystem> faulty;
};

TEST_F(StorePackRestartTest, AStorePackSavedWithItsGrantIsFoundOnceAfterARestartBeforeTheConfirmation) {
  const shop::IAPStore::ProductPtr product = game->IAPStore().FindProduct("fernwake.cardpack.wild");
  ASSERT_NE(product, nullptr);
  host::BillingService::SetAnswer(host::BillingAnswer::Success);
  int collected = 0, failed = 0;
  game->StorePurchaseHandler().InitiatePurchase(product, [&collected] { ++collected; }, [&failed] { ++failed; });
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(failed, 0);
  ASSERT_EQ(WildPacks(), 1u);
  ASSERT_EQ(host::BillingService::ConfirmedTransactions().size(), 1u);
  const host::BillingPurchase purchase{"fernwake.cardpack.wild", host::BillingService::ConfirmedTransactions().back()};

  // The game stops here: nothing more is written, and billing never heard the confirmation.
  faulty->Plan().FailAlways(host::FileOp::OpenWrite, host::FaultKind::IoError);
  Reboot();
  faulty->Plan().Clear();
  host::BillingService::ResetForTesting();
  host::BillingService::AddPendingPurchase(purchase);

  BootShippedGame();
  EXPECT_EQ(WildPacks(), 1u) << "the pack of the grant's save, and no second one";
  EXPECT_EQ(game->GameStats().IAP().NumberOfIAPsConsumed().Value(), 1);
  EXPECT_TRUE(host::BillingService::PendingPurchases().empty());
  EXPECT_EQ(host::BillingService::ConfirmedTransactions(), std::vector<std::string>{purchase.transactionId});
}

}  // namespace
}  // namespace fernwake::root

// The store's catalogue over its sources (resource text, the game API's, the billing stand-in's
// prices) and the watcher that follows one offer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/billing/billing_service.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "shop/iap_store.h"
#include "shop/iap_watcher.h"

namespace fernwake::shop {
namespace {

using foundation::decimal;

// Both products cost 4.99 on purpose: price cannot order them, so the sorting test sees the rule
// for ties.
constexpr const char* TwoProducts =
    "version = 1\n"
    "gold.name = fw.gold\ngold.dollar = 4.99\ngold.available = true\ngold.game_category = shop\ngold.gold_value = 50\n"
    "cash.name = fw.cash\ncash.dollar = 4.99\ncash.available = true\ncash.game_category = shop\ncash.cash_value = 5000\n";

// Keeps the callback instead of answering, so a test decides when the game API's text arrives. A
// second request would replace the first callback.
class ScriptedPricePoints final : public IPricePointsSource {
 public:
  void RequestPricePoints(std::function<void(std::optional<std::string>)> done) override { pending = std::move(done); }
  void SendPurchaseIntent(const std::string&) override {}
  // Empty until a request is made. Calling an empty std::function throws, so a test checks it
  // before use.
  std::function<void(std::optional<std::string>)> pending;
};

class CatalogueTest : public ::testing::Test {
 protected:
  // The billing products are static state, cleared before they are filled. Their prices differ
  // from the dollar prices in TwoProducts, which makes it visible which source a price came from.
  // The store member is already built when this body runs, so it is the later calls on the store
  // that meet these products.
  CatalogueTest() {
    host::BillingService::ResetForTesting();
    std::string error;
    EXPECT_TRUE(host::BillingService::LoadProducts(
        "fw.gold | Gold | 3.99 | EUR | 3,99 €\nfw.cash | Cash | 2.49 | EUR | 2,49 €\n", error))
        << error;
  }
  // Billing products and resource overrides outlive the fixture, so whatever stayed here would
  // reach the next test.
  ~CatalogueTest() override {
    host::BillingService::ResetForTesting();
    host::Resources::ClearOverridesForTesting();
  }
  IAPStore store{persistence::StorageDictionary(), nullptr};
};

TEST_F(CatalogueTest, OneObjectPerIdentifierUpdatedInPlace) {
  int initialized = 0;
  // Declared after the counter it writes to, so the subscription ends before the counter goes
  // away.
  host::EventSubscription<> counting(store.InitializedEvent, [&] { ++initialized; });
  ASSERT_TRUE(store.ApplyPricePoints(TwoProducts, "a test"));
  const IAPStore::ProductPtr gold = store.FindProduct("fw.gold");
  ASSERT_TRUE(gold);
  ASSERT_TRUE(store.ApplyPricePoints("gold.name = fw.gold\ngold.dollar = 9.99\ngold.game_category = shop\n"
                                     "gold.gold_value = 120\n",
                                     "a second test"));
  // The same pointer, not merely an equal product: code that holds a product across a reload sees
  // its new price and amounts.
  EXPECT_EQ(store.FindProduct("fw.gold"), gold);
  EXPECT_EQ(gold->Price, decimal::Parse("9.99").value());
  EXPECT_EQ(gold->Currencies.GetValue(foundation::CurrencyType::Gold), 120);
  EXPECT_FALSE(gold->Available) << "the new text does not say it is available";
  // The second text names gold alone, yet cash stays: a product missing from a later text is not
  // removed.
  EXPECT_EQ(store.ProductCount(), 2u);
  // One notification for each accepted text.
  EXPECT_EQ(initialized, 2);
}

TEST_F(CatalogueTest, ARejectedTextKeepsTheProducts) {
  EXPECT_EQ(store.LoadingError(), IAPStoreError::NotInitialized);
  host::LogCapture log;
  // The repeated gold.name key rejects the whole text. With no products held, the error moves from
  // NotInitialized to NoProducts.
  EXPECT_FALSE(store.ApplyPricePoints("gold.name = fw.gold\ngold.name = again\n", "a bad text"));
  EXPECT_EQ(store.LoadingError(), IAPStoreError::NoProducts);
  ASSERT_TRUE(store.ApplyPricePoints(TwoProducts, "a test"));
  EXPECT_EQ(store.LoadingError(), IAPStoreError::None);
  // A version line without products is rejected as well. As products are already loaded, the error
  // stays None and the catalogue remains usable.
  EXPECT_FALSE(store.ApplyPricePoints("version = 2\n", "an empty text"));
  EXPECT_EQ(store.LoadingError(), IAPStoreError::None);
  EXPECT_EQ(store.ProductCount(), 2u);
  EXPECT_EQ(store.FindProduct("fw.cash")->Currencies.GetValue(foundation::CurrencyType::Cash), 5000);
}

TEST_F(CatalogueTest, ProductsAreSortedAndFilteredByAvailability) {
  ASSERT_TRUE(store.ApplyPricePoints(std::string(TwoProducts) +
                                         "cheap.name = fw.cheap\ncheap.dollar = 0.99\ncheap.available = false\n"
                                         "cheap.game_category = shop\n",
                                     "a test"));
  auto ids = [](const std::vector<IAPStore::ProductPtr>& products) {
    std::vector<std::string> out;
    for (const auto& p : products) out.push_back(p->ProductId);
    return out;
  };
  // Lower prices come first, and at one price cash comes before gold. So the order is 0.99 for
  // fw.cheap, then fw.cash and fw.gold at 4.99, with fw.cheap left out unless unavailable products
  // are asked for.
  EXPECT_EQ(ids(store.GetProducts(nullptr, false)), (std::vector<std::string>{"fw.cash", "fw.gold"}));
  EXPECT_EQ(ids(store.GetProducts(nullptr, true)), (std::vector<std::string>{"fw.cheap", "fw.cash", "fw.gold"}));
  // A null filter accepts every product, so this is the first available one in sorted order.
  EXPECT_EQ(store.FindProductPtr(nullptr, false)->ProductId, "fw.cash");
  const auto gold = [](const app::FERNStoreProduct& p) { return p.Currencies.GetValue(foundation::CurrencyType::Gold) > 0; };
  EXPECT_EQ(ids(store.GetProducts(gold, false)), (std::vector<std::string>{"fw.gold"}));
  // The crane pool's copies.
  EXPECT_EQ(store.AvailableProducts().size(), 2u);
  // The product is loaded and matches the filter, but it is unavailable, so the result is empty.
  EXPECT_FALSE(store.FindProduct([](const app::FERNStoreProduct& p) { return p.ProductId == "fw.cheap"; }, false));
}

TEST_F(CatalogueTest, SourcesInOrderWithBillingPricesLast) {
  // Set before Initialize, which reads it. Billing has no fw.gone, although this text calls it
  // available.
  host::Resources::SetOverrideForTesting(IAPStore::DefaultPricePointsResource,
                                         std::string(TwoProducts) + "gone.name = fw.gone\ngone.dollar = 1\n"
                                                                    "gone.available = true\n");
  ScriptedPricePoints api;
  IAPStore withApi(persistence::StorageDictionary(), &api);
  std::vector<std::string> formatted;
  host::EventSubscription<> following(withApi.InitializedEvent, [&] {
    // Read inside the handler, so the list holds the price as a listener finds it at each
    // notification.
    formatted.push_back(withApi.FindProduct("fw.gold")->FormattedPrice);
  });
  host::LogCapture log;
  withApi.Initialize();
  // The resource text, then billing: its prices, and a product billing does not sell is unavailable.
  EXPECT_EQ(formatted, (std::vector<std::string>{"$ 4.99", "3,99 €"}));
  EXPECT_TRUE(log.Contains(host::LogLevel::Log, "Loaded 3 products (version 1) from the resource text 'defaultpricepoints-android'"));
  EXPECT_EQ(withApi.FindProduct("fw.gold")->Price, decimal::Parse("3.99").value());
  EXPECT_EQ(withApi.FindProduct("fw.gold")->CurrencyCode, "EUR");
  EXPECT_FALSE(withApi.FindProduct("fw.gone")->Available);
  // The game API's text comes later; billing's prices still win over it.
  ASSERT_TRUE(api.pending);
  // By itself this text would price gold at 5.99 dollars. The last price a listener sees must
  // still be billing's 3,99 €.
  api.pending("gold.name = fw.gold\ngold.dollar = 5.99\ngold.available = true\ngold.game_category = shop\n");
  EXPECT_EQ(formatted.back(), "3,99 €");
  EXPECT_TRUE(withApi.FindProduct("fw.gold")->Available);
  EXPECT_TRUE(log.Contains(host::LogLevel::Log, "from the game API's getallpricepoints"));
}

TEST_F(CatalogueTest, GrantedTransactionsSurviveTheSaveAndBadKindsReadAsNone) {
  store.RecordGranted("t1");
  persistence::StorageDictionary saved = store.Serialize();
  IAPStore again(saved, nullptr);
  EXPECT_TRUE(again.IsGranted("t1"));
  EXPECT_FALSE(again.IsGranted("t2"));

  persistence::StorageDictionary bad;
  // A number where the granted transactions belong. It must not be read as a transaction named
  // "5"; the store logs an error and starts with none granted.
  bad.Set(IAPStore::GrantedTransactionsKey, 5);
  host::LogCapture log;
  IAPStore fromBad(bad, nullptr);
  EXPECT_FALSE(fromBad.IsGranted("5"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The granted transactions could not be read"));
}

TEST_F(CatalogueTest, AWatcherFiresAtOnceOrOnceTheStoreLoads) {
  // The first filter picks the offer and the second the old product shown against it. The event
  // passes them in that order.
  IAPWatcher watcher(store, [](const app::FERNStoreProduct& p) { return p.ProductId == "fw.gold"; },
                     [](const app::FERNStoreProduct& p) { return p.ProductId == "fw.cash"; });
  std::vector<std::pair<std::string, std::string>> seen;
  host::EventSubscription<IAPWatcher::ProductPtr, IAPWatcher::ProductPtr> following(
      watcher.IAPsChangedEvent, [&](IAPWatcher::ProductPtr offer, IAPWatcher::ProductPtr old) {
        seen.emplace_back(offer ? offer->ProductId : "-", old ? old->ProductId : "-");
      });
  EXPECT_FALSE(watcher.IAP());
  watcher.Enable();
  EXPECT_TRUE(seen.empty()) << "nothing is loaded yet";
  ASSERT_TRUE(store.ApplyPricePoints(TwoProducts, "a test"));
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"fw.gold", "fw.cash"}}));
  watcher.Disable();
  ASSERT_TRUE(store.ApplyPricePoints(TwoProducts, "a test"));
  EXPECT_EQ(seen.size(), 1u) << "a disabled watcher is silent";
  // The count so far is 1, from the load while enabled; the reload while disabled added nothing.
  // Enabling on a loaded store makes it 2, and enabling an already enabled watcher leaves it
  // there.
  watcher.Enable();
  EXPECT_EQ(seen.size(), 2u) << "a loaded store answers at once";
  watcher.Enable();
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ShippedCatalogueTest, EveryShippedProductIsSoldAndHasAConsumersCategory) {
  host::BillingService::ResetForTesting();
  host::LogCapture log;
  // No price override is set and there is no game API source, so the products come from the
  // resource text and billing.
  IAPStore shipped(persistence::StorageDictionary(), nullptr);
  shipped.Initialize();
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(host::LogLevel::Error));
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts(host::LogLevel::Warning));
  ASSERT_EQ(shipped.LoadingError(), IAPStoreError::None);
  const auto all = shipped.GetProducts(nullptr, true);
  // Equal sizes mean that no product is unavailable.
  EXPECT_EQ(shipped.GetProducts(nullptr, false).size(), all.size()) << "billing sells every product";
  for (const auto& product : all) {
    SCOPED_TRACE(product->ProductId);
    // No consumer takes these: a buyer would pay for nothing.
    EXPECT_NE(product->Category, app::StoreProductCategory::Unknown);
    EXPECT_NE(product->Category, app::StoreProductCategory::VIP);
    EXPECT_NE(product->Category, app::StoreProductCategory::ZooEntranceStyle);
    EXPECT_FALSE(product->GameProductName.empty());
    // Holds in both directions: a crane product must grant cranes, and a product of another
    // category must not carry a crane count.
    EXPECT_EQ(product->Category == app::StoreProductCategory::Cranes, product->CraneCount > 0);
  }
  host::BillingService::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::shop

// The currency shop's bundles over the store and the balance, the product each sells under the
// running sales, and the grant of a bought offer; the VIP perk's clock.
#include "shop/shop_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/popup_test_support.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "host/billing/billing_service.h"
#include "host/core/log.h"
#include "shop/product_consumers.h"
#include "shop/vip_game_manager.h"
#include "support/minimal_balance.h"

namespace fernwake::shop {
namespace {

using app::StoreProductSaleType;
using foundation::CurrencyType;

// Builds one product's lines with `token` as both key prefix and identifier, so "g1" gives
// "g1.name = fw.g1". `value` is a whole pair without the prefix: "gold_value = 25" becomes
// "g1.gold_value = 25".
std::string ShopProductText(const std::string& token, const std::string& category, const std::string& value,
                    const std::string& properties) {
  return token + ".name = fw." + token + "\n" + token + ".dollar = 1.99\n" + token + ".available = true\n" + token +
         ".game_category = " + category + "\n" + token + "." + value + "\n" + token + ".properties = " + properties +
         "\n";
}

// `game_product_name` ties a product to the offer with that identifier. gold_1 has a normal
// product, a discount and an extra value variant; gold_2 has a sale variant alone; cash_off has a
// normal product although its offer is disabled below.
const std::string ShopProductsText = "version = 1\n" + ShopProductText("g1", "shop", "gold_value = 25", "game_product_name:gold_1") +
                             ShopProductText("g1d", "shopSale", "gold_value = 25",
                                     "game_product_name:gold_1,store_product_sale_type:Discount25") +
                             ShopProductText("g1x", "shopSale", "gold_value = 30",
                                     "game_product_name:gold_1,store_product_sale_type:ExtraValue20") +
                             ShopProductText("g2x", "shopSale", "gold_value = 90",
                                     "game_product_name:gold_2,store_product_sale_type:ExtraValue20") +
                             ShopProductText("c1", "shop", "cash_value = 2500", "game_product_name:cash_1") +
                             ShopProductText("c9", "shop", "cash_value = 900", "game_product_name:cash_off");

// `extra` is appended as it is, so it must hold complete lines with their full keys and line ends,
// as the bonus line of offer `a` does.
std::string ShopOfferText(const std::string& group, const std::string& key, const std::string& identifier, bool enabled,
                  const std::string& extra = "") {
  const std::string p = group + "." + key + ".";
  return p + "type = currencyIap\n" + p + "identifier = " + identifier + "\n" + p +
         "enabled = " + (enabled ? "true" : "false") + "\n" + p + "isDefaultOffer = true\n" + p +
         "iapVisualisationType = Purse\n" + extra;
}

// Each offer covers one path: gold_1 carries a bonus of 20 event points, gold_2 lacks a normal
// product, cash_1 is plain and cash_off is disabled.
const std::string ShopBalanceText = fernwake::testing::MinimalBalanceText() +
                            ShopOfferText("goldIaps", "a", "gold_1", true,
                                  "goldIaps.a.bonusEventCurrencies = [ZovUzidEventPoint,20]\n") +
                            ShopOfferText("goldIaps", "b", "gold_2", true) + ShopOfferText("cashIaps", "a", "cash_1", true) +
                            ShopOfferText("cashIaps", "b", "cash_off", false);

// Sales by currency type or offer name; the first match answers.
class ScriptedShopEvents final : public IShopEvents {
 public:
  // With `currency` set, the sale covers that whole currency and `offer` is not looked at. Without
  // it, the sale is for the single offer named. A null `process` means a sale with no end timer.
  struct Sale {
    std::optional<CurrencyType> currency;
    std::string offer;
    StoreProductSaleType type;
    foundation::IRoutineAction* process = nullptr;
  };
  // An empty `saleType` matches any type, and `withProcess` skips sales that have no timer. A
  // single-offer sale has no currency, so it cannot match here.
  std::optional<ShopSale> FindCurrencySale(CurrencyType currencyType, std::optional<StoreProductSaleType> saleType,
                                           bool withProcess) const override {
    for (const Sale& sale : sales) {
      if (sale.currency == currencyType && (!saleType || *saleType == sale.type) && (!withProcess || sale.process))
        return ShopSale{sale.type, sale.process};
    }
    return std::nullopt;
  }
  std::optional<ShopSale> FindSingleSale(std::string_view name, std::optional<StoreProductSaleType> saleType,
                                         bool withProcess) const override {
    for (const Sale& sale : sales) {
      // The check for an absent currency keeps currency-wide sales out, so a sale is found by one
      // of the two lookups and not by both.
      if (!sale.currency && sale.offer == name && (!saleType || *saleType == sale.type) &&
          (!withProcess || sale.process))
        return ShopSale{sale.type, sale.process};
    }
    return std::nullopt;
  }
  bool CanEarnEventCurrencyOfType(CurrencyType type) const override { return earning && type == earns; }
  // Checks the types in the caller's order, but there is just one event to give. The pointer is to
  // a member, so it is valid as long as this object is.
  const foundation::EventBase* FirstEventEarning(std::span<const CurrencyType> types) const override {
    for (CurrencyType type : types) {
      if (CanEarnEventCurrencyOfType(type)) return &event;
    }
    return nullptr;
  }
  // The event passed in is ignored: whichever event is asked about, the answer depends on
  // `earning` and `earns`.
  bool EventEarns(const foundation::EventBase&, CurrencyType type) const override {
    return CanEarnEventCurrencyOfType(type);
  }
  std::vector<Sale> sales;
  bool earning = false;
  CurrencyType earns = app::Currency("ZovUzidEventPoint", 1).ToCurrencyType();
  foundation::EventBase event;
};

class ShopManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The products are in the store before any test builds its ShopManager, so the first bundles
    // can be made in the constructor.
    ASSERT_TRUE(store.ApplyPricePoints(ShopProductsText, "test"));
    // Records each popup as it opens. The list shares ownership, so a test can still inspect a
    // request and call its callbacks after the popup has closed.
    popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { seen.push_back(r); });
  }
  // Picks the recorded requests of one type, in the order they were opened.
  template <class R>
  std::vector<std::shared_ptr<R>> Requested() {
    std::vector<std::shared_ptr<R>> found;
    for (const auto& request : seen) {
      if (auto r = std::dynamic_pointer_cast<R>(request)) found.push_back(r);
    }
    return found;
  }
  const app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(ShopBalanceText), "Resources"};
  IAPStore store{persistence::StorageDictionary(), nullptr};
  app::DialogIntermediary intermediary;
  // Built from `intermediary`, which must therefore stay declared above it.
  app::PopupManager popups{intermediary};
  ScriptedShopEvents events;
  std::vector<std::shared_ptr<app::PopupRequest>> seen;
};

TEST_F(ShopManagerTest, BundlesTakeEnabledOffersWithANormalProduct) {
  host::LogCapture log;
  ShopManager shop(store, popups, properties, events);
  // gold_2 has only a sale variant: no bundle, and the warning names the missing Shop product.
  ASSERT_EQ(shop.GoldBundles().size(), 1u);
  EXPECT_EQ(shop.GoldBundles()[0].NormalStoreProduct()->ProductId, "fw.g1");
  // Of gold_1's two sale variants, Discount25 lands among the discounts and ExtraValue20 among the
  // multiplied products.
  EXPECT_EQ(shop.GoldBundles()[0].DiscountStoreProducts().size(), 1u);
  EXPECT_EQ(shop.GoldBundles()[0].MultipliedStoreProducts().size(), 1u);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "There is no FERNStoreProduct in StoreProductCategory Shop with GameProductName 'gold_2'"));
  // The disabled cash offer vanishes silently.
  ASSERT_EQ(shop.CashBundles().size(), 1u);
  EXPECT_EQ(shop.GetCurrencyType("cash_1"), CurrencyType::Cash);
  EXPECT_EQ(shop.GetCurrencyType("gold_1"), CurrencyType::Gold);
  // The store does hold a product for cash_off, so the missing answer shows that a disabled offer
  // is not known to the shop.
  EXPECT_EQ(shop.GetCurrencyType("cash_off"), std::nullopt);
  EXPECT_TRUE(shop.GetShopBundles(CurrencyType::Crane).empty());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "Can't determine CurrencyShopProductBundle for currency Crane"));

  int rebuilt = 0;
  shop.ShopProductBundlesChangedEvent.Subscribe([&] { ++rebuilt; });
  // The same text applied again still announces a rebuild. The bundle count staying at one shows
  // that the list is replaced and not added to. The number of announcements is left open, so more
  // than one is accepted.
  ASSERT_TRUE(store.ApplyPricePoints(ShopProductsText, "again"));
  EXPECT_GE(rebuilt, 1);
  EXPECT_EQ(shop.GoldBundles().size(), 1u);
  shop.Release();
}

TEST_F(ShopManagerTest, TheActiveProductFollowsTheRunningSales) {
  using Sale = ScriptedShopEvents::Sale;
  struct Case {
    const char* name;
    std::vector<Sale> sales;
    const char* expected;
  };
  // The expected product names the variant: fw.g1d for Discount25, fw.g1x for ExtraValue20, fw.g1
  // when no sale applies. In the fourth case the single discount stands first in the list and
  // still loses, so the order of the sales is not what decides.
  const std::vector<Case> cases = {
      {"no sale", {}, "fw.g1"},
      {"gold discount", {{CurrencyType::Gold, "", StoreProductSaleType::Discount25}}, "fw.g1d"},
      {"a cash sale leaves gold alone", {{CurrencyType::Cash, "", StoreProductSaleType::Discount25}}, "fw.g1"},
      {"currency extra value beats a single discount",
       {{std::nullopt, "gold_1", StoreProductSaleType::Discount25},
        {CurrencyType::Gold, "", StoreProductSaleType::ExtraValue20}},
       "fw.g1x"},
      {"single extra value", {{std::nullopt, "gold_1", StoreProductSaleType::ExtraValue20}}, "fw.g1x"},
      {"a sale of another offer", {{std::nullopt, "gold_2", StoreProductSaleType::Discount25}}, "fw.g1"},
  };
  // One manager serves every case. ActiveProduct() asks the events on each call, so changing
  // `events.sales` takes effect without rebuilding the bundles.
  ShopManager shop(store, popups, properties, events);
  for (const Case& c : cases) {
    events.sales = c.sales;
    EXPECT_EQ(shop.GoldBundles()[0].ActiveProduct()->ProductId, c.expected) << c.name;
  }
  // The cash bundle has no variants: a discount sale falls through to its normal product.
  events.sales = {{CurrencyType::Cash, "", StoreProductSaleType::Discount25}};
  EXPECT_EQ(shop.CashBundles()[0].ActiveProduct()->ProductId, "fw.c1");
  EXPECT_TRUE(shop.HasAnyActiveSaleEvent(CurrencyType::Cash));
  EXPECT_FALSE(shop.HasAnyActiveSaleEvent(CurrencyType::Gold));
  // Without an end timer the sale has no process to show.
  foundation::IRoutineAction* process = nullptr;
  // The same cash sale was found just above, but this query wants one with a process. The scripted
  // sale has none, so it returns false and the pointer stays null.
  EXPECT_FALSE(shop.TryGetAnyActiveSaleEventProcess(CurrencyType::Cash, process));
  EXPECT_EQ(process, nullptr);
  shop.Release();
}

TEST_F(ShopManagerTest, ABoughtOfferGrantsItsBonusOnlyWhileAnEventEarnsIt) {
  ShopManager shop(store, popups, properties, events);
  const ProductConsumers consumers({&shop});
  // Plays one purchase through to its collection and returns the currencies in the reward. The
  // steps depend on each other: the gift box opens first, its continue callback leads to the
  // reward popup, and collecting there answers the consumer callback.
  auto bought = [&](bool earning) {
    events.earning = earning;
    // Forgets the popups of the previous purchase, so the counts of one below refer to this
    // purchase alone.
    seen.clear();
    std::vector<bool> consumed;
    EXPECT_TRUE(consumers.Consume(StoreConsumableProduct(store.FindProduct("fw.g1")),
                                  [&](bool ok) { consumed.push_back(ok); }));
    auto boxes = Requested<app::GiftBoxRewardPopupRequest>();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GiftBoxType, foundation::GiftBoxType::PurpleYellow);
    boxes[0]->OnContinueCallback();
    // Closes whatever lies on top until the reward popup is reached, and leaves that one open. It
    // also ends when no popup is left, in which case the size check below reports the failure.
    while (auto top = popups.TopPopupRequest()) {
      if (std::dynamic_pointer_cast<app::ReceiveRewardPopupRequest>(top)) break;
      popups.ClosePopup(top, true);
    }
    auto rewards = Requested<app::ReceiveRewardPopupRequest>();
    EXPECT_EQ(rewards.size(), 1u);
    // EXPECT does not stop the run, and an ASSERT cannot be used in a lambda that returns a value,
    // so this return guards the indexing that follows.
    if (rewards.empty()) return app::Currencies();
    EXPECT_EQ(rewards[0]->RewardHeaderTitleType, foundation::RewardHeaderTitleType::Congratulations);
    // Consume() has already returned true, yet the callback has not run: accepting a product and
    // reporting it as consumed are separate, and the report waits for OnCollect.
    EXPECT_TRUE(consumed.empty());
    rewards[0]->OnCollect(rewards[0]->Reward);
    EXPECT_EQ(consumed, (std::vector<bool>{true}));
    return rewards[0]->Reward.Currencies();
  };
  // The 20 points come from the bonus line of offer `a`. In the second purchase no event earns
  // them, so the bonus drops out and the 25 gold of product g1 remains.
  EXPECT_EQ(bought(true).GetValue("ZovUzidEventPoint"), 20);
  const app::Currencies plain = bought(false);
  EXPECT_EQ(plain.GetValue("ZovUzidEventPoint"), 0);
  EXPECT_EQ(plain.GetValue("Gold"), 25);
  // `events.earning` is still false from the second purchase, so no event is found: the result is
  // a null event with an invalid currency.
  auto [event, bonus] = shop.GetFirstBonusCurrency(std::vector<app::Currency>{app::Currency("ZovUzidEventPoint", 20)});
  EXPECT_EQ(event, nullptr);
  EXPECT_FALSE(bonus.IsValid());
  shop.Release();
}

TEST(VIPGameManagerTest, TheVIPClockRunsTwiceAsFastFromConstruction) {
  foundation::Timing timing(foundation::TimingRecord{}, nullptr);
  // Nothing is called between this construction and the checks, so the constructor alone must set
  // the scale. The ordinary game clock has to stay at 1.0.
  VIPGameManager vip(timing);
  EXPECT_TRUE(vip.IsVIP());
  EXPECT_TRUE(vip.VIPEnabled());
  EXPECT_DOUBLE_EQ(timing.GetTimeScale(foundation::DeltaTimeType::VIPGame), 2.0);
  EXPECT_DOUBLE_EQ(timing.GetTimeScale(foundation::DeltaTimeType::Game), 1.0);
}

// The shipped balance's offers and deals match the shipped price points.
TEST(ShippedShopTest, EveryOfferAndDealHasItsStoreProducts) {
  // The billing stand-in sells the shipped products.
  host::BillingService::ResetForTesting();
  // The default providers, and Initialize() on the store, replace the texts used by the other
  // tests, so changing the shipped data can make this test fail.
  const app::Properties properties{app::PropertiesFileParser::Providers{}};
  IAPStore store(persistence::StorageDictionary(), nullptr);
  store.Initialize();
  app::DialogIntermediary intermediary;
  app::PopupManager popups{intermediary};
  ScriptedShopEvents events;
  ShopManager shop(store, popups, properties, events);
  // An offer without a normal product is left out of the bundles with no more than a warning, as
  // gold_2 shows above. Equal counts mean that no shipped offer was dropped that way.
  EXPECT_EQ(shop.CashBundles().size(), properties.CashIapsProperties().IapProperties().size());
  EXPECT_EQ(shop.GoldBundles().size(), properties.GoldIapsProperties().IapProperties().size());
  // Without a lower limit, the equal counts above would also hold for two empty lists.
  EXPECT_GE(shop.CashBundles().size(), 4u);
  EXPECT_GE(shop.GoldBundles().size(), 4u);
  EXPECT_EQ(shop.CombiDealBundles().size(), 1u);
  const auto& deals = properties.SpecialDealsManagerProperties().SpecialDeals();
  ASSERT_EQ(deals.size(), 3u);
  int32_t lastLevel = 0;
  for (const app::SpecialDealProperties& deal : deals) {
    // Unlock levels must rise strictly from deal to deal: two deals at level 5 would fail.
    // Starting from 0 also requires the first deal to unlock at level 1 or later.
    EXPECT_GT(deal.UnlockLevels().front(), lastLevel) << deal.Identifier();
    lastLevel = deal.UnlockLevels().front();
    // A deal finds its product by category and by its price identifier matching the product's game
    // name. A misspelt name on either side gives null here.
    EXPECT_NE(store.FindProductPtr([&](const app::FERNStoreProduct& p) {
      return p.Category == app::StoreProductCategory::SpecialDeal && p.GameProductName == deal.PriceIdentifier();
    }, false), nullptr) << deal.Identifier();
    EXPECT_FALSE(deal.Reward().IsEmpty()) << deal.Identifier();
  }
  shop.Release();
  // The billing state is static, so it is cleared again for the tests that run after this one.
  host::BillingService::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::shop

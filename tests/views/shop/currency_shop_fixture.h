/*
 * Builds a working shop out of two generated texts, so a test needs no asset files or store
 * connection. One text lists products as price points, the other the offers of the balance; they
 * meet on the game product name, where the offer gold_100 finds fw.g100 and its two sale variants.
 * CurrencyShopParts parses the balance, loads the products into the store and then puts the shop
 * manager over both. Sales come from ScriptedShopEvents, whose list is searched by currency or by
 * offer name after a test has called Start.
 */
#pragma once
// A small currency shop for the currency shop and get-more popup tests: gold offers of 40, 100,
// 250 and 600 (the 100 one with a discounted and a multiplied variant), two cash offers and one
// combined deal, over sales the test switches on and off.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "shop/iap_store.h"
#include "shop/shop_manager.h"
#include "../../support/minimal_balance.h"

namespace fernwake::views::testing {

// Sales by currency type or offer name; the first match answers. Switching a sale raises the
// director's event added or removed, as a starting or ending sale event would.
class ScriptedShopEvents final : public shop::IShopEvents {
 public:
  // A sale has either a currency or, with that unset, the name of a single offer. The process is a
  // raw pointer that the sale does not own, so it must live until the sale is ended or the events
  // object is gone.
  struct Sale {
    std::optional<foundation::CurrencyType> currency;
    std::string offer;
    app::StoreProductSaleType type;
    foundation::IRoutineAction* process = nullptr;
  };
  std::optional<shop::ShopSale> FindCurrencySale(foundation::CurrencyType currencyType,
                                                 std::optional<app::StoreProductSaleType> saleType,
                                                 bool withProcess) const override {
    for (const Sale& sale : sales) {
      // An unset saleType accepts every type, and withProcess drops sales whose process is null.
      // With Discount25 started before ExtraValue20 on gold, a query without a type gets
      // Discount25.
      if (sale.currency == currencyType && (!saleType || *saleType == sale.type) && (!withProcess || sale.process))
        return shop::ShopSale{sale.type, sale.process};
    }
    return std::nullopt;
  }
  std::optional<shop::ShopSale> FindSingleSale(std::string_view name, std::optional<app::StoreProductSaleType> saleType,
                                               bool withProcess) const override {
    for (const Sale& sale : sales) {
      // A sale with a currency set is skipped even when its offer name matches, so a currency-wide
      // sale cannot answer as a single one.
      if (!sale.currency && sale.offer == name && (!saleType || *saleType == sale.type) &&
          (!withProcess || sale.process))
        return shop::ShopSale{sale.type, sale.process};
    }
    return std::nullopt;
  }
  bool CanEarnEventCurrencyOfType(foundation::CurrencyType) const override { return false; }
  const foundation::EventBase* FirstEventEarning(std::span<const foundation::CurrencyType>) const override {
    return nullptr;
  }
  bool EventEarns(const foundation::EventBase&, foundation::CurrencyType) const override { return false; }

  void Start(Sale sale) {
    // The list changes before the event is raised, so a listener that asks again at once sees the
    // new sale.
    sales.push_back(std::move(sale));
    EventAddedEvent.Raise();
  }
  void EndAll() {
    sales.clear();
    EventRemovedEvent.Raise();
  }

  std::vector<Sale> sales;
};

inline std::string CurrencyShopProductText(const std::string& token, const std::string& category,
                                           const std::string& price, const std::string& value,
                                           const std::string& properties) {
  // value brings its own key, so "gold_value = 40" for g40 becomes the line g40.gold_value = 40.
  // Just its first line gets the token, which is why the combined deal writes combi. in front of
  // its second value itself.
  return token + ".name = fw." + token + "\n" + token + ".dollar = " + price + "\n" + token +
         ".available = true\n" + token + ".game_category = " + category + "\n" + token + "." + value + "\n" + token +
         ".properties = " + properties + "\n";
}

inline std::string CurrencyShopProductsText() {
  // g100d keeps 100 gold and lowers 1.99 to 1.49; g100x keeps the price and raises the gold to
  // 120. Both are in the shopSale category and are told apart by store_product_sale_type.
  return "version = 1\n" +
         CurrencyShopProductText("g40", "shop", "0.99", "gold_value = 40", "game_product_name:gold_40") +
         CurrencyShopProductText("g100", "shop", "1.99", "gold_value = 100", "game_product_name:gold_100") +
         CurrencyShopProductText("g100d", "shopSale", "1.49", "gold_value = 100",
                                 "game_product_name:gold_100,store_product_sale_type:Discount25") +
         CurrencyShopProductText("g100x", "shopSale", "1.99", "gold_value = 120",
                                 "game_product_name:gold_100,store_product_sale_type:ExtraValue20") +
         CurrencyShopProductText("g250", "shop", "4.99", "gold_value = 250", "game_product_name:gold_250") +
         CurrencyShopProductText("g600", "shop", "9.99", "gold_value = 600", "game_product_name:gold_600") +
         CurrencyShopProductText("c1000", "shop", "0.99", "cash_value = 1000", "game_product_name:cash_1000") +
         CurrencyShopProductText("c5000", "shop", "3.99", "cash_value = 5000", "game_product_name:cash_5000") +
         CurrencyShopProductText("combi", "shop", "2.99", "gold_value = 100\ncombi.cash_value = 5000",
                                 "game_product_name:combi_1");
}

inline std::string CurrencyShopOfferText(const std::string& group, const std::string& key,
                                         const std::string& identifier, bool isDefault,
                                         const std::string& extra = "") {
  // extra is appended as it stands, without the prefix, so callers must write the full key and the
  // line end.
  const std::string p = group + "." + key + ".";
  return p + "type = currencyIap\n" + p + "identifier = " + identifier + "\n" + p + "enabled = true\n" + p +
         "isDefaultOffer = " + (isDefault ? "true" : "false") + "\n" + p + "iapVisualisationType = Purse\n" + extra;
}

inline std::string CurrencyShopBalanceText() {
  return fernwake::testing::MinimalBalanceText() + CurrencyShopOfferText("goldIaps", "a", "gold_40", true) +
         CurrencyShopOfferText("goldIaps", "b", "gold_100", true, "goldIaps.b.iapValueType = MostPopular\n") +
         CurrencyShopOfferText("goldIaps", "c", "gold_250", false) +
         CurrencyShopOfferText("goldIaps", "d", "gold_600", false, "goldIaps.d.iapValueType = BestValue\n") +
         CurrencyShopOfferText("cashIaps", "a", "cash_1000", true) +
         CurrencyShopOfferText("cashIaps", "b", "cash_5000", true) +
         "combiDealIaps.k.type = combiDealIap\ncombiDealIaps.k.identifier = combi_1\ncombiDealIaps.k.enabled = true\n"
         "combiDealIaps.k.stringReference = keepers_bundle\ncombiDealIaps.k.combiDealVisualisationType = Chest\n";
}

// The shop over that balance and those products (or others).
class CurrencyShopParts {
 public:
  explicit CurrencyShopParts(app::PopupManager& popups, const std::string& balance = CurrencyShopBalanceText(),
                             const std::string& products = CurrencyShopProductsText())
      : properties(app::PropertiesFileParser::ParsePropertyFileFormat(balance), "Resources"),
        shop(LoadedStore(store, products), popups, properties, events) {}
  // Runs while the store, events and properties still exist; the members are destroyed after this
  // body.
  ~CurrencyShopParts() { shop.Release(); }

  const shop::CurrencyShopProductBundle& Gold(std::size_t i) const { return shop.GoldBundles().at(i); }

  // Declaration order is construction order, so shop has to stay last: it is built from the other
  // three.
  const app::Properties properties;
  shop::IAPStore store{persistence::StorageDictionary(), nullptr};
  ScriptedShopEvents events;
  shop::ShopManager shop;

 private:
  static shop::IAPStore& LoadedStore(shop::IAPStore& store, const std::string& products) {
    // Loading inside the shop's initializer puts the products in the store before the shop
    // manager's constructor runs.
    store.ApplyPricePoints(products, "test");
    return store;
  }
};

}  // namespace fernwake::views::testing

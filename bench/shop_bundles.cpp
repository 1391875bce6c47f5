// The currency shop's bundles: CreateProductBundles over 300 store products and 30 offers, and a
// read of a gold bundle's ActiveProduct while four sales run (each of its four steps asks). Targets:
// under 200 µs a rebuild and under 1 µs a read in Release.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/log.h"
#include "shop/iap_store.h"
#include "shop/shop_manager.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"

namespace {

namespace app = fernwake::app;
namespace shop = fernwake::shop;
using fernwake::foundation::CurrencyType;
using app::StoreProductSaleType;

// 300 products: per offer its normal product and two sale variants, then other products.
std::string PricePoints() {
  std::string text = "version = 1\n";
  // The value argument is a whole "key = number" pair, such as "gold_value = 10", because the key
  // differs between gold and cash. For the token gold_0 the first line written is "gold_0.name =
  // fw.gold_0", and that name is the product id the read benchmark checks for.
  auto product = [&text](const std::string& token, const char* category, const std::string& value,
                         const std::string& properties) {
    text += token + ".name = fw." + token + "\n" + token + ".dollar = 1.99\n" + token + ".available = true\n" + token +
            ".game_category = " + category + "\n" + token + "." + value + "\n" + token + ".properties = " +
            properties + "\n";
  };
  // Even numbers are gold and odd ones cash, 15 of each. Offers repeats this rule and the names,
  // so change both together or the offers no longer find their products.
  for (int i = 0; i < 30; ++i) {
    const bool gold = i % 2 == 0;
    const std::string name = std::string(gold ? "gold_" : "cash_") + std::to_string(i);
    const std::string value = std::string(gold ? "gold_value = " : "cash_value = ") + std::to_string(10 + i);
    product(name, "shop", value, "game_product_name:" + name);
    // The sale variants have tokens of their own but carry the normal product's name in
    // game_product_name, which ties all three to one offer.
    product(name + "_d", "shopSale", value, "game_product_name:" + name + ",store_product_sale_type:Discount25");
    product(name + "_x", "shopSale", value, "game_product_name:" + name + ",store_product_sale_type:ExtraValue20");
  }
  // Starts at 90 because the 30 offers above used 3 products each; the 210 added here bring the
  // total to 300. Their shared name, "other", matches no offer's identifier.
  for (int i = 90; i < 300; ++i) product("other_" + std::to_string(i), "cardPack", "gold_value = 1", "game_product_name:other");
  return text;
}

std::string Offers() {
  // The offers are appended directly to this text, so it has to end with a line break for the
  // first offer's key to start a line of its own.
  std::string text = fernwake::testing::MinimalBalanceText();
  for (int i = 0; i < 30; ++i) {
    const bool gold = i % 2 == 0;
    const std::string name = std::string(gold ? "gold_" : "cash_") + std::to_string(i);
    // Gives the key prefix, for example "goldIaps.o0." for the first offer and "cashIaps.o1." for
    // the second.
    const std::string p = std::string(gold ? "goldIaps." : "cashIaps.") + "o" + std::to_string(i) + ".";
    text += p + "type = currencyIap\n" + p + "identifier = " + name + "\n" + p + "enabled = true\n" + p +
            "isDefaultOffer = true\n" + p + "iapVisualisationType = Purse\n";
  }
  return text;
}

// Four running sales, none of which the bench's bundle sells until the last step.
class FourSales final : public shop::IShopEvents {
 public:
  // Returns the first entry that matches; an empty saleType accepts either kind of sale. Cash with
  // ExtraValue20 passes over the first entry and returns the second, while gold finds nothing, as
  // both entries are for cash.
  std::optional<shop::ShopSale> FindCurrencySale(CurrencyType type, std::optional<StoreProductSaleType> saleType,
                                                 bool) const override {
    for (const Sale& sale : currency) {
      if (sale.type == type && (!saleType || *saleType == sale.saleType)) return shop::ShopSale{sale.saleType, nullptr};
    }
    return std::nullopt;
  }
  // Matches by product name instead of currency, with the same rule for an empty saleType.
  std::optional<shop::ShopSale> FindSingleSale(std::string_view name, std::optional<StoreProductSaleType> saleType,
                                               bool) const override {
    for (const Single& sale : single) {
      if (sale.name == name && (!saleType || *saleType == sale.saleType)) return shop::ShopSale{sale.saleType, nullptr};
    }
    return std::nullopt;
  }
  bool CanEarnEventCurrencyOfType(CurrencyType) const override { return false; }
  const fernwake::foundation::EventBase* FirstEventEarning(std::span<const CurrencyType>) const override {
    return nullptr;
  }
  bool EventEarns(const fernwake::foundation::EventBase&, CurrencyType) const override { return false; }

  struct Sale {
    CurrencyType type;
    StoreProductSaleType saleType;
  };
  struct Single {
    std::string name;
    StoreProductSaleType saleType;
  };
  std::vector<Sale> currency = {{CurrencyType::Cash, StoreProductSaleType::Discount25},
                                {CurrencyType::Cash, StoreProductSaleType::ExtraValue20}};
  // The gold_0 entry stands second, so a lookup for it compares gold_2 first. Its ExtraValue20
  // sale is what makes fw.gold_0_x the active product.
  std::vector<Single> single = {{"gold_2", StoreProductSaleType::Discount25},
                                {"gold_0", StoreProductSaleType::ExtraValue20}};
};

// The store gets its products in the constructor body, so it is full before a shop manager can be
// made on this world. Declare the world before the manager, which is given references to its
// members and so must be destroyed first.
struct World {
  World() {
    host::EngineLog::SetEcho(false);
    store.ApplyPricePoints(PricePoints(), "bench");
  }
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(Offers()), "bench"};
  shop::IAPStore store{fernwake::persistence::StorageDictionary(), nullptr};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  FourSales sales;
};

void BM_CreateProductBundles(benchmark::State& state) {
  World w;
  shop::ShopManager manager(w.store, w.popups, w.properties, w.sales);
  // The bundles already exist here, before the first explicit rebuild, so the manager's
  // constructor makes them. After an error the library skips the loop, but Release below still
  // runs.
  if (manager.GoldBundles().size() != 15 || manager.CashBundles().size() != 15) state.SkipWithError("bundles missing");
  for (auto _ : state) {
    manager.CreateProductBundles();
    benchmark::DoNotOptimize(manager.GoldBundles().data());
  }
  manager.Release();
}
BENCHMARK(BM_CreateProductBundles)->Unit(benchmark::kMicrosecond);

void BM_ActiveProductWithFourSales(benchmark::State& state) {
  World w;
  shop::ShopManager manager(w.store, w.popups, w.properties, w.sales);
  // A reference into the manager's list, so the bundles must not be rebuilt while it is in use;
  // this benchmark never calls CreateProductBundles.
  const shop::CurrencyShopProductBundle& bundle = manager.GoldBundles().front();
  // Proves that the lookup goes all the way to the sale on gold_0. If it stopped at the normal
  // product, fw.gold_0, the loop would time a different path.
  if (bundle.ActiveProduct()->ProductId != "fw.gold_0_x") state.SkipWithError("the sale did not apply");
  for (auto _ : state) benchmark::DoNotOptimize(bundle.ActiveProduct());
  manager.Release();
}
BENCHMARK(BM_ActiveProductWithFourSales)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

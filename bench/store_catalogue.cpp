// The store's catalogue over 300 products: the price-point text parsed and applied to a catalogue
// that already holds them (an update in place, as every later source is), and a predicate query
// over them, sorted by the product order. Targets: parse and apply under 2 ms; the query under
// 50 µs.

#include <benchmark/benchmark.h>

#include <string>

#include "host/core/log.h"
#include "shop/iap_store.h"

namespace {

namespace shop = fernwake::shop;
namespace app = fernwake::app;

std::string Text(int products) {
  std::string text = "version = 1\n";
  const char* categories[] = {"shop", "shopSale", "cranes", "cardPack", "specialDeal", "contentPack"};
  for (int i = 0; i < products; ++i) {
    const std::string t = "p" + std::to_string(i);
    text += t + ".name = fernwake.product." + std::to_string(i) + "\n";
    text += t + ".description = Product " + std::to_string(i) + "\n";
    text += t + ".euro = " + std::to_string(1 + i % 20) + ".99\n";
    text += t + ".dollar = " + std::to_string(1 + i % 20) + ".99\n";
    text += t + ".available = true\n" + t + ".type = consumable\n";
    text += t + ".game_category = " + categories[i % 6] + "\n";
    text += t + (i % 2 ? ".gold_value = " : ".cash_value = ") + std::to_string(10 * (i + 1)) + "\n";
    text += t + ".properties = game_product_name:offer_" + std::to_string(i % 40) + ",crane_count:1\n";
  }
  return text;
}

void BM_ParseAndApply300(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  const std::string text = Text(300);
  shop::IAPStore store(fernwake::persistence::StorageDictionary(), nullptr);
  store.ApplyPricePoints(text, "the benchmark");
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ApplyPricePoints(text, "the benchmark"));
  }
  state.counters["products"] = static_cast<double>(store.ProductCount());
}
BENCHMARK(BM_ParseAndApply300)->Unit(benchmark::kMicrosecond);

void BM_GetProductsWithPredicate300(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  shop::IAPStore store(fernwake::persistence::StorageDictionary(), nullptr);
  store.ApplyPricePoints(Text(300), "the benchmark");
  const auto shop = [](const app::FERNStoreProduct& product) {
    return product.Category == app::StoreProductCategory::Shop || product.Category == app::StoreProductCategory::ShopSale;
  };
  size_t found = 0;
  for (auto _ : state) {
    auto products = store.GetProducts(shop, false);
    found = products.size();
    benchmark::DoNotOptimize(products);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_GetProductsWithPredicate300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

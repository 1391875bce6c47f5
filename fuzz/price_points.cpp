// Any text into the store's catalogue as a price-point text, each applied twice (a second copy of
// a text must update the products it made, not add others). Loading may reject the text; after
// every step each product has an identifier and a non-negative price, the catalogue holds one
// object per identifier, a product found by identifier is that object, and the sorted list holds
// every product once. Seeded with the shipped price points among others.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_text.h"
#include "shop/iap_store.h"

using namespace fernwake;

namespace {

void Check(const shop::IAPStore& store) {
  std::set<const app::FERNStoreProduct*> seen;
  std::set<std::string> identifiers;
  const auto all = store.GetProducts(nullptr, true);
  if (all.size() != store.ProductCount()) std::abort();
  for (const auto& product : all) {
    if (!product || product->ProductId.empty()) std::abort();
    if (product->Price < foundation::decimal(0) || product->DollarPrice < foundation::decimal(0) ||
        product->EuroPrice < foundation::decimal(0)) {
      std::abort();
    }
    if (!seen.insert(product.get()).second || !identifiers.insert(product->ProductId).second) std::abort();
    if (store.FindProduct(product->ProductId) != product) std::abort();
    if (product->Currencies.ContainsNegative()) std::abort();
    (void)product->ToString();
    (void)product->Serialize();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = FuzzInputText(data, size);
  shop::IAPStore store(persistence::StorageDictionary(), nullptr);
  for (int i = 0; i < 2; ++i) {
    (void)store.ApplyPricePoints(text, "the fuzzer");
    Check(store);
  }
  // A product record read back from its stored form is the same product.
  for (const auto& product : store.GetProducts(nullptr, true)) {
    app::FERNStoreProduct copy(product->Serialize());
    if (copy.ProductId != product->ProductId || copy.Price != product->Price ||
        copy.Category != product->Category || copy.CompareTo(*product) != 0) {
      std::abort();
    }
  }
  return 0;
}

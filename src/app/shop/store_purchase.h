#pragma once
// A completed store purchase as the popups and the economy pass it on: what was bought, its price in
// US dollars and what it grants, with the store's transaction id. The shop subsystem fills it; the
// economy hands it through unchanged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "foundation/values/decimal.h"

namespace fernwake::app {

// What kind of product the store sells; consumers pick their products by it.
enum class StoreProductCategory : int32_t {
  Unknown = 0, Shop = 1, ShopSale = 2, OriginalPrice = 3, Cranes = 4, SpecialDeal = 5, CardPack = 6, VIP = 7,
  ZooEntranceStyle = 8, ContentPack = 9, PreRegistrationReward = 10, GoldPass = 11,
};

struct FERNStoreProduct {
  std::string ProductId;
  // Zero when the store does not know it.
  foundation::decimal DollarPrice;
  // What the product grants.
  app::Currencies Currencies;
  // The store's localized price text.
  std::string FormattedPrice{};
  // In the store's local currency and in euros; zero when the store does not know them.
  foundation::decimal Price{};
  foundation::decimal EuroPrice{};
  StoreProductCategory Category = StoreProductCategory::Unknown;
  // The game's own name of the product, which the balance data refers to.
  std::string GameProductName{};
  std::string Title{};
  // The cranes a crane product grants; 0 for every other product.
  int32_t CraneCount = 0;
};

template <class P>
struct Purchase {
  P Product;
  std::string TransactionId;
};

using StorePurchase = Purchase<FERNStoreProduct>;

// Told whether the purchase succeeded, with the price paid and the purchase (both none on failure).
using PurchaseCallback =
    std::function<void(bool success, const std::optional<Currencies>& currencies, const std::optional<StorePurchase>& purchase)>;

}  // namespace fernwake::app

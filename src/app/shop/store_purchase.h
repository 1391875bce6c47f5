#pragma once
// A completed store purchase as the popups and the economy pass it on: what was bought, its price in
// US dollars and what it grants, with the store's transaction id. The shop subsystem fills it; the
// economy hands it through unchanged.

#include <functional>
#include <optional>
#include <string>

#include "app/currency/currency.h"
#include "foundation/values/decimal.h"

namespace fernwake::app {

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

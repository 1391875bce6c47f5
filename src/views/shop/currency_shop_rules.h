#pragma once
// The rules of the currency shop and of the get-more-currency popup that need no UI tree: the tab a
// request opens, which offers cover a missing amount (and which of them the others compare with),
// how much more a combined deal gives than the single offers would for its price, and the value
// badge of an offer against the comparison offer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/shop/store_purchase.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "shop/shop_manager.h"

namespace fernwake::views {

// The currency of the request's product when the shop knows it, else the request's tab, else Gold.
foundation::CurrencyType ChooseCurrencyShopTab(std::optional<foundation::CurrencyType> productCurrency,
                                               std::optional<foundation::CurrencyType> requestedTab);

// The offers the get-more popup shows, as indices into the currency's list in list order, and the
// offer the others compare with (the first shown). With no offer covering the missing amount the
// last offer alone is shown, even though it does not cover it; an empty list shows nothing.
struct GetMoreOfferChoice {
  std::vector<std::size_t> shown;
  std::optional<std::size_t> comparison;
};
GetMoreOfferChoice ChooseGetMoreOffers(std::span<const int64_t> normalAmounts, int64_t missingAmount,
                                       std::size_t maxShown);

// The price ratio of two products (the first's first positive price over the second's); 0 when
// either is missing or no source has both prices positive.
foundation::decimal ProductPriceRatio(const app::FERNStoreProduct* product, const app::FERNStoreProduct* other);

// The money worth of an amount at a bundle's own rate: amount / the bundle's normal amount × its
// normal product's first positive price. 0 for a missing bundle, another currency, no price, or a
// normal amount of 0 (which is never divided by).
foundation::decimal CurrencyValueAtBundleRate(const shop::CurrencyShopProductBundle* bundle,
                                              const app::Currency& currency);

// How much more a combined deal gives than its cash and gold would cost from the first cash and
// the first gold offer: value / (the deal product's first positive price) - 1, where value is the
// worth of its cash and gold at those offers' rates; 0 when the value is not above 0 or the deal
// product has no positive price.
foundation::decimal FindDealAmount(const shop::CurrencyShopProductBundle* firstCashBundle,
                                   const shop::CurrencyShopProductBundle* firstGoldBundle,
                                   const app::FERNStoreProduct* dealProduct);

// The value badge of one get-more offer.
struct FrameBadgeInput {
  int64_t normalAmount = 0;
  int64_t activeAmount = 0;
  // The comparison offer is another offer (none, or this offer itself, compares with nothing).
  bool comparesWithOther = false;
  int64_t comparisonActiveAmount = 0;
  // This offer's active product's price over the comparison's active product's.
  foundation::decimal priceRatio{};
};
struct FrameBadge {
  // A sale grants more than the normal product: the old amount shows above the new one.
  bool multiplied = false;
  float percentage = 0;
  // Never a non-finite percentage: a divisor of 0 hides the badge.
  bool shown = false;
};
FrameBadge ComputeFrameBadge(const FrameBadgeInput& input);

}  // namespace fernwake::views

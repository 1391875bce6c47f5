/*
 * Works out the numbers and choices behind currency offers without touching any UI: the opening
 * tab, the offers for a missing amount, an amount's money worth and the percentage on a badge.
 * Prices are handled as decimals, and just the badge's last division is done in floats. Input
 * without a usable price or amount gives 0 or a hidden badge rather than an error. FindDealAmount
 * rests on CurrencyValueAtBundleRate, while ComputeFrameBadge expects a ratio computed beforehand,
 * as ProductPriceRatio does.
 */
#include "views/shop/currency_shop_rules.h"

#include <cmath>
#include <exception>

#include "foundation/general/extensions.h"
#include "host/core/log.h"

namespace fernwake::views {

using foundation::decimal;

namespace {

// A product's price sources as the price ratio reads them.
struct Prices {
  const app::FERNStoreProduct& product;
  decimal Price() const { return product.Price; }
  decimal EuroPrice() const { return product.EuroPrice; }
  decimal DollarPrice() const { return product.DollarPrice; }
};

// The order of the sources decides: Price 0, EuroPrice 4.99 and DollarPrice 5.49 give 4.99. The
// result does not tell which source it came from.
std::optional<decimal> FirstPositivePrice(const app::FERNStoreProduct& product) {
  for (const decimal& price : {product.Price, product.EuroPrice, product.DollarPrice}) {
    if (price > decimal(0)) return price;
  }
  return std::nullopt;
}

}  // namespace

foundation::CurrencyType ChooseCurrencyShopTab(std::optional<foundation::CurrencyType> productCurrency,
                                               std::optional<foundation::CurrencyType> requestedTab) {
  if (productCurrency) return *productCurrency;
  if (requestedTab) return *requestedTab;
  return foundation::CurrencyType::Gold;
}

GetMoreOfferChoice ChooseGetMoreOffers(std::span<const int64_t> normalAmounts, int64_t missingAmount,
                                       std::size_t maxShown) {
  GetMoreOfferChoice choice;
  // Amounts 100, 500, 1200 and 3000 with 400 missing and room for two give the indices 1 and 2,
  // and index 1 becomes the comparison.
  for (std::size_t i = 0; i < normalAmounts.size() && choice.shown.size() < maxShown; ++i) {
    if (normalAmounts[i] >= missingAmount) choice.shown.push_back(i);
  }
  // The emptiness check also keeps size() - 1 from wrapping around.
  if (choice.shown.empty() && !normalAmounts.empty() && maxShown > 0) choice.shown.push_back(normalAmounts.size() - 1);
  if (!choice.shown.empty()) choice.comparison = choice.shown.front();
  return choice;
}

decimal ProductPriceRatio(const app::FERNStoreProduct* product, const app::FERNStoreProduct* other) {
  if (product == nullptr || other == nullptr) return decimal(0);
  const Prices a{*product};
  const Prices b{*other};
  return foundation::Extensions::GetPriceRatio(&a, &b);
}

decimal CurrencyValueAtBundleRate(const shop::CurrencyShopProductBundle* bundle, const app::Currency& currency) {
  if (bundle == nullptr || !currency.IsValid() || !bundle->NormalStoreProduct()) return decimal(0);
  const app::Currency normal = bundle->NormalCurrency();
  // A bundle that grants nothing has no rate.
  if (normal.Value() <= 0 || !normal.IsMatchingName(currency.Name())) return decimal(0);
  const std::optional<decimal> price = FirstPositivePrice(*bundle->NormalStoreProduct());
  if (!price) return decimal(0);
  try {
    // 250 of a currency whose bundle grants 1000 for 4.00 is worth 0.25 * 4.00 = 1.00.
    return decimal(static_cast<long long>(currency.Value())) / decimal(static_cast<long long>(normal.Value())) * *price;
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[CurrencyIAPShopPopup] The worth of ") + currency.ToString() +
                           " does not fit: " + e.what());
    return decimal(0);
  }
}

decimal FindDealAmount(const shop::CurrencyShopProductBundle* firstCashBundle,
                       const shop::CurrencyShopProductBundle* firstGoldBundle,
                       const app::FERNStoreProduct* dealProduct) {
  if (dealProduct == nullptr) return decimal(0);
  const app::Currencies& deal = dealProduct->Currencies;
  // A side without a usable bundle adds 0, so the deal is then judged by the other currency alone.
  const decimal cash = CurrencyValueAtBundleRate(firstCashBundle, app::Currency("Cash", deal.GetValue("Cash")));
  const decimal gold = CurrencyValueAtBundleRate(firstGoldBundle, app::Currency("Gold", deal.GetValue("Gold")));
  try {
    const decimal value = cash + gold;
    if (value <= decimal(0)) return decimal(0);
    const std::optional<decimal> price = FirstPositivePrice(*dealProduct);
    if (!price) return decimal(0);
    // Cash worth 3 and gold worth 5 in a deal priced 4 give 8 / 4 - 1 = 1, which is 100% more.
    return value / *price - decimal(1);
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string("[CurrencyIAPShopPopup] The deal percentage of '") + dealProduct->ProductId +
                           "' does not fit: " + e.what());
    return decimal(0);
  }
}

FrameBadge ComputeFrameBadge(const FrameBadgeInput& input) {
  FrameBadge badge;
  if (input.activeAmount > input.normalAmount) {
    badge.multiplied = true;
    // Leaves multiplied set, so the amounts still show as a sale while the percentage, which would
    // divide by 0, stays hidden.
    if (input.normalAmount <= 0) return badge;
    badge.percentage = static_cast<float>(input.activeAmount) / static_cast<float>(input.normalAmount) - 1.0f;
    badge.shown = std::isfinite(badge.percentage);
    if (!badge.shown) badge.percentage = 0;
    return badge;
  }
  if (!input.comparesWithOther) return badge;
  int64_t e = 0;
  try {
    // With a comparison of 1000 and a price ratio of 2.5, e is 2500; an active amount of 3000 then
    // gives d = 0.2. A product too large for the types ends in the catch and hides the badge.
    e = decimal::Truncate(decimal(static_cast<long long>(input.comparisonActiveAmount)) * input.priceRatio).ToInt64();
  } catch (const std::exception&) {
    return badge;
  }
  // What the comparison's rate gives for this price: nothing to compare with when it is 0.
  if (e <= 0) return badge;
  const float d = (static_cast<float>(input.activeAmount) - static_cast<float>(e)) / static_cast<float>(e);
  if (!std::isfinite(d)) return badge;
  badge.percentage = d;
  // Visibility follows the whole percent: 0.004 rounds to 0 and stays hidden, as does a negative
  // value, though percentage keeps the raw number.
  const float rounded = std::nearbyint(d * 100.0f);
  badge.shown = std::isfinite(rounded) && rounded > 0;
  return badge;
}

}  // namespace fernwake::views

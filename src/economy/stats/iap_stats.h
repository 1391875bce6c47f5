#pragma once
// Store purchases: tabs and products viewed, products consumed, the money spent (US dollars).

#include <memory>

#include "app/shop/store_purchase.h"
#include "economy/stats/base_stats.h"

namespace fernwake::economy {

class IAPStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "IAPstats";

  explicit IAPStats(persistence::StorageDictionary storage);

  // A bought product was granted: counts it, adds its dollar price, counts a gold package when it
  // grants Gold, and reports the purchase to attribution.
  void IAPConsumed(const app::StorePurchase& purchase);
  void IAPTabOpened(bool isCurrencyMenu);
  void IAPViewed(const std::string& storeProductId);

  TrackedPropertyReadOnly<int32_t>& NumberOfIapTabsOpened() { return *_iapTabsOpened; }
  TrackedPropertyReadOnly<int32_t>& NumberOfCurrencyMenuWatched() { return *_currencyMenuWatched; }
  TrackedPropertyReadOnly<int32_t>& NumberOfGoldPackagesBought() { return *_goldPackagesBought; }
  TrackedPropertyReadOnly<int32_t>& NumberOfIAPsPurchased() { return *_iapsPurchased; }
  TrackedPropertyReadOnly<int32_t>& NumberOfIAPsConsumed() { return *_iapsConsumed; }
  TrackedPropertyReadOnly<foundation::decimal>& AmountOfMoneySpent() { return *_amountOfMoneySpent; }
  TrackedPropertyReadOnly<int32_t>& IAPsViewed() { return *_iapsViewed; }

  persistence::StorageDictionary Serialize() const override;

 private:
  std::unique_ptr<TrackedIntProperty> _iapTabsOpened, _currencyMenuWatched, _goldPackagesBought, _iapsPurchased,
      _iapsConsumed;
  std::unique_ptr<TrackedDecimalProperty> _amountOfMoneySpent;
  std::unique_ptr<TrackedIntProperty> _iapsViewed;
};

}  // namespace fernwake::economy

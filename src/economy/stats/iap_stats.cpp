/*
 * Keeps the player's store counters, from the saved node through to the next save. The constructor
 * loads them, the event methods raise them, and Serialize writes them back under the same keys.
 * The counters are tracked properties, so an increment runs its watchers before the next statement
 * executes.
 */
#include "economy/stats/iap_stats.h"

#include "app/telemetry/telemetry.h"

namespace fernwake::economy {

namespace {
// Save keys shared by the constructor and Serialize. Keep the spelling, odd capitals included: a
// renamed key no longer finds the value stored under the old one.
constexpr const char* kIapTabsOpened = "NumberOfIapTabsopened";
constexpr const char* kCurrencyMenuWatched = "NumberOfCurrencyMenuWatched";
constexpr const char* kGoldPackagesBought = "NumberOfGoldPackagesBought";
constexpr const char* kIapsPurchased = "NumberOfIAPsPurchased";
constexpr const char* kIapsConsumed = "NumberOfIAPsConsumed";
constexpr const char* kAmountOfMoneySpent = "AmountOfMoneySpent";
constexpr const char* kIapsViewed = "IAPsViewed";
}  // namespace

IAPStats::IAPStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _iapTabsOpened(ReadTrackedInt(kIapTabsOpened)),
      _currencyMenuWatched(ReadTrackedInt(kCurrencyMenuWatched)),
      _goldPackagesBought(ReadTrackedInt(kGoldPackagesBought)),
      _iapsPurchased(ReadTrackedInt(kIapsPurchased)),
      _iapsConsumed(ReadTrackedInt(kIapsConsumed)),
      _amountOfMoneySpent(
          std::make_unique<TrackedDecimalProperty>(stored::ReadDecimal(Storage(), kAmountOfMoneySpent, StorageKey))),
      _iapsViewed(ReadTrackedInt(kIapsViewed)) {}

void IAPStats::IAPConsumed(const app::StorePurchase& purchase) {
  // Watchers of this counter run before the rest is updated. On a first purchase at 4.99 that
  // grants Gold they see 1 consumed, but still 0 spent, 0 gold packages and 0 purchased.
  _iapsConsumed->Increment(1);
  _amountOfMoneySpent->Increment(purchase.Product.DollarPrice);
  if (purchase.Product.Currencies.Contains("Gold")) _goldPackagesBought->Increment(1);
  _iapsPurchased->Increment(1);
  app::AdjustManager::IAPValidated(purchase.Product, purchase.TransactionId);
  app::Analytics::IAPPaymentConfirmed(purchase);
}

void IAPStats::IAPTabOpened(bool isCurrencyMenu) {
  _iapTabsOpened->Increment(1);
  if (isCurrencyMenu) _currencyMenuWatched->Increment(1);
}

void IAPStats::IAPViewed(const std::string& /*storeProductId*/) { _iapsViewed->Increment(1); }

persistence::StorageDictionary IAPStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kIapTabsOpened, _iapTabsOpened->Value());
  storage.Set(kCurrencyMenuWatched, _currencyMenuWatched->Value());
  storage.Set(kGoldPackagesBought, _goldPackagesBought->Value());
  storage.Set(kIapsPurchased, _iapsPurchased->Value());
  storage.Set(kIapsConsumed, _iapsConsumed->Value());
  storage.Set(kAmountOfMoneySpent, _amountOfMoneySpent->Value());
  storage.Set(kIapsViewed, _iapsViewed->Value());
  return storage;
}

}  // namespace fernwake::economy

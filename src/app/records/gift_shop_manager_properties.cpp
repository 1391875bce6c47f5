/*
 * Builds the gift shop settings either from a balance node or from ready values. Both constructors
 * pass each currency item's amount and diversity ranges through Ordered, so every stored range has
 * its minimum at or below its maximum. Currency items are kept whole, while the building and card
 * items leave only a count behind, which RewardItemCount adds to the number of currency items.
 */
#include "app/records/gift_shop_manager_properties.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::app {
namespace {

// Works in place on the caller's two fields: min 5 and max 2 become 2 and 5, while equal values
// stay as they are without a warning.
void Ordered(int32_t& min, int32_t& max, const std::string& item, std::string_view what) {
  if (max >= min) return;
  host::EngineLog::Warning("[GiftShopManagerProperties] " + item + ": max" + std::string(what) + " " +
                           std::to_string(max) + " is below min" + std::string(what) + " " + std::to_string(min) +
                           "; the two are swapped");
  // The swap follows the warning so that the message shows the values as they were given.
  std::swap(min, max);
}

template <class T>
size_t EnabledCount(const std::vector<T>& items) {
  size_t count = 0;
  for (const T& item : items) count += item.IsEnabled() ? 1 : 0;
  return count;
}

}  // namespace

GiftShopManagerProperties::GiftShopManagerProperties(const IPropertyDictionary& node)
    : _unlockLevel(node.GetProperty<int32_t>(UnlockLevelKey)),
      _giftCost(node.GetProperty<Currency>(GiftCostKey)),
      _adWatchCooldownSecondsTime(node.GetProperty<int32_t>(AdWatchCooldownTimeSecondsKey)),
      _isAdButtonEnabled(node.GetProperty<bool>(IsAdButtonEnabledKey)) {
  // Both kinds are read in full just to be counted; the lists are temporaries that end with this
  // statement.
  _otherItems = EnabledCount(RewardBuildingItemProperties::CreateAllNested(node)) +
                EnabledCount(RewardCardItemProperties::CreateAllNested(node));
  for (const RewardCurrencyItemProperties& item : RewardCurrencyItemProperties::CreateAllNested(node)) {
    if (!item.IsEnabled()) continue;
    // The values are matched by position, so their order must follow the fields of
    // GiftShopCurrencyItem.
    GiftShopCurrencyItem drawn{item.Key(),       item.Chance(), item.MinAmount(), item.MaxAmount(),
                               item.MinDiversityAmount(), item.MaxDiversityAmount()};
    const std::string name = node.FullBaseKey() + "." + item.Key();
    // Both ranges are put in order before the item is moved into the list. The name built above
    // serves only the warnings.
    Ordered(drawn.MinAmount, drawn.MaxAmount, name, "Amount");
    Ordered(drawn.MinDiversityAmount, drawn.MaxDiversityAmount, name, "DiversityAmount");
    _currencyItems.push_back(std::move(drawn));
  }
}

GiftShopManagerProperties::GiftShopManagerProperties(int32_t unlockLevel, Currency giftCost,
                                                     int32_t adWatchCooldownSecondsTime, bool isAdButtonEnabled,
                                                     std::vector<GiftShopCurrencyItem> currencyItems,
                                                     size_t otherItems)
    : _unlockLevel(unlockLevel),
      _giftCost(std::move(giftCost)),
      _adWatchCooldownSecondsTime(adWatchCooldownSecondsTime),
      _isAdButtonEnabled(isAdButtonEnabled),
      _currencyItems(std::move(currencyItems)),
      _otherItems(otherItems) {
  // There is no node key here, so the currency name identifies the item in a warning. The items
  // are taken as given, with no test for being enabled.
  for (GiftShopCurrencyItem& item : _currencyItems) {
    Ordered(item.MinAmount, item.MaxAmount, item.Currency, "Amount");
    Ordered(item.MinDiversityAmount, item.MaxDiversityAmount, item.Currency, "DiversityAmount");
  }
}

}  // namespace fernwake::app

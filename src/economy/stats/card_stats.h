#pragma once
// Card packs opened (per pack type, and whether bought with keys) and cards sold per rarity.

#include <memory>

#include "app/currency/currency.h"
#include "economy/stats/base_stats.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class CardPackStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "CardPackStats";

  explicit CardPackStats(persistence::StorageDictionary storage);

  // Free counts only its own counter. Every other type (Challenge too) counts as bought with keys
  // when the cost is a valid currency, else without; Basic, Explore and Wild also count their own.
  void CardPackOpened(foundation::CardPackType type, const app::Currency& cost);

  TrackedPropertyReadOnly<int32_t>& NumberOfFreeCardPacksOpened() { return *_free; }
  TrackedPropertyReadOnly<int32_t>& NumberOfBasicCardPacksOpened() { return *_basic; }
  TrackedPropertyReadOnly<int32_t>& NumberOfExploreCardPacksOpened() { return *_explore; }
  TrackedPropertyReadOnly<int32_t>& NumberOfWildCardPacksOpened() { return *_wild; }
  int32_t CardPacksPurchasedWithKeys() const { return _withKeys; }
  int32_t CardPacksPurchasedWithoutKeys() const { return _withoutKeys; }

  persistence::StorageDictionary Serialize() const override;

 private:
  std::unique_ptr<TrackedIntProperty> _free, _basic, _explore, _wild;
  int32_t _withKeys;
  int32_t _withoutKeys;
};

class CardStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "CardStats";

  explicit CardStats(persistence::StorageDictionary storage);

  // A sale of that many cards of an animal of this rarity was paid.
  void CardSold(foundation::AnimalRarity rarity, int32_t amount);

  TrackedPropertyReadOnly<int32_t>& NumberOfCommonCardsSold();
  TrackedPropertyReadOnly<int32_t>& NumberOfRareCardsSold();
  TrackedPropertyReadOnly<int32_t>& NumberOfLegendaryCardsSold();

  persistence::StorageDictionary Serialize() const override;

 private:
  OrderedMap<std::string, std::unique_ptr<TrackedIntProperty>> _sold;
};

}  // namespace fernwake::economy

/*
 * Counts opened card packs and sold cards in two separate statistics objects. Each loads its
 * counters from storage when constructed, raises them as events are reported, and writes them back
 * over the stored dictionary in Serialize. Loading and saving share the key constants, so the two
 * sides cannot drift apart.
 */
#include "economy/stats/card_stats.h"

#include "economy/tracked/counter_math.h"

namespace fernwake::economy {

using foundation::AnimalRarity;
using foundation::CardPackType;

namespace {
constexpr const char* kFree = "NumberOfFreeCardPacksOpened";
constexpr const char* kBasic = "NumberOfBasicCardPacksOpened";
constexpr const char* kExplore = "NumberOfExploreCardPacksOpened";
constexpr const char* kWild = "NumberOfWildCardPacksOpened";
constexpr const char* kWithKeys = "CardPacksPurchasedWithKeys";
constexpr const char* kWithoutKeys = "CardPacksPurchasedWithoutKeys";

constexpr const char* kCommonSold = "NumberOfCommonCardsSold";
constexpr const char* kRareSold = "NumberOfRareCardsSold";
constexpr const char* kLegendarySold = "NumberOfLegendaryCardsSold";
}  // namespace

CardPackStats::CardPackStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _free(ReadTrackedInt(kFree)),
      _basic(ReadTrackedInt(kBasic)),
      _explore(ReadTrackedInt(kExplore)),
      _wild(ReadTrackedInt(kWild)),
      _withKeys(ReadInt(kWithKeys)),
      _withoutKeys(ReadInt(kWithoutKeys)) {}

// A free pack returns at once, so the counts with and without keys leave free packs out. One free
// pack and one basic pack with a valid cost give 1 free, 1 basic, 1 with keys and 0 without.
void CardPackStats::CardPackOpened(CardPackType type, const app::Currency& cost) {
  switch (type) {
    case CardPackType::Free: _free->Increment(1); return;
    case CardPackType::Basic: _basic->Increment(1); break;
    case CardPackType::Explore: _explore->Increment(1); break;
    case CardPackType::Wild: _wild->Increment(1); break;
    // An unlisted type raises no pack counter but still reaches the key counts below.
    default: break;
  }
  // Only the validity of the cost decides; its currency is not looked at here.
  if (cost.IsValid())
    Raise(_withKeys);
  else
    Raise(_withoutKeys);
}

persistence::StorageDictionary CardPackStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kFree, _free->Value());
  storage.Set(kBasic, _basic->Value());
  storage.Set(kExplore, _explore->Value());
  storage.Set(kWild, _wild->Value());
  storage.Set(kWithKeys, _withKeys);
  storage.Set(kWithoutKeys, _withoutKeys);
  return storage;
}

// Registers all three keys up front, because the other methods look them up with at and expect
// them to exist.
CardStats::CardStats(persistence::StorageDictionary storage) : BaseStats(std::move(storage), StorageKey) {
  for (const char* key : {kCommonSold, kRareSold, kLegendarySold}) _sold.insert_or_assign(key, ReadTrackedInt(key));
}

// Adds the whole amount, so selling three rare cards in one call raises the rare counter by 3.
void CardStats::CardSold(AnimalRarity rarity, int32_t amount) {
  switch (rarity) {
    case AnimalRarity::Common: _sold.at(kCommonSold)->Increment(amount); break;
    case AnimalRarity::Rare: _sold.at(kRareSold)->Increment(amount); break;
    case AnimalRarity::Legendary: _sold.at(kLegendarySold)->Increment(amount); break;
  }
}

TrackedPropertyReadOnly<int32_t>& CardStats::NumberOfCommonCardsSold() { return *_sold.at(kCommonSold); }
TrackedPropertyReadOnly<int32_t>& CardStats::NumberOfRareCardsSold() { return *_sold.at(kRareSold); }
TrackedPropertyReadOnly<int32_t>& CardStats::NumberOfLegendaryCardsSold() { return *_sold.at(kLegendarySold); }

persistence::StorageDictionary CardStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  for (const auto& [key, counter] : _sold) storage.Set(key, counter->Value());
  return storage;
}

}  // namespace fernwake::economy

/*
 * Counts land expansions, island unlocks and walker balloon taps, and keeps them in the save. Two
 * kinds of counter are mixed: tracked properties, which notify watchers on every increment, and
 * plain ints for the Gold and Cash split, which change silently. Taps go into a dictionary keyed
 * by the game stats name of the walker type.
 */
#include "economy/stats/islands_stats.h"

#include "economy/tracked/counter_math.h"
#include "foundation/text/enum_extensions.h"

namespace fernwake::economy {

namespace {
constexpr const char* kExpansionsPurchased = "NumberOfExpansionsPurchased";
constexpr const char* kExpansionsWithGold = "NumberOfExpansionsPurchasedWithgold";
constexpr const char* kExpansionsWithCash = "NumberOfExpansionsPurchasedWithCash";
constexpr const char* kIslandsUnlocked = "NumberOfIslandsUnlocked";
constexpr const char* kWalkerBalloonsTapped = "WalkerBalloonsTappedCount";
constexpr const char* kWalkerBalloonsTappedPerSource = "WalkerBalloonsTappedCountPerSource";
}  // namespace

IslandsStats::IslandsStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _expansionsPurchased(ReadTrackedInt(kExpansionsPurchased)),
      _expansionsWithGold(ReadInt(kExpansionsWithGold)),
      _expansionsWithCash(ReadInt(kExpansionsWithCash)),
      _islandsUnlocked(ReadTrackedInt(kIslandsUnlocked)),
      _walkerBalloonsTapped(ReadTrackedInt(kWalkerBalloonsTapped)),
      _walkerBalloonsTappedPerSource(ReadIntDictionary(kWalkerBalloonsTappedPerSource)) {}

void IslandsStats::ExpansionsPurchased(const app::Currencies& spent) {
  _expansionsPurchased->Increment(1);
  // The two checks are independent: spending 500 Cash and 3 Gold on one expansion raises the
  // total, the Gold count and the Cash count by 1 each. Watchers of the total have already run by
  // now, so they still read the old split.
  if (spent.ContainsPositive("Gold")) Raise(_expansionsWithGold);
  if (spent.ContainsPositive("Cash")) Raise(_expansionsWithCash);
}

void IslandsStats::IslandUnlocked() { _islandsUnlocked->Increment(1); }

void IslandsStats::WalkerBalloonTapped(foundation::WalkerType type) {
  _walkerBalloonsTappedPerSource.GetValue(foundation::EnumExtensions::ToGameStatsKey(type)).Increment(1);
}

TrackedPropertyReadOnly<int32_t>& IslandsStats::GetWalkerBalloonTapCountProperty(foundation::WalkerType type) {
  // Uses the same key as WalkerBalloonTapped, so a watcher subscribed here sees later taps of that
  // type. Asking for a type not yet tapped adds an entry of 0, which Serialize then writes.
  return _walkerBalloonsTappedPerSource.GetValue(foundation::EnumExtensions::ToGameStatsKey(type));
}

persistence::StorageDictionary IslandsStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kExpansionsPurchased, _expansionsPurchased->Value());
  storage.Set(kExpansionsWithGold, _expansionsWithGold);
  storage.Set(kExpansionsWithCash, _expansionsWithCash);
  storage.Set(kIslandsUnlocked, _islandsUnlocked->Value());
  storage.Set(kWalkerBalloonsTapped, _walkerBalloonsTapped->Value());
  storage.Set(kWalkerBalloonsTappedPerSource, _walkerBalloonsTappedPerSource.ToDictionary());
  return storage;
}

}  // namespace fernwake::economy

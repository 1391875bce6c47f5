/*
 * Adds currency flows to running sums and counters, which are loaded from a storage node at
 * construction and written back under the same keys by Serialize. An earn or spend with a reason
 * goes to analytics if the install is sampled, then into the grand total, then into the sums its
 * reason selects. Collected profit has an overload of its own that touches the building counters
 * alone, so it reaches the grand total only if the same earn is also reported with its reason.
 * Both classes keep a reference to the analytics settings, which must outlive them.
 */
#include "economy/stats/currency_stats.h"

#include <algorithm>

#include "app/telemetry/telemetry.h"
#include "economy/stats/stats_keys.h"
#include "host/core/log.h"

namespace fernwake::economy {

using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using foundation::CurrencyType;
namespace EE = foundation::EnumExtensions;

namespace {

// These strings are the names in the saved data. After a rename the constructor would look under
// the new name and no longer find the sum saved under the old one.
constexpr const char* kEarnedTotal = "CurrenciesEarned";
constexpr const char* kWalkerBalloons = "CurrenciesEarnedWalkerBalloons";
constexpr const char* kExpansionChests = "CurrenciesEarnedExpansionChests";
constexpr const char* kUpgrades = "CurrenciesEarnedUpgrades";
constexpr const char* kTimesPerBuilding = "TimesProfitCollectedFromSpecificBuilding";
constexpr const char* kTimesPerBuildingType = "TimesProfitCollectedFromSpecificBuildingType";
constexpr const char* kTotalPerBuilding = "TotalProfitCollectedFromSpecificBuilding";
constexpr const char* kTotalPerBuildingType = "TotalProfitCollectedFromSpecificBuildingType";
constexpr const char* kCommonEarned = "NumberOfCommonCardsEarned";
constexpr const char* kRareEarned = "NumberOfRareCardsEarned";
constexpr const char* kLegendaryEarned = "NumberOfLegendaryCardsEarned";

constexpr const char* kSpentTotal = "CurrenciesSpent";
constexpr const char* kMoreCashGoldPopup = "CurrenciesSpentMoreCashGoldPopup";
constexpr const char* kExpansions = "CurrenciesSpentExpansions";
constexpr const char* kInstantBuild = "CurrenciesSpentInstantBuild";
constexpr const char* kCraneHire = "CurrenciesSpentCraneHire";
constexpr const char* kInstantUpgrades = "CurrenciesSpentInstantUpgrades";
constexpr const char* kSpeedups = "CurrenciesSpentSpeedups";
constexpr const char* kBuildSpeedups = "CurrenciesSpentBuildSpeedups";
constexpr const char* kUpgradeSpeedups = "CurrenciesSpentUpgradeSpeedups";
constexpr const char* kDemolishSpeedups = "CurrenciesSpentDemolishSpeedups";
constexpr const char* kGoldBuildings = "CurrenciesSpentGoldBuildings";
constexpr const char* kCashBuildings = "CurrenciesSpentCashBuildings";
constexpr const char* kBasicCardPacks = "CurrenciesSpentBasicCardPacks";
constexpr const char* kExploreCardPacks = "CurrenciesSpentExploreCardPacks";
constexpr const char* kWildCardPacks = "CurrenciesSpentWildCardPacks";
// The constructor creates one entry in _plain per key listed here, and Serialize writes those
// entries back. A new spent sum has to be added to this list before Add or an accessor looks it
// up. The accessors in the header repeat the strings as literals, so a changed key must be changed
// there too. kSpentTotal stays out because the total is a tracked property with its own listeners.
constexpr const char* kPlainSpent[] = {kMoreCashGoldPopup, kExpansions,     kInstantBuild,    kCraneHire,
                                       kInstantUpgrades,   kSpeedups,       kBuildSpeedups,   kUpgradeSpeedups,
                                       kDemolishSpeedups,  kGoldBuildings,  kCashBuildings,   kBasicCardPacks,
                                       kExploreCardPacks,  kWildCardPacks};
constexpr const char* kCommonSold = "NumberOfCommonCardsSold";
constexpr const char* kRareSold = "NumberOfRareCardsSold";
constexpr const char* kLegendarySold = "NumberOfLegendaryCardsSold";
constexpr const char* kSpeedupsExecuted = "SpeedupsExecuted";

// An empty list matches nothing, so a service with no listed currencies gets no reports.
bool Lists(const std::vector<CurrencyType>& types, CurrencyType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

template <class E>
void WarnUntracked(const char* enumeration, E reason) {
  host::EngineLog::Warning(std::string(enumeration) + " '" + EE::EnumName(reason) + "' is not being tracked");
}

// A reason outside the enumeration is not tracked either.
template <class E>
void WarnIfUndefined(const char* enumeration, E reason, E last) {
  // The default branches also receive defined reasons that have no case of their own, and those
  // pass without a warning. The check is inclusive: a value equal to last is silent, while last +
  // 1 or -1 warns. If the enumeration grows past the reason passed as last, the callers must pass
  // the new last one.
  const int32_t value = static_cast<int32_t>(reason);
  if (value < 0 || value > static_cast<int32_t>(last)) WarnUntracked(enumeration, reason);
}

}  // namespace

// ---- earned ----

CurrenciesEarnedStats::CurrenciesEarnedStats(persistence::StorageDictionary storage,
                                             const CurrencyAnalyticsSettings& analytics, CardRecords records)
    : BaseStats(std::move(storage), StorageKey),
      _analytics(analytics),
      _records(records),
      _total(std::make_unique<TrackedCurrenciesProperty>(ReadCurrencies(kEarnedTotal))),
      _walkerBalloons(ReadCurrencies(kWalkerBalloons)),
      _expansionChests(ReadCurrencies(kExpansionChests)),
      _upgrades(ReadCurrencies(kUpgrades)),
      _timesPerBuilding(ReadIntDictionary(kTimesPerBuilding)),
      _timesPerBuildingType(ReadIntDictionary(kTimesPerBuildingType)),
      _totalPerBuilding(ReadCurrenciesDictionary(kTotalPerBuilding)),
      _totalPerBuildingType(ReadCurrenciesDictionary(kTotalPerBuildingType)),
      _commonCards(ReadTrackedInt(kCommonEarned)),
      _rareCards(ReadTrackedInt(kRareEarned)),
      _legendaryCards(ReadTrackedInt(kLegendaryEarned)) {}

// The balance is used for the analytics report alone; the sums are built from the earned set.
void CurrenciesEarnedStats::CurrenciesEarned(const app::Currencies& currencies, CurrenciesEarnedReason reason,
                                             const app::Currencies& balance) {
  if (_analytics.IsSampled()) {
    currencies.ProcessCurrencies([&](const app::Currency& currency) {
      const CurrencyType type = currency.ToCurrencyType();
      const bool toFirebase = Lists(_analytics.FirebaseTrackedCurrencies, type);
      const bool toOrvik = Lists(_analytics.OrvikTrackedCurrencies, type);
      // A currency on both lists is reported in one call with both flags set, not in two calls.
      if (toFirebase || toOrvik) {
        app::Analytics::EarnVirtualCurrency(currency.Name(), reason, currency.Value(),
                                            balance.GetValue(currency.Name()), toFirebase, toOrvik);
      }
    });
  }
  // The total is raised before the switch, so reasons that end in a warning still count towards
  // it.
  _total->Increment(currencies);
  // Cards are counted by rarity whatever the reason was, which is why this stands outside the
  // switch.
  currencies.ProcessCurrencies([&](const app::Currency& currency) {
    if (currency.ToCurrencyType() == CurrencyType::Card) CountCard(currency);
  });

  switch (reason) {
    case CurrenciesEarnedReason::WalkerBalloon: _walkerBalloons = _walkerBalloons + currencies; break;
    case CurrenciesEarnedReason::BuildingUpgrade: _upgrades = _upgrades + currencies; break;
    case CurrenciesEarnedReason::ExpansionChest: _expansionChests = _expansionChests + currencies; break;
    // These reasons have no sum of their own and leave a warning in the log. SkipMilestone has no
    // case either, but it is the upper bound given to WarnIfUndefined and passes silently.
    case CurrenciesEarnedReason::Unknown:
    case CurrenciesEarnedReason::CurrencyConversion:
    case CurrenciesEarnedReason::WheelOfFortune:
    case CurrenciesEarnedReason::FriendIslandVisiting:
    case CurrenciesEarnedReason::LiveOpsEvent:
    case CurrenciesEarnedReason::BuyableMilestone:
    case CurrenciesEarnedReason::CardPackBonus:
    case CurrenciesEarnedReason::ContentPack: WarnUntracked("CurrenciesEarnedReason", reason); break;
    default: WarnIfUndefined("CurrenciesEarnedReason", reason, CurrenciesEarnedReason::SkipMilestone); break;
  }
}

// Finds the rarity in two steps: the currency name leads to the card record, and that record's
// animal type leads to the animal, which holds the rarity. If either record is missing, no rarity
// counter changes, though the card is already part of _total.
void CurrenciesEarnedStats::CountCard(const app::Currency& card) {
  auto cardRecord = std::find_if(_records.Cards.begin(), _records.Cards.end(),
                                 [&](const app::CardProperties& c) { return c.CurrencyName() == card.Name(); });
  if (cardRecord == _records.Cards.end()) return;
  auto animal = std::find_if(_records.Animals.begin(), _records.Animals.end(), [&](const app::AnimalProperties& a) {
    return a.AnimalType() == cardRecord->AnimalType();
  });
  if (animal == _records.Animals.end()) return;
  const int32_t amount = WrapToInt(card.Value());
  // There is no default: a rarity other than these three changes no counter.
  switch (animal->AnimalRarity()) {
    case foundation::AnimalRarity::Common: _commonCards->Increment(amount); break;
    case foundation::AnimalRarity::Rare: _rareCards->Increment(amount); break;
    case foundation::AnimalRarity::Legendary: _legendaryCards->Increment(amount); break;
  }
}

// Keeps two views of the same collection, one by the building's base key and one by its building
// type. The times counters are split further by currency type, while the totals hold whole
// currency sets.
void CurrenciesEarnedStats::CurrenciesEarned(const app::Currencies& currencies, const IBuildingDescription& building,
                                             bool stackable) {
  const std::string& base = building.BaseKey();
  const std::string type = BuildingTypeName(building.Type());
  currencies.ProcessCurrencies([&](const app::Currency& currency) {
    const std::string name = EE::EnumName(currency.ToCurrencyType());
    // For a set with 50 of one currency, a stackable building adds 50 and any other adds 1. The
    // counter key uses the currency type, not the currency name, so two different cards in one set
    // share the Card key and a non-stackable collection adds 2 to it.
    const int32_t delta = stackable ? WrapToInt(currencies.GetValue(currency.Name())) : 1;
    _timesPerBuilding.GetValue(base + name).Increment(delta);
    _timesPerBuildingType.GetValue(type + name).Increment(delta);
  });
  // These are keyed without a currency name because each value is itself a set that keeps its
  // currencies apart.
  _totalPerBuilding.GetValue(base).Increment(currencies);
  _totalPerBuildingType.GetValue(type).Increment(currencies);
}

// The key must be joined exactly as CurrenciesEarned joins it, base key first and then the
// currency type name with no separator. Otherwise the caller would watch a counter that
// collections do not raise.
TrackedPropertyReadOnly<int32_t>& CurrenciesEarnedStats::GetTimesCurrenciesEarned(const std::string& baseKey,
                                                                                  CurrencyType type) {
  return _timesPerBuilding.GetValue(baseKey + EE::EnumName(type));
}
// Building types are turned into text by BuildingTypeName here and when recording, so both sides
// reach the same entry.
TrackedPropertyReadOnly<int32_t>& CurrenciesEarnedStats::GetTimesCurrenciesEarned(foundation::BuildingType buildingType,
                                                                                  CurrencyType type) {
  return _timesPerBuildingType.GetValue(BuildingTypeName(buildingType) + EE::EnumName(type));
}
TrackedPropertyReadOnly<app::Currencies>& CurrenciesEarnedStats::GetTotalCurrenciesEarned(const std::string& baseKey) {
  return _totalPerBuilding.GetValue(baseKey);
}
TrackedPropertyReadOnly<app::Currencies>& CurrenciesEarnedStats::GetTotalCurrenciesEarned(
    foundation::BuildingType buildingType) {
  return _totalPerBuildingType.GetValue(BuildingTypeName(buildingType));
}

// Starts from the stored node and overwrites the known keys, so other entries in it are carried
// along. A new statistic needs a line here as well as a read in the constructor, or it is lost at
// the next start.
persistence::StorageDictionary CurrenciesEarnedStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kEarnedTotal, _total->Value());
  storage.Set(kWalkerBalloons, _walkerBalloons);
  storage.Set(kExpansionChests, _expansionChests);
  storage.Set(kUpgrades, _upgrades);
  storage.Set(kTimesPerBuilding, _timesPerBuilding.ToDictionary());
  storage.Set(kTimesPerBuildingType, _timesPerBuildingType.ToDictionary());
  // Dictionaries of currency sets go through this helper, the counterpart of
  // ReadCurrenciesDictionary in the constructor; the integer dictionaries above are set directly.
  stored::WriteCurrenciesDictionary(storage, kTotalPerBuilding, _totalPerBuilding.ToDictionary());
  stored::WriteCurrenciesDictionary(storage, kTotalPerBuildingType, _totalPerBuildingType.ToDictionary());
  storage.Set(kCommonEarned, _commonCards->Value());
  storage.Set(kRareEarned, _rareCards->Value());
  storage.Set(kLegendaryEarned, _legendaryCards->Value());
  return storage;
}

// ---- spent ----

CurrenciesSpentStats::CurrenciesSpentStats(persistence::StorageDictionary storage,
                                           const CurrencyAnalyticsSettings& analytics)
    : BaseStats(std::move(storage), StorageKey),
      _analytics(analytics),
      _total(std::make_unique<TrackedCurrenciesProperty>(ReadCurrencies(kSpentTotal))),
      _commonSold(ReadTrackedInt(kCommonSold)),
      _rareSold(ReadTrackedInt(kRareSold)),
      _legendarySold(ReadTrackedInt(kLegendarySold)),
      _speedupsExecuted(ReadTrackedInt(kSpeedupsExecuted)) {
  // Fills in all plain keys up front, so the later lookups with at() find an entry even for a sum
  // that has not been raised yet.
  for (const char* key : kPlainSpent) _plain.insert_or_assign(key, ReadCurrencies(key));
}

// The key must be one of kPlainSpent, since at() does not create a missing entry.
void CurrenciesSpentStats::Add(const char* key, const app::Currencies& currencies) {
  app::Currencies& sum = _plain.at(key);
  sum = sum + currencies;
}

void CurrenciesSpentStats::CurrenciesSpent(const app::Currencies& currencies, CurrenciesSpentReason reason) {
  if (_analytics.IsSampled()) {
    // Spends go to the analytics service only; the Orvik list is not consulted.
    currencies.ProcessCurrencies([&](const app::Currency& currency) {
      if (Lists(_analytics.FirebaseTrackedCurrencies, currency.ToCurrencyType()))
        app::Analytics::SpendVirtualCurrency(currency.Name(), reason, currency.Value(), true);
    });
  }
  _total->Increment(currencies);

  // Set by the three speed-up reasons that share the bookkeeping after the switch. SpeedupAirship
  // does not set it, so it raises neither the speed-up counter nor the event.
  bool speedup = false;
  switch (reason) {
    case CurrenciesSpentReason::SpeedupUpgrade: Add(kUpgradeSpeedups, currencies); speedup = true; break;
    case CurrenciesSpentReason::SpeedupBuild: Add(kBuildSpeedups, currencies); speedup = true; break;
    case CurrenciesSpentReason::SpeedupDemolish: Add(kDemolishSpeedups, currencies); speedup = true; break;
    case CurrenciesSpentReason::GoldBuilding: Add(kGoldBuildings, currencies); break;
    // An instant purchase counts in two sums. Spending 30 this way adds 30 to the gold building
    // sum and 30 to the instant build sum, but 30 once to _total, so the plain sums cannot be
    // added up to get the total.
    case CurrenciesSpentReason::GoldBuildingInstant:
      Add(kGoldBuildings, currencies);
      Add(kInstantBuild, currencies);
      break;
    case CurrenciesSpentReason::CashBuilding: Add(kCashBuildings, currencies); break;
    case CurrenciesSpentReason::CashBuildingInstant:
      Add(kCashBuildings, currencies);
      Add(kInstantBuild, currencies);
      break;
    case CurrenciesSpentReason::Expansion: Add(kExpansions, currencies); break;
    case CurrenciesSpentReason::CashExchange: Add(kMoreCashGoldPopup, currencies); break;
    case CurrenciesSpentReason::CraneHire: Add(kCraneHire, currencies); break;
    case CurrenciesSpentReason::BuildingUpgradeInstant: Add(kInstantUpgrades, currencies); break;
    case CurrenciesSpentReason::Unknown:
    case CurrenciesSpentReason::SpeedupAirship:
    case CurrenciesSpentReason::CurrencyConversion:
    case CurrenciesSpentReason::WheelOfFortune:
    case CurrenciesSpentReason::WaterMode:
    case CurrenciesSpentReason::ZovUzidEvent:
    case CurrenciesSpentReason::BuyableMilestone:
    case CurrenciesSpentReason::ContentPack:
    case CurrenciesSpentReason::ZuderAdazuvEvent: WarnUntracked("CurrenciesSpentReason", reason); break;
    default: WarnIfUndefined("CurrenciesSpentReason", reason, CurrenciesSpentReason::SkipMilestone); break;
  }
  // The spend is already in the sum of its own kind; here it also enters the sum over the three
  // kinds. The event comes last so that its handlers read the updated counter and sums.
  if (speedup) {
    _speedupsExecuted->Increment(1);
    Add(kSpeedups, currencies);
    SpeedupExecutedEvent.Raise();
  }
}

// Adds the cost to the pack's own sum and leaves _total and analytics alone; those change through
// CurrenciesSpent. Pack types without a case here are ignored without a warning. The cost is a
// single currency, so it is added directly instead of through Add, which takes a set.
void CurrenciesSpentStats::CardPackOpened(foundation::CardPackType type, const app::Currency& cost) {
  switch (type) {
    case foundation::CardPackType::Basic: _plain.at(kBasicCardPacks) = _plain.at(kBasicCardPacks) + cost; break;
    case foundation::CardPackType::Explore: _plain.at(kExploreCardPacks) = _plain.at(kExploreCardPacks) + cost; break;
    case foundation::CardPackType::Wild: _plain.at(kWildCardPacks) = _plain.at(kWildCardPacks) + cost; break;
    default: break;
  }
}

// The map key doubles as the storage key, so the loop writes each plain sum back to where the
// constructor read it.
persistence::StorageDictionary CurrenciesSpentStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kSpentTotal, _total->Value());
  for (const auto& [key, sum] : _plain) storage.Set(key, sum);
  storage.Set(kCommonSold, _commonSold->Value());
  storage.Set(kRareSold, _rareSold->Value());
  storage.Set(kLegendarySold, _legendarySold->Value());
  storage.Set(kSpeedupsExecuted, _speedupsExecuted->Value());
  return storage;
}

}  // namespace fernwake::economy

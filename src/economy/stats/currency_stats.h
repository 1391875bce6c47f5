#pragma once
// Money counted: what the player earned (in total, for three reasons apart, per building and
// building type for collected profit, and animal cards per rarity) and what they spent (in total,
// for the reasons the game API request and the quests ask about, and the speed-ups). The game
// state calls both after the wallets changed. Totals are sums in the currency arithmetic, so they
// saturate instead of wrapping. A sample of installs also reports each flow to analytics.

#include <memory>
#include <span>
#include <vector>

#include "app/currency/currency.h"
#include "app/device/user.h"
#include "app/properties/properties.h"
#include "app/records/balance_groups.h"
#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "economy/stats/base_stats.h"
#include "economy/stats/building_description.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"

namespace fernwake::economy {

// Which installs report their currency flows, and which currencies go to which service: the user's
// tracking threshold (drawn once per install) and the analytics balance group's settings.
struct CurrencyAnalyticsSettings {
  float CurrencyTrackingThreshold = 1.0f;
  float VirtualCurrencyEventParticipantsPercentage = 0.0f;
  std::vector<foundation::CurrencyType> FirebaseTrackedCurrencies;
  std::vector<foundation::CurrencyType> OrvikTrackedCurrencies;

  static CurrencyAnalyticsSettings From(const app::User& user, const app::AnalyticsProperties& analytics) {
    return {user.CurrencyTrackingThreshold(), analytics.VirtualCurrencyEventParticipantsPercentage(),
            analytics.FirebaseTrackedCurrencies(), analytics.OrvikTrackedCurrencies()};
  }

  // Strictly below: a threshold equal to the percentage does not take part.
  bool IsSampled() const { return CurrencyTrackingThreshold < VirtualCurrencyEventParticipantsPercentage; }
};

// The balance records the earned statistics look cards up in (they outlive the statistics).
struct CardRecords {
  std::span<const app::CardProperties> Cards;
  std::span<const app::AnimalProperties> Animals;

  static CardRecords From(const app::Properties& properties) {
    return {properties.AllCardProperties(), properties.AllAnimalProperties()};
  }
};

class CurrenciesEarnedStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "CurrenciesEarnedStats";

  CurrenciesEarnedStats(persistence::StorageDictionary storage, const CurrencyAnalyticsSettings& analytics,
                        CardRecords records);

  // Every earn, with the set as the earn requested it (entries no wallet took included) and the
  // balance after it.
  void CurrenciesEarned(const app::Currencies& currencies, foundation::CurrenciesEarnedReason reason,
                        const app::Currencies& balance);
  // Profit collected from a building; stackable counts amounts instead of collections.
  void CurrenciesEarned(const app::Currencies& currencies, const IBuildingDescription& building, bool stackable);

  TrackedPropertyReadOnly<int32_t>& GetTimesCurrenciesEarned(const std::string& baseKey, foundation::CurrencyType type);
  TrackedPropertyReadOnly<int32_t>& GetTimesCurrenciesEarned(foundation::BuildingType buildingType,
                                                             foundation::CurrencyType type);
  TrackedPropertyReadOnly<app::Currencies>& GetTotalCurrenciesEarned(const std::string& baseKey);
  TrackedPropertyReadOnly<app::Currencies>& GetTotalCurrenciesEarned(foundation::BuildingType buildingType);

  TrackedPropertyReadOnly<app::Currencies>& TotalCurrenciesEarned() { return *_total; }
  TrackedPropertyReadOnly<int32_t>& NumberOfCommonCardsEarned() { return *_commonCards; }
  TrackedPropertyReadOnly<int32_t>& NumberOfRareCardsEarned() { return *_rareCards; }
  TrackedPropertyReadOnly<int32_t>& NumberOfLegendaryCardsEarned() { return *_legendaryCards; }
  app::Currencies& CurrenciesEarnedWalkerBalloons() { return _walkerBalloons; }
  app::Currencies& CurrenciesEarnedExpansionChests() { return _expansionChests; }
  app::Currencies& CurrenciesEarnedUpgrades() { return _upgrades; }

  persistence::StorageDictionary Serialize() const override;

 private:
  void CountCard(const app::Currency& card);

  const CurrencyAnalyticsSettings& _analytics;
  CardRecords _records;
  std::unique_ptr<TrackedCurrenciesProperty> _total;
  app::Currencies _walkerBalloons, _expansionChests, _upgrades;
  TrackedDictionaryIntProperty _timesPerBuilding, _timesPerBuildingType;
  TrackedDictionaryCurrenciesProperty _totalPerBuilding, _totalPerBuildingType;
  std::unique_ptr<TrackedIntProperty> _commonCards, _rareCards, _legendaryCards;
};

class CurrenciesSpentStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "CurrenciesSpentStats";

  CurrenciesSpentStats(persistence::StorageDictionary storage, const CurrencyAnalyticsSettings& analytics);

  // Once per (reason, set) pair of a spend.
  void CurrenciesSpent(const app::Currencies& currencies, foundation::CurrenciesSpentReason reason);
  void CardPackOpened(foundation::CardPackType type, const app::Currency& cost);

  TrackedPropertyReadOnly<app::Currencies>& TotalCurrenciesSpent() { return *_total; }
  TrackedPropertyReadOnly<int32_t>& SpeedupsExecuted() { return *_speedupsExecuted; }
  // Raised after each speed-up spend.
  host::Event<> SpeedupExecutedEvent;

  app::Currencies& CurrenciesSpentMoreCashGoldPopup() { return _plain.at("CurrenciesSpentMoreCashGoldPopup"); }
  app::Currencies& CurrenciesSpentExpansions() { return _plain.at("CurrenciesSpentExpansions"); }
  app::Currencies& CurrenciesSpentInstantBuild() { return _plain.at("CurrenciesSpentInstantBuild"); }
  app::Currencies& CurrenciesSpentCraneHire() { return _plain.at("CurrenciesSpentCraneHire"); }
  app::Currencies& CurrenciesSpentInstantUpgrades() { return _plain.at("CurrenciesSpentInstantUpgrades"); }
  app::Currencies& CurrenciesSpentSpeedups() { return _plain.at("CurrenciesSpentSpeedups"); }
  app::Currencies& CurrenciesSpentBuildSpeedups() { return _plain.at("CurrenciesSpentBuildSpeedups"); }
  app::Currencies& CurrenciesSpentUpgradeSpeedups() { return _plain.at("CurrenciesSpentUpgradeSpeedups"); }
  app::Currencies& CurrenciesSpentDemolishSpeedups() { return _plain.at("CurrenciesSpentDemolishSpeedups"); }
  app::Currencies& CurrenciesSpentGoldBuildings() { return _plain.at("CurrenciesSpentGoldBuildings"); }
  app::Currencies& CurrenciesSpentCashBuildings() { return _plain.at("CurrenciesSpentCashBuildings"); }
  app::Currencies& CurrenciesSpentBasicCardPacks() { return _plain.at("CurrenciesSpentBasicCardPacks"); }
  app::Currencies& CurrenciesSpentExploreCardPacks() { return _plain.at("CurrenciesSpentExploreCardPacks"); }
  app::Currencies& CurrenciesSpentWildCardPacks() { return _plain.at("CurrenciesSpentWildCardPacks"); }
  // A spent set by its key; every key above.
  const app::Currencies& Plain(const std::string& key) const { return _plain.at(key); }

  persistence::StorageDictionary Serialize() const override;

 private:
  void Add(const char* key, const app::Currencies& currencies);

  const CurrencyAnalyticsSettings& _analytics;
  std::unique_ptr<TrackedCurrenciesProperty> _total;
  OrderedMap<std::string, app::Currencies> _plain;
  std::unique_ptr<TrackedIntProperty> _commonSold, _rareSold, _legendarySold;
  std::unique_ptr<TrackedIntProperty> _speedupsExecuted;
};

}  // namespace fernwake::economy

#pragma once
// What the player receives from anything: currencies, buildings (for the warehouse) and walker
// kinds (unlocked on the islands). Rewards come from balance records, from the server as short
// text ("C500,G10,BT2"), from push-message data and from the features that hand them out.
//
// Buildings and walkers are records of the balance lists and are held by pointer, so those lists
// must outlive the reward. The lists never hold empty entries; repeats are allowed.
//
// Server text and push data are outside input: a bad token, a bad amount or an unknown building
// is logged and skipped, and the rest of the reward stands.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "app/records/building_properties_list.h"
#include "app/records/walker_properties.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class Reward : public persistence::IStorable {
 public:
  using BuildingList = std::vector<const TARNBuildingProperties*>;
  using WalkerList = std::vector<const WalkerProperties*>;
  using MessageData = OrderedMap<std::string, std::string>;

  static constexpr std::string_view CurrenciesKey = "Currencies";
  static constexpr std::string_view BuildingsKey = "Buildings";
  static constexpr std::string_view WalkersKey = "Walkers";

  // Push-message keys, compared with the key in ASCII lower case.
  static constexpr std::array<std::string_view, 2> CashGiftKeys = {"cashgift", "giftcash"};
  static constexpr std::array<std::string_view, 2> GoldGiftKeys = {"goldgift", "giftgold"};
  static constexpr std::array<std::string_view, 2> XPGiftKey = {"xpgift", "giftxp"};
  static constexpr std::array<std::string_view, 4> BuildingGiftKey = {"buildinggift", "buildingsgift", "giftbuilding",
                                                                      "giftbuildings"};

  Reward();
  explicit Reward(app::Currencies currencies);
  explicit Reward(const Currency& currency);
  explicit Reward(const TARNBuildingProperties* building);
  Reward(app::Currencies currencies, const TARNBuildingProperties* building);
  Reward(app::Currencies currencies, std::span<const TARNBuildingProperties* const> buildings);
  // The general form: a fresh save node, the set, the lists without empty entries.
  Reward(app::Currencies currencies, std::span<const TARNBuildingProperties* const> buildings,
         std::span<const WalkerProperties* const> walkers);
  // From a save node: unknown building keys are logged by the list and dropped; walkers are read
  // only when the walker list is given, and unknown walker keys are logged and dropped.
  Reward(persistence::StorageDictionary storage, const BuildingPropertiesList& buildingList,
         const WalkerPropertiesList* walkerList = nullptr);
  // A copy of the set and the lists on a fresh save node.
  Reward(const Reward& other);
  Reward& operator=(const Reward& other);
  Reward(Reward&&) = default;
  Reward& operator=(Reward&&) = default;

  const app::Currencies& Currencies() const { return _currencies; }
  void SetCurrencies(app::Currencies currencies) { _currencies = std::move(currencies); }
  const BuildingList& Buildings() const { return _buildings; }
  const WalkerList& Walkers() const { return _walkers; }

  // No non-zero currency, no building, no walker.
  bool IsEmpty() const;
  // Currency names (zero entries included) + buildings + walkers.
  int RewardCount() const;

  void AddBuilding(const TARNBuildingProperties* building);
  void AddBuildings(std::span<const TARNBuildingProperties* const> buildings);
  void AddWalker(const WalkerProperties* walker);
  void AddWalkers(std::span<const WalkerProperties* const> walkers);
  // Only a valid currency is added.
  void AddCurrency(const Currency& currency);
  void AddCurrencies(const app::Currencies& currencies);
  // Every amount, rounded to nearest.
  void MultiplyCurrencies(const foundation::decimal& multiplier);

  // The summed sets and the lists of both, left then right.
  friend Reward operator+(const Reward& a, const Reward& b);
  // The difference of the sets; each entry of the right lists removes its first occurrence from
  // the left lists.
  friend Reward operator-(const Reward& a, const Reward& b);

  // "[Currencies: {set}], [Buildings: a, b], [Walkers: c" (the last bracket is not closed).
  std::string ToString() const;

  // Writes "Currencies", "Buildings" and "Walkers" (base keys) into the reward's node.
  persistence::StorageDictionary Serialize() const override;

  // "C500,G10,XP25,CR1,Bbench": comma-separated tokens, matched by prefix; no walkers.
  static Reward ParseFromServer(std::string_view text, const BuildingPropertiesList& buildingList);
  // Cash, gold and XP amounts and one building per gift key; other keys are ignored.
  static Reward ParseFromFirebaseMessage(const MessageData& data, const BuildingPropertiesList& buildingList);

 private:
  persistence::StorageDictionary _storage;
  app::Currencies _currencies;
  BuildingList _buildings;
  WalkerList _walkers;
};

}  // namespace fernwake::app

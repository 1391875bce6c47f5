#pragma once
// A habitat earns only while its animals are fed. The module keeps how much of its one food the
// habitat needs at its level and how much it was given since the last collection, and owns the
// habitat's own clock, on which the habitat's profit runs: scale 1 only while the habitat stands
// on an island and is fed, 0 otherwise. Collecting empties the needs, so every collection costs
// one full feeding. It also sets the habitat's food trays.
//
// Saved on the module's node (the habitat's child "HabitatNeedsModule"): "CurrentNeeds" and the
// clock under "TimeGroup". A value of the wrong kind reads as its default, logged.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_level_properties.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/time_group.h"
#include "habitats/animal_needs.h"
#include "habitats/habitat_base_object.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::habitats {

class HabitatObjectsBuildingModule;

enum class FeedingResult : int32_t { Success = 0, WrongNeedsType = 1, AmountTooLow = 2 };

class HabitatFoodNeedsBuildingModule final : public island::IBuildingIslandModule,
                                             public island::IBuildingLevelModule,
                                             public island::IBuildingSuspendableModule,
                                             public persistence::IStorable {
 public:
  static constexpr std::string_view StorageKey = "HabitatNeedsModule";
  static constexpr std::string_view CurrentNeedsKey = "CurrentNeeds";
  static constexpr std::string_view TimeGroupKey = "TimeGroup";

  // The food a tray shows for a food currency; none for any other currency.
  static std::optional<AnimalNeeds> CurrencyToNeedsMapping(foundation::CurrencyType currencyType);

  // The statistics, level records and objects module must outlive the module.
  HabitatFoodNeedsBuildingModule(economy::GameStats& gameStats, persistence::StorageDictionary storage,
                                 const std::vector<app::HabitatBuildingLevelProperties>& levelProperties,
                                 foundation::CurrencyType needsType, const HabitatObjectsBuildingModule& objectsModule,
                                 int32_t buildingLevel);
  HabitatFoodNeedsBuildingModule(const HabitatFoodNeedsBuildingModule&) = delete;
  HabitatFoodNeedsBuildingModule& operator=(const HabitatFoodNeedsBuildingModule&) = delete;

  foundation::CurrencyType NeedsType() const { return _needsType; }
  int64_t MaximumNeeds() const { return _maximumNeeds; }
  int64_t CurrentNeeds() const { return _currentNeeds; }
  int64_t ExtraNeedsNextLevel() const { return _extraNeedsNextLevel; }
  // What is missing, 0 to 2^31. It goes through single precision, so above 2^24 it is only
  // approximate (a step of 2 and more); no shipped level needs that much.
  int64_t RequiredNeeds() const;
  app::Currency RequiredNeedsCost() const;
  // A level that needs nothing is never fulfilled.
  bool IsFulfilled() const { return _maximumNeeds >= 1 && _currentNeeds >= _maximumNeeds; }
  bool IsFeedingDisabled() const { return _feedingDisabled; }
  bool IsOnIsland() const { return _isOnIsland; }
  // The habitat's clock; the profit runs on it.
  foundation::TimeGroup& TimeGroup() { return _timeGroup; }
  const foundation::TimeGroup& TimeGroup() const { return _timeGroup; }

  // ---- the level module: the new maximum, then the clock and trays follow it
  void SetBuildingLevel(int32_t level) override;
  // ---- the island module
  void AddToIsland(island::BaseIsland& island) override;
  void RemoveFromIsland(island::BaseIsland& island) override;
  void EvaluateIsland() override {}
  // ---- the suspendable module: a suspended habitat takes no food
  void SetSuspensionStatus(bool isSuspended) override;

  // Feeding is all or nothing: the whole missing amount of the right food, or nothing changes.
  // Raises FeedingAttemptEvent with the answer.
  bool TryFeeding(foundation::CurrencyType needsType, int32_t amount);
  // The answer TryFeeding would give, changing nothing (asked before the food is spent).
  FeedingResult WouldAcceptFeeding(foundation::CurrencyType needsType, int32_t amount) const;
  // After each collection of the habitat's profit: the needs start again from 0.
  void OnAppealCollected();

  persistence::StorageDictionary Serialize() const override;

  host::Event<> NeedsChangedEvent;
  // (answer, the food offered)
  host::Event<FeedingResult, foundation::CurrencyType> FeedingAttemptEvent;

 private:
  const app::HabitatBuildingLevelProperties* LevelRecord(int32_t level) const;
  void UpdateLevel(int32_t level);
  void UpdateClock();
  void UpdateTrays();
  void SetCurrentNeeds(int64_t value);
  void Feed(int32_t amount);
  // MaximumNeeds − CurrentNeeds without overflow (the current value comes from the save).
  int64_t Missing() const;

  economy::GameStats& _gameStats;
  persistence::StorageDictionary _storage;
  const std::vector<app::HabitatBuildingLevelProperties>& _levelProperties;
  foundation::CurrencyType _needsType;
  std::vector<HabitatFoodTrayObject*> _foodTrays;
  foundation::TimeGroup _timeGroup;
  int64_t _maximumNeeds = 0;
  int64_t _currentNeeds = 0;
  int64_t _extraNeedsNextLevel = 0;
  bool _feedingDisabled = false;
  bool _isOnIsland = false;
};

}  // namespace fernwake::habitats

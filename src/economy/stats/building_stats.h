#pragma once
// What happens to buildings, roads, habitats and animals: built, placed, moved, removed and
// upgraded, roads laid, profit collected, animals fed, added and bred, and a few single actions.
// The built and times counters only grow; the on-island counters, the per-building counts and the
// upgrade-level counts follow what currently stands, since a removal subtracts what placing added.
// Counters may go below 0 when removals are reported for placements that were never counted.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/currency/currency.h"
#include "economy/stats/base_stats.h"
#include "economy/stats/building_description.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class BuildingStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "BuildingStats";
  // The upgrade levels that have a counter of their own.
  static constexpr int32_t MaxTrackedUpgradeLevel = 5;

  explicit BuildingStats(persistence::StorageDictionary storage);

  // ---- raising ----
  // A building finished its construction (or a starting building of a new game was set up).
  void HandleNewBuilding(const IBuildingDescription& building);
  void HandleWarehouseBuilding(const IBuildingDescription& building);
  void BuildingRemoved(const IBuildingDescription& building);
  void BuildingMoved(const IBuildingDescription& building);
  void BuildingRoadConnectionAdded(const std::string& baseKey);
  void BuildingRoadConnectionRemoved(const std::string& baseKey);
  void BuildingEmployeesAdded(const std::string& baseKey);
  void BuildingEmployeesRemoved(const std::string& baseKey);
  void RoadAdded(const IRoadTileDescription& road);
  void RoadRemoved(const IRoadTileDescription& road);
  // After the level rose.
  void BuildingUpgraded(const IBuildingDescription& building, int32_t level);
  void CurrenciesCollected(const app::Currencies& currencies, bool stackable);
  void ZooEntranceProfitCollected(bool wasMaxed);
  void AnimalsFed();
  void AnimalFed(foundation::AnimalType type);
  void HandleSpecificFamilyMember(foundation::AnimalType type, std::optional<foundation::AnimalAge> age,
                                  std::optional<foundation::AnimalGender> gender, int32_t delta);
  void HandleSpecificFamilyMemberBred(foundation::AnimalType type, std::optional<foundation::AnimalAge> age,
                                      std::optional<foundation::AnimalGender> gender);
  void HandleHabitatItem(const IBuildingDescription& habitat, foundation::HabitatObjectType type, int32_t delta);
  void HandleAllHabitatItems(const IBuildingDescription& habitat, int32_t delta);
  void HandleAllHabitatFamilyMembers(const IBuildingDescription& habitat, int32_t delta);
  void BreedingChanceIncreased(int32_t delta);
  void BreedingAttempted();
  void TrashCanEmptied();
  void PowerReplenished();
  void RestoredSpecialDecoration();
  void VisitorGuided();
  void PlayedInGiftShop();

  // ---- queries (a dictionary entry that does not exist yet is created at 0) ----
  // A single counter by its key ("GlobalBuildingsBuilt", ...); an unknown key logs an error and
  // answers a detached zero counter.
  TrackedPropertyReadOnly<int32_t>& GetCounter(std::string_view key);
  TrackedPropertyReadOnly<int32_t>& NumberOfBuildingsBuilt() { return GetCounter("GlobalBuildingsBuilt"); }
  TrackedPropertyReadOnly<int32_t>& TotalNumberOfRareBuildingsBuilt() { return GetCounter("NumberOfGoldBuildingsBuilt"); }

  TrackedPropertyReadOnly<int32_t>& GetBuildingCountProperty(const std::string& baseKey);
  TrackedPropertyReadOnly<int32_t>& GetMoveCountPerBuilding(const std::string& baseKey);
  TrackedPropertyReadOnly<int32_t>& GetUpgradeCountPerBuilding(const std::string& baseKey);
  TrackedPropertyReadOnly<int32_t>& GetSpecificBuildingCountPerUpgradeLevel(const std::string& baseKey, int32_t level);
  TrackedPropertyReadOnly<int32_t>& GetBuildingTypeCountPerUpgradeLevel(foundation::BuildingType type, int32_t level);
  // For a level without a counter: logs the error and answers "UpgradeCountPerBuilding"[id].
  TrackedPropertyReadOnly<int32_t>& GetBuildingCountPerUpgradeLevel(const std::string& id, int32_t level);
  TrackedPropertyReadOnly<int32_t>& GetBuildingConnectedToRoadCountProperty(const std::string& baseKey);
  TrackedPropertyReadOnly<int32_t>& GetBuildingProvidedWithEmployeesCountProperty(const std::string& baseKey);
  TrackedPropertyReadOnly<int32_t>& GetBuildingHabitatObjectCountProperty(
      const std::string& baseKey, std::optional<foundation::HabitatObjectType> type = std::nullopt);
  TrackedPropertyReadOnly<int32_t>& GetBuildingCountPerDecorationTypeProperty(foundation::DecorationType type);
  TrackedPropertyReadOnly<int32_t>& GetAnimalFeedCountProperty(foundation::AnimalType type);
  // By animal type, by age and gender, or by all three: a part not given contributes nothing to the
  // sub-key ("TyrannosaurusRex", "AdultFemale", "TyrannosaurusRexAdultFemale"; "Adult" alone is a
  // sub-key of its own that no handler raises).
  TrackedPropertyReadOnly<int32_t>& GetSpecificFamilyMemberCountProperty(
      std::optional<foundation::AnimalType> type, std::optional<foundation::AnimalAge> age = std::nullopt,
      std::optional<foundation::AnimalGender> gender = std::nullopt);
  TrackedPropertyReadOnly<int32_t>& GetSpecificFamilyMemberBreedCountProperty(
      std::optional<foundation::AnimalType> type, std::optional<foundation::AnimalAge> age = std::nullopt,
      std::optional<foundation::AnimalGender> gender = std::nullopt);

  // The sub-keys of the upgrade counters: "name_" + base key, and "type_" + the type group's name.
  static std::string NameId(const std::string& baseKey);
  static std::string TypeId(foundation::BuildingType type);

  persistence::StorageDictionary Serialize() const override;

 private:
  TrackedIntProperty& Counter(std::string_view key);
  TrackedDictionaryIntProperty& Dictionary(std::string_view key);
  void HandleBuilding(const IBuildingDescription& building, int32_t delta, bool withModules);
  void HandleBuildingUpgrades(const IBuildingDescription& building, int32_t level, int32_t delta, bool allLevels);
  // The upgrade-level dictionary of a level, or none (logged) for a level without one.
  TrackedDictionaryIntProperty* UpgradeLevelDictionary(int32_t level);
  void AddFamilyMember(std::string_view dictionary, foundation::AnimalType type,
                       std::optional<foundation::AnimalAge> age, std::optional<foundation::AnimalGender> gender,
                       int32_t delta);

  OrderedMap<std::string, std::unique_ptr<TrackedIntProperty>> _counters;
  OrderedMap<std::string, TrackedDictionaryIntProperty> _dictionaries;
  // Answers a query for an unknown counter key without adding it to the save.
  TrackedIntProperty _unknownCounter;
};

}  // namespace fernwake::economy

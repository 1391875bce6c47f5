/*
 * Keeps running counts of what happens to buildings, roads, habitats and animals, and hands them
 * out as tracked properties. Single counters and dictionaries of counters sit in two maps that the
 * constructor fills under fixed keys; the raising methods look an entry up by key and add a signed
 * delta. Placing from the warehouse and removing share one routine, called with +1 and -1, so both
 * must touch the same entries for the counts to cancel. Queries return references into those maps
 * rather than copies of the numbers. Serialize writes both maps over what the base class holds.
 */
#include "economy/stats/building_stats.h"

#include <algorithm>
#include <cstdint>

#include "economy/stats/stats_keys.h"
#include "host/core/log.h"

namespace fernwake::economy {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalType;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::HabitatObjectType;
namespace EE = foundation::EnumExtensions;

namespace {

// Each name is both the storage key and the key Counter looks up, so a new counter has to be
// listed here before anything raises it. Renaming one makes the constructor read a different
// entry, and a count saved under the old name is no longer picked up.
constexpr std::string_view kSingleCounters[] = {
    "NumberOfHabitatBuildingsBuilt", "NumberOfFacilityBuildingsBuilt", "NumberOfDecorationBuildingsBuilt",
    "NumberOfRoadsBuilt", "NumberOfTimesAnimalsFed", "NumberOfTimesFamilyMemberAdded", "NumberOfTimesHabitatToyAdded",
    "NumberOfTimesHabitatSleepingHutAdded", "NumberOfTimesHabitatDecorationAdded", "NumberOfUpgrades",
    "NumberOfMaxLevelFacilityUpgrades", "NumberOfFacilityUpgrades", "GlobalBuildingsBuilt",
    "NumberOfGoldBuildingsBuilt", "NumberOfTimesCashProfitCollected", "NumberOfTimesAppealCollected",
    "NumberOfTimesMeatCollected", "NumberOfTimesFishCollected", "NumberOfTimesVegetablesCollected",
    "NumberOfTimesTrashCanEmptied", "NumberOfTimesSpecialDecorationsRestored", "NumberOfTimesPowerReplenished",
    "NumberOfTimesEntranceProfitCollected", "HabitatCountWithAllItems", "HabitatCountWithAllFamilyMembers",
    "NumberOfTimesBreedingChanceIncreased", "NumberOfTimesBreedingAttempted", "NumberOfTimesEntranceMaxProfitCollected",
    "NumberOfVisitorsGuided", "NumberOfRareDecorationBuildingsBuilt", "NumberOfRareFacilityBuildingsBuilt",
    "NumberOfTimesPlayedInGiftShop", "NumberOfTimesBreedingSuccessful", "NumberOfRareFacilityBuildingsOnIsland",
    "NumberOfFacilityBuildingsOnIsland", "NumberOfHabitatBuildingsOnIsland", "NumberOfDecorationBuildingsOnIsland",
    "NumberOfBuildingsOnIsland",
};
// The array takes its size from its initialisers, so this stops the build when a key is added or
// dropped without changing the number.
static_assert(std::size(kSingleCounters) == 38);

// The sub-keys differ by dictionary: the base key for build, move, road and employee counts, the
// base key with or without an object type for habitat objects, enum names for feeding and
// decorations, and NameId or TypeId for upgrades.
constexpr std::string_view kBuildCountPerBuilding = "BuildCountPerBuilding";
constexpr std::string_view kMoveCountPerBuilding = "MoveCountPerBuilding";
constexpr std::string_view kConnectedToRoadCountPerBuilding = "ConnectedToRoadCountPerBuilding";
constexpr std::string_view kProvidedWithEmployeesCountPerBuilding = "ProvidedWithEmployeesCountPerBuilding";
constexpr std::string_view kHabitatObjectCountPerBuilding = "HabitatObjectCountPerBuilding";
constexpr std::string_view kFeedCountPerAnimal = "FeedCountPerAnimal";
constexpr std::string_view kFamilyMemberCountPerAnimal = "FamilyMemberCountPerAnimal";
constexpr std::string_view kFamilyMemberBreedCountPerAnimal = "FamilyMemberBreedCountPerAnimal";
constexpr std::string_view kBuildCountPerDecorationType = "BuildCountPerDecorationType";
constexpr std::string_view kBuildCountPerDecorationOnIslandType = "BuildCountPerDecorationOnIslandType";
constexpr std::string_view kUpgradeCountPerBuilding = "UpgradeCountPerBuilding";
// Level N is at index N - 1.
constexpr std::string_view kUpgradeLevelKeys[] = {"BuildCountUpgradeLevel1", "BuildCountUpgradeLevel2",
                                                  "BuildCountUpgradeLevel3", "BuildCountUpgradeLevel4",
                                                  "BuildCountUpgradeLevel5"};
// UpgradeLevelDictionary checks a level only against MaxTrackedUpgradeLevel before indexing this
// table, so a shorter table would be read past its end.
static_assert(std::size(kUpgradeLevelKeys) == BuildingStats::MaxTrackedUpgradeLevel);

// The upgrade-level dictionaries are not listed here; the constructor loads them in a loop of
// their own.
constexpr std::string_view kDictionaries[] = {
    kBuildCountPerBuilding,          kMoveCountPerBuilding,        kConnectedToRoadCountPerBuilding,
    kProvidedWithEmployeesCountPerBuilding, kHabitatObjectCountPerBuilding, kFeedCountPerAnimal,
    kFamilyMemberCountPerAnimal,     kFamilyMemberBreedCountPerAnimal, kBuildCountPerDecorationType,
    kBuildCountPerDecorationOnIslandType, kUpgradeCountPerBuilding,
};

struct CollectedCounter {
  CurrencyType type;
  std::string_view key;
};
// A currency without a row is ignored by CurrenciesCollected. Each key must also appear in
// kSingleCounters.
constexpr CollectedCounter kCollectedCounters[] = {
    {CurrencyType::Cash, "NumberOfTimesCashProfitCollected"},
    {CurrencyType::Appeal, "NumberOfTimesAppealCollected"},
    {CurrencyType::FoodMeat, "NumberOfTimesMeatCollected"},
    {CurrencyType::FoodFish, "NumberOfTimesFishCollected"},
    {CurrencyType::FoodVegetables, "NumberOfTimesVegetablesCollected"},
};

bool IsRare(const IBuildingDescription& building) { return building.Rarity() == BuildingRarity::Rare; }
// Employee lounges pass here, which puts them in the on-island and maximum-level facility counts.
// BuildingUpgraded compares with Facility directly instead, to leave them out.
bool IsFacility(BuildingCategory category) {
  return category == BuildingCategory::Facility || category == BuildingCategory::EmployeeLounge;
}

// A family-member sub-key: animal type, age and gender names joined; a part not given contributes nothing.
std::string FamilyKey(std::optional<AnimalType> type, std::optional<AnimalAge> age,
                      std::optional<AnimalGender> gender) {
  // The parts are joined in a fixed order without a separator. Raising and querying both build
  // their keys here, so a change of order would move new counts away from the saved ones.
  std::string key;
  if (type) key += EE::EnumName(*type);
  if (age) key += EE::EnumName(*age);
  if (gender) key += EE::EnumName(*gender);
  return key;
}

}  // namespace

// The base class receives the storage before the body runs, and the Read calls then take their
// values from it. The level dictionaries go into the same map as the others, so Dictionary finds
// them in the same way.
BuildingStats::BuildingStats(persistence::StorageDictionary storage) : BaseStats(std::move(storage), StorageKey) {
  for (std::string_view key : kSingleCounters) _counters.insert_or_assign(std::string(key), ReadTrackedInt(key));
  for (std::string_view key : kDictionaries) _dictionaries.insert_or_assign(std::string(key), ReadIntDictionary(key));
  for (std::string_view key : kUpgradeLevelKeys)
    _dictionaries.insert_or_assign(std::string(key), ReadIntDictionary(key));
}

// For keys written in this file, which must have been loaded by the constructor. Keys that come
// from callers go through GetCounter, which copes with an unknown one.
TrackedIntProperty& BuildingStats::Counter(std::string_view key) { return *_counters.at(std::string(key)); }

// Only the outer key has to exist already; a missing sub-key is created by GetValue on the result.
TrackedDictionaryIntProperty& BuildingStats::Dictionary(std::string_view key) {
  return _dictionaries.at(std::string(key));
}

// The prefix keeps a building's own entry apart from a type group's entry, since both kinds share
// the upgrade dictionaries.
std::string BuildingStats::NameId(const std::string& baseKey) { return "name_" + baseKey; }

// The type is reduced to its group first, so all types of one group add to a single entry.
std::string BuildingStats::TypeId(BuildingType type) { return "type_" + BuildingTypeName(EE::ToBuildingTypeGroup(type)); }

// ---- raising ----

void BuildingStats::HandleNewBuilding(const IBuildingDescription& building) {
  // The built counters are raised only in this method, while the on-island ones are left to
  // HandleBuilding. A rare decoration that is built, removed and placed again from the warehouse
  // ends with 1 in NumberOfDecorationBuildingsBuilt and 1 in NumberOfDecorationBuildingsOnIsland.
  const bool rare = IsRare(building);
  Counter("GlobalBuildingsBuilt").Increment(1);
  if (rare) Counter("NumberOfGoldBuildingsBuilt").Increment(1);
  // Rare facilities and rare decorations have a counter of their own; a rare habitat shows up only
  // in the overall rare count raised above.
  switch (building.Category()) {
    case BuildingCategory::Habitat: Counter("NumberOfHabitatBuildingsBuilt").Increment(1); break;
    case BuildingCategory::Facility:
    case BuildingCategory::EmployeeLounge:
      Counter("NumberOfFacilityBuildingsBuilt").Increment(1);
      if (rare) Counter("NumberOfRareFacilityBuildingsBuilt").Increment(1);
      break;
    case BuildingCategory::Decoration:
      Counter("NumberOfDecorationBuildingsBuilt").Increment(1);
      Dictionary(kBuildCountPerDecorationType).GetValue(EE::EnumName(building.DecorationType())).Increment(1);
      if (rare) Counter("NumberOfRareDecorationBuildingsBuilt").Increment(1);
      break;
    case BuildingCategory::Other: break;
  }
  // A new building has no unlocked slots, objects or upgrades yet.
  HandleBuilding(building, 1, false);
}

// The building may come back with upgrades and unlocked slots, so its modules are counted too. The
// built counters stay as they are, because nothing new was constructed.
void BuildingStats::HandleWarehouseBuilding(const IBuildingDescription& building) { HandleBuilding(building, 1, true); }

// Subtracts what the description reports at the moment of the call, so it has to be called while
// the building still shows its level and unlocked objects and slots. If they were reset first,
// their counts would stay behind.
void BuildingStats::BuildingRemoved(const IBuildingDescription& building) { HandleBuilding(building, -1, true); }

void BuildingStats::HandleBuilding(const IBuildingDescription& building, int32_t delta, bool withModules) {
  // This count falls again on removal, so it tells how many buildings with this base key stand
  // now, not how many were ever built.
  Dictionary(kBuildCountPerBuilding).GetValue(building.BaseKey()).Increment(delta);
  Counter("NumberOfBuildingsOnIsland").Increment(delta);
  // Named for facilities, but it counts every rare building.
  if (IsRare(building)) Counter("NumberOfRareFacilityBuildingsOnIsland").Increment(delta);
  const BuildingCategory category = building.Category();
  if (category == BuildingCategory::Habitat) Counter("NumberOfHabitatBuildingsOnIsland").Increment(delta);
  if (IsFacility(category)) Counter("NumberOfFacilityBuildingsOnIsland").Increment(delta);
  if (category == BuildingCategory::Decoration) {
    Counter("NumberOfDecorationBuildingsOnIsland").Increment(delta);
    // The on-island twin of BuildCountPerDecorationType, which HandleNewBuilding alone raises and
    // a removal leaves untouched.
    Dictionary(kBuildCountPerDecorationOnIslandType).GetValue(EE::EnumName(building.DecorationType())).Increment(delta);
  }
  if (!withModules) return;

  if (category == BuildingCategory::Habitat) {
    // Applies the same handlers as a single unlock, once for each unlocked object. Removing a
    // habitat with two unlocked toys therefore lowers NumberOfTimesHabitatToyAdded by 2, although
    // that counter is named for additions.
    for (const HabitatObjectState& object : building.HabitatObjects()) {
      if (object.Unlocked) HandleHabitatItem(building, object.Type, delta);
    }
    HandleAllHabitatItems(building, delta);
    // Locked slots are skipped because they were never counted as family members. As with the
    // objects, a removal lowers NumberOfTimesFamilyMemberAdded.
    for (const AnimalSlotState& slot : building.AnimalSlots()) {
      if (slot.Unlocked) HandleSpecificFamilyMember(slot.Type, slot.Age, slot.Gender, delta);
    }
    HandleAllHabitatFamilyMembers(building, delta);
  }
  // Passes true so that each level the building has reached is added or taken off, not just its
  // current one.
  if (std::optional<UpgradeLevelState> upgrade = building.UpgradeModule())
    HandleBuildingUpgrades(building, upgrade->Level, delta, true);
}

// The two counters raised here count upgrade events and are not lowered when the building is
// removed. Only the new level is passed on, since the lower ones were counted when they were
// reached.
void BuildingStats::BuildingUpgraded(const IBuildingDescription& building, int32_t level) {
  Counter("NumberOfUpgrades").Increment(1);
  if (building.Category() == BuildingCategory::Facility) Counter("NumberOfFacilityUpgrades").Increment(1);
  HandleBuildingUpgrades(building, level, 1, false);
}

// Counts a building under each level it has passed, so BuildCountUpgradeLevel2 holds the buildings
// that reached level 2 or more, not those exactly at it. Removing a level 3 building takes 1 from
// the entries of levels 1, 2 and 3 and 3 from the upgrade count, for both ids.
void BuildingStats::HandleBuildingUpgrades(const IBuildingDescription& building, int32_t level, int32_t delta,
                                           bool allLevels) {
  const std::string ids[] = {NameId(building.BaseKey()), TypeId(building.Type())};
  auto handle = [&](int32_t handled) {
    // Looked up once per level, outside the id loop, so a level without a dictionary is logged
    // once and not once per id. The upgrade count is still changed in that case.
    TrackedDictionaryIntProperty* levelCounts = UpgradeLevelDictionary(handled);
    for (const std::string& id : ids) {
      Dictionary(kUpgradeCountPerBuilding).GetValue(id).Increment(delta);
      if (levelCounts) levelCounts->GetValue(id).Increment(delta);
    }
  };
  if (allLevels) {
    // Levels above the tracked ones only add to the upgrade count: added in one step, so a
    // damaged stored level costs no loop of its size.
    const int32_t tracked = std::clamp(level, 0, MaxTrackedUpgradeLevel);
    // A level of 0 or below is clamped to 0, so the loop does not run and nothing is counted.
    for (int32_t l = 1; l <= tracked; ++l) handle(l);
    if (level > tracked) {
      // The product is formed in 64 bits and narrowed through an unsigned type, so a huge level
      // wraps instead of overflowing a signed int. With level 7 and delta -1 the loop takes off 5
      // and this is -2, making -7 in all.
      const auto rest = static_cast<int32_t>(
          static_cast<uint32_t>(static_cast<int64_t>(level - tracked) * static_cast<int64_t>(delta)));
      for (const std::string& id : ids) Dictionary(kUpgradeCountPerBuilding).GetValue(id).Increment(rest);
    }
  } else {
    handle(level);
  }
  // Compares the module's own level with its maximum, not the level argument, so during an upgrade
  // the description must already report the new level. On removal the same test takes the building
  // off the count again.
  if (IsFacility(building.Category())) {
    std::optional<UpgradeLevelState> upgrade = building.UpgradeModule();
    if (upgrade && upgrade->Level == upgrade->MaxLevel) Counter("NumberOfMaxLevelFacilityUpgrades").Increment(delta);
  }
}

// Callers must handle the null result, which both use to fall back on the upgrade count alone.
// Level 3 gives index 2, and level 0 or 6 gives null.
TrackedDictionaryIntProperty* BuildingStats::UpgradeLevelDictionary(int32_t level) {
  if (level >= 1 && level <= MaxTrackedUpgradeLevel) return &Dictionary(kUpgradeLevelKeys[level - 1]);
  host::EngineLog::Error("There is no support for upgrade level " + std::to_string(level) +
                         " in _trackedUpgradeLevelKeys");
  return nullptr;
}

void BuildingStats::BuildingMoved(const IBuildingDescription& building) {
  Dictionary(kMoveCountPerBuilding).GetValue(building.BaseKey()).Increment(1);
}

// Counted per base key, not per building: two connected buildings of one kind give 2. Nothing here
// remembers which building was connected, so the caller must report each connection and each loss
// exactly once.
void BuildingStats::BuildingRoadConnectionAdded(const std::string& baseKey) {
  Dictionary(kConnectedToRoadCountPerBuilding).GetValue(baseKey).Increment(1);
}
void BuildingStats::BuildingRoadConnectionRemoved(const std::string& baseKey) {
  Dictionary(kConnectedToRoadCountPerBuilding).GetValue(baseKey).Increment(-1);
}
// Needs the same strict pairing with BuildingEmployeesRemoved as the road connections.
void BuildingStats::BuildingEmployeesAdded(const std::string& baseKey) {
  Dictionary(kProvidedWithEmployeesCountPerBuilding).GetValue(baseKey).Increment(1);
}
void BuildingStats::BuildingEmployeesRemoved(const std::string& baseKey) {
  Dictionary(kProvidedWithEmployeesCountPerBuilding).GetValue(baseKey).Increment(-1);
}

// A crossing counts as two roads. Removal subtracts by the same test, so a tile must give the same
// answer for IsCrossing both times or the total drifts.
void BuildingStats::RoadAdded(const IRoadTileDescription& road) {
  Counter("NumberOfRoadsBuilt").Increment(road.IsCrossing() ? 2 : 1);
}
void BuildingStats::RoadRemoved(const IRoadTileDescription& road) {
  Counter("NumberOfRoadsBuilt").Increment(road.IsCrossing() ? -2 : -1);
}

void BuildingStats::CurrenciesCollected(const app::Currencies& currencies, bool stackable) {
  for (const CollectedCounter& row : kCollectedCounters) {
    // Without this check, a currency that was not collected would still add 1 in the case that is
    // not stackable.
    if (!currencies.Contains(row.type)) continue;
    // Stackable collections add the amount and others add one per call: 250 cash raises the
    // counter by 250 or by 1.
    Counter(row.key).Increment(stackable ? WrapToInt(currencies.GetValue(row.type)) : 1);
  }
}

void BuildingStats::ZooEntranceProfitCollected(bool wasMaxed) {
  Counter("NumberOfTimesEntranceProfitCollected").Increment(1);
  // A maxed collection raises both counters, so the maxed count is a part of the total.
  if (wasMaxed) Counter("NumberOfTimesEntranceMaxProfitCollected").Increment(1);
}

// Independent of AnimalFed, which counts per animal type; neither calls the other, so a feeding
// reaches both counts only when both are reported.
void BuildingStats::AnimalsFed() { Counter("NumberOfTimesAnimalsFed").Increment(1); }

void BuildingStats::AnimalFed(AnimalType type) {
  Dictionary(kFeedCountPerAnimal).GetValue(EE::EnumName(type)).Increment(1);
}

// Raises three sub-keys so that queries by type, by age and gender, or by all three need no
// summing. An adult female adds to her type's entry, to the shared AdultFemale entry and to the
// entry that joins the two.
void BuildingStats::AddFamilyMember(std::string_view dictionary, AnimalType type, std::optional<AnimalAge> age,
                                    std::optional<AnimalGender> gender, int32_t delta) {
  TrackedDictionaryIntProperty& counts = Dictionary(dictionary);
  counts.GetValue(FamilyKey(type, std::nullopt, std::nullopt)).Increment(delta);
  counts.GetValue(FamilyKey(std::nullopt, age, gender)).Increment(delta);
  counts.GetValue(FamilyKey(type, age, gender)).Increment(delta);
}

void BuildingStats::HandleSpecificFamilyMember(AnimalType type, std::optional<AnimalAge> age,
                                               std::optional<AnimalGender> gender, int32_t delta) {
  AddFamilyMember(kFamilyMemberCountPerAnimal, type, age, gender, delta);
  Counter("NumberOfTimesFamilyMemberAdded").Increment(delta);
}

// Writes to the breeding dictionary only. An animal that also joins a habitat is counted there by
// a separate call to HandleSpecificFamilyMember.
void BuildingStats::HandleSpecificFamilyMemberBred(AnimalType type, std::optional<AnimalAge> age,
                                                   std::optional<AnimalGender> gender) {
  AddFamilyMember(kFamilyMemberBreedCountPerAnimal, type, age, gender, 1);
  Counter("NumberOfTimesBreedingSuccessful").Increment(1);
}

void BuildingStats::HandleHabitatItem(const IBuildingDescription& habitat, HabitatObjectType type, int32_t delta) {
  switch (type) {
    case HabitatObjectType::Toy: Counter("NumberOfTimesHabitatToyAdded").Increment(delta); break;
    case HabitatObjectType::SleepingHut: Counter("NumberOfTimesHabitatSleepingHutAdded").Increment(delta); break;
    case HabitatObjectType::Decoration: Counter("NumberOfTimesHabitatDecorationAdded").Increment(delta); break;
    // A type without a counter of its own is still counted in the dictionary below.
    default: break;
  }
  TrackedDictionaryIntProperty& counts = Dictionary(kHabitatObjectCountPerBuilding);
  // The bare base key holds the sum over all object types: two toys and one sleeping hut give 3
  // here, and 2 and 1 under the keys that carry the type.
  counts.GetValue(habitat.BaseKey()).Increment(delta);
  counts.GetValue(habitat.BaseKey() + EE::EnumName(type)).Increment(delta);
}

// One locked object ends the method without counting; a habitat that lists no objects is counted.
// Nothing records that a habitat was already counted, so after an unlock this should be called
// once, when the last object opens.
void BuildingStats::HandleAllHabitatItems(const IBuildingDescription& habitat, int32_t delta) {
  for (const HabitatObjectState& object : habitat.HabitatObjects()) {
    if (!object.Unlocked) return;
  }
  Counter("HabitatCountWithAllItems").Increment(delta);
}

void BuildingStats::HandleAllHabitatFamilyMembers(const IBuildingDescription& habitat, int32_t delta) {
  if (habitat.IsHabitatUpgradeAtMaxLevel()) Counter("HabitatCountWithAllFamilyMembers").Increment(delta);
}

// Adds the caller's delta, unlike the single actions that follow, which add one per call.
void BuildingStats::BreedingChanceIncreased(int32_t delta) {
  Counter("NumberOfTimesBreedingChanceIncreased").Increment(delta);
}
// Counts attempts only; a success is counted by HandleSpecificFamilyMemberBred.
void BuildingStats::BreedingAttempted() { Counter("NumberOfTimesBreedingAttempted").Increment(1); }
void BuildingStats::TrashCanEmptied() { Counter("NumberOfTimesTrashCanEmptied").Increment(1); }
void BuildingStats::PowerReplenished() { Counter("NumberOfTimesPowerReplenished").Increment(1); }
void BuildingStats::RestoredSpecialDecoration() { Counter("NumberOfTimesSpecialDecorationsRestored").Increment(1); }
void BuildingStats::VisitorGuided() { Counter("NumberOfVisitorsGuided").Increment(1); }
void BuildingStats::PlayedInGiftShop() { Counter("NumberOfTimesPlayedInGiftShop").Increment(1); }

// ---- queries ----

TrackedPropertyReadOnly<int32_t>& BuildingStats::GetCounter(std::string_view key) {
  // Uses find because the key comes from outside and may not exist.
  auto it = _counters.find(std::string(key));
  if (it != _counters.end()) return *it->second;
  host::EngineLog::Error("[BuildingStats] There is no counter '" + std::string(key) + "'.");
  return _unknownCounter;
}

TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingCountProperty(const std::string& baseKey) {
  return Dictionary(kBuildCountPerBuilding).GetValue(baseKey);
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetMoveCountPerBuilding(const std::string& baseKey) {
  return Dictionary(kMoveCountPerBuilding).GetValue(baseKey);
}
// Answers for one building's base key; the totals per type group sit in the same dictionary under
// TypeId.
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetUpgradeCountPerBuilding(const std::string& baseKey) {
  return Dictionary(kUpgradeCountPerBuilding).GetValue(NameId(baseKey));
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetSpecificBuildingCountPerUpgradeLevel(const std::string& baseKey,
                                                                                        int32_t level) {
  return GetBuildingCountPerUpgradeLevel(NameId(baseKey), level);
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingTypeCountPerUpgradeLevel(BuildingType type,
                                                                                    int32_t level) {
  return GetBuildingCountPerUpgradeLevel(TypeId(type), level);
}
// The id must already carry its name_ or type_ prefix, as the two methods above supply it. A bare
// base key would create a new entry at 0 that no handler raises.
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingCountPerUpgradeLevel(const std::string& id,
                                                                                int32_t level) {
  if (TrackedDictionaryIntProperty* counts = UpgradeLevelDictionary(level)) return counts->GetValue(id);
  return Dictionary(kUpgradeCountPerBuilding).GetValue(id);
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingConnectedToRoadCountProperty(const std::string& baseKey) {
  return Dictionary(kConnectedToRoadCountPerBuilding).GetValue(baseKey);
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingProvidedWithEmployeesCountProperty(
    const std::string& baseKey) {
  return Dictionary(kProvidedWithEmployeesCountPerBuilding).GetValue(baseKey);
}
// Without a type this answers the total over all object types of that building.
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingHabitatObjectCountProperty(
    const std::string& baseKey, std::optional<HabitatObjectType> type) {
  return Dictionary(kHabitatObjectCountPerBuilding).GetValue(type ? baseKey + EE::EnumName(*type) : baseKey);
}
// Reads the built count, which does not fall when a decoration is removed.
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetBuildingCountPerDecorationTypeProperty(
    foundation::DecorationType type) {
  return Dictionary(kBuildCountPerDecorationType).GetValue(EE::EnumName(type));
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetAnimalFeedCountProperty(AnimalType type) {
  return Dictionary(kFeedCountPerAnimal).GetValue(EE::EnumName(type));
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetSpecificFamilyMemberCountProperty(
    std::optional<AnimalType> type, std::optional<AnimalAge> age, std::optional<AnimalGender> gender) {
  return Dictionary(kFamilyMemberCountPerAnimal).GetValue(FamilyKey(type, age, gender));
}
TrackedPropertyReadOnly<int32_t>& BuildingStats::GetSpecificFamilyMemberBreedCountProperty(
    std::optional<AnimalType> type, std::optional<AnimalAge> age, std::optional<AnimalGender> gender) {
  return Dictionary(kFamilyMemberBreedCountPerAnimal).GetValue(FamilyKey(type, age, gender));
}

// Starts from the stored dictionary, so entries under keys that this class does not manage are
// carried over while its own are overwritten.
persistence::StorageDictionary BuildingStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  for (const auto& [key, counter] : _counters) storage.Set(key, counter->Value());
  for (const auto& [key, counts] : _dictionaries) storage.Set(key, counts.ToDictionary());
  return storage;
}

}  // namespace fernwake::economy

/*
 * Checks the building counters that BuildingStats keeps when buildings and roads are placed,
 * upgraded, emptied of profit or removed. Some counters describe what stands on the island and
 * must fall again on removal; others record what was ever done and only grow. Tests feed fake
 * buildings to the handlers and read the results through the live counters, the typed queries or
 * the serialized node.
 */
#include "economy/stats/building_stats.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"
#include "stats_fixture.h"

namespace fernwake::economy {
namespace {

using foundation::AnimalAge;
using foundation::AnimalGender;
using foundation::AnimalType;
using foundation::BuildingRarity;
using foundation::BuildingType;
using foundation::HabitatObjectType;
using persistence::StorageDictionary;
using testing::FakeBuilding;
using testing::FakeRoad;

class BuildingStatsTest : public testing::StatsTest {
 protected:
  int32_t Count(std::string_view key) { return stats.GetCounter(key).Value(); }
  // Reads the serialized counts and takes a missing sub-key as 0. The typed queries would store an
  // entry for a building they do not know, so this helper can look without changing the data.
  int32_t Entry(const char* dictionary, const std::string& subKey) {
    StorageDictionary node = stats.Serialize();
    auto counts = node.GetDictionary<int32_t>(dictionary);
    auto it = counts.find(subKey);
    return it == counts.end() ? 0 : it->second;
  }

  // Declared before stats, which is built from it.
  StorageDictionary node;
  BuildingStats stats{node};
};

FakeBuilding Facility(int32_t level, int32_t maxLevel) {
  FakeBuilding shop;
  shop.category = BuildingCategory::Facility;
  shop.baseKey = "iceCream";
  shop.type = BuildingType::Commercial;
  shop.upgrade = UpgradeLevelState{level, maxLevel};
  return shop;
}

// A building placed from the warehouse at its stored level counts every level up to it; a damaged
// level of billions must count in one step, not in a loop of its size.
TEST_F(BuildingStatsTest, PlacingAFacilityAtAStoredLevelCountsEveryLevelUpToIt) {
  struct Case {
    int32_t level;
    int32_t upgrades;
    int32_t atLevel5;
  };
  for (const Case& c : {Case{3, 3, 0}, Case{8, 8, 1}, Case{INT32_MAX, INT32_MAX, 1}, Case{-4, 0, 0}}) {
    SCOPED_TRACE(c.level);
    // Fresh statistics for each case, since the counts of one building key would otherwise add up
    // across the cases.
    BuildingStats fresh{StorageDictionary{}};
    FakeBuilding shop = Facility(c.level, 10);
    fresh.HandleWarehouseBuilding(shop);
    // Level 8 counts eight upgrades and, having passed level 5, one building at that level; level
    // 3 has not reached it. A negative level counts as none.
    EXPECT_EQ(fresh.GetUpgradeCountPerBuilding("iceCream").Value(), c.upgrades);
    EXPECT_EQ(fresh.GetSpecificBuildingCountPerUpgradeLevel("iceCream", 5).Value(), c.atLevel5);
    // Removal has to take off exactly what placement added, also for the extreme levels, or the
    // count would not return to 0.
    fresh.BuildingRemoved(shop);
    EXPECT_EQ(fresh.GetUpgradeCountPerBuilding("iceCream").Value(), 0);
  }
}

TEST_F(BuildingStatsTest, RemovingAMaxedLevelThreeFacilityTakesItsLevelsAndPlacingItBackRestoresThem) {
  FakeBuilding shop = Facility(0, 3);
  stats.HandleNewBuilding(shop);
  for (int32_t level = 1; level <= 3; ++level) {
    // The building already carries its new level when the handler is told of it, so its own level
    // and the argument agree.
    shop.upgrade->Level = level;
    stats.BuildingUpgraded(shop, level);
  }
  // Snapshot of the whole store, taken while the facility stands at level 3 of 3.
  const auto before = persistence::SaveGameSerialization::ToBytes(*stats.Serialize().InternalDictionary());

  const char* dictionaries[] = {"UpgradeCountPerBuilding", "BuildCountUpgradeLevel1", "BuildCountUpgradeLevel2",
                                "BuildCountUpgradeLevel3"};
  // Three upgrades in total, and one building that has passed each of the levels 1, 2 and 3.
  const int32_t expectedBefore[] = {3, 1, 1, 1};
  for (size_t i = 0; i < std::size(dictionaries); ++i) {
    // Every facility is counted twice, under its own name and under the sum of all facilities, and
    // both must move together.
    for (const char* id : {"name_iceCream", "type_AllFacilities"}) {
      EXPECT_EQ(Entry(dictionaries[i], id), expectedBefore[i]) << dictionaries[i] << " " << id;
    }
  }
  EXPECT_EQ(Count("NumberOfMaxLevelFacilityUpgrades"), 1);

  stats.BuildingRemoved(shop);
  for (const char* id : {"name_iceCream", "type_AllFacilities"}) {
    for (const char* dictionary : dictionaries) EXPECT_EQ(Entry(dictionary, id), 0) << dictionary << " " << id;
  }
  EXPECT_EQ(Count("NumberOfMaxLevelFacilityUpgrades"), 0);
  EXPECT_EQ(Count("NumberOfFacilityBuildingsOnIsland"), 0);
  EXPECT_EQ(Count("NumberOfBuildingsOnIsland"), 0);
  // What only grows stays.
  EXPECT_EQ(Count("GlobalBuildingsBuilt"), 1);
  EXPECT_EQ(Count("NumberOfFacilityBuildingsBuilt"), 1);
  EXPECT_EQ(Count("NumberOfUpgrades"), 3);
  EXPECT_EQ(Count("NumberOfFacilityUpgrades"), 3);

  stats.HandleWarehouseBuilding(shop);
  // Comparing bytes covers the growing counters too: placing from the warehouse brings back the
  // island counts but must not raise GlobalBuildingsBuilt above 1 or NumberOfUpgrades above 3.
  EXPECT_EQ(persistence::SaveGameSerialization::ToBytes(*stats.Serialize().InternalDictionary()), before);
}

// The key names do not tell the whole rule. A rare habitat raises
// NumberOfRareFacilityBuildingsOnIsland although it is no facility, while
// NumberOfRareFacilityBuildingsBuilt stays at 0.
TEST_F(BuildingStatsTest, ARareHabitatCountsInTheRareOnIslandCounterButNotAsARareFacility) {
  FakeBuilding habitat;
  habitat.category = BuildingCategory::Habitat;
  habitat.baseKey = "rexHabitat";
  habitat.type = BuildingType::Habitat;
  habitat.rarity = BuildingRarity::Rare;
  stats.HandleNewBuilding(habitat);
  for (const char* key : {"GlobalBuildingsBuilt", "NumberOfGoldBuildingsBuilt", "NumberOfHabitatBuildingsBuilt",
                          "NumberOfBuildingsOnIsland", "NumberOfRareFacilityBuildingsOnIsland",
                          "NumberOfHabitatBuildingsOnIsland"}) {
    EXPECT_EQ(Count(key), 1) << key;
  }
  EXPECT_EQ(Count("NumberOfRareFacilityBuildingsBuilt"), 0);
  EXPECT_EQ(stats.GetBuildingCountProperty("rexHabitat").Value(), 1);
}

TEST_F(BuildingStatsTest, AHabitatFromTheWarehouseCountsItsUnlockedObjectsAndSlots) {
  FakeBuilding habitat;
  habitat.category = BuildingCategory::Habitat;
  habitat.baseKey = "rexHabitat";
  habitat.type = BuildingType::Habitat;
  // The last value of each object and slot says whether it is unlocked. Both objects are, but only
  // one of the two slots, so the habitat has all items and not all family members.
  habitat.objects = {{HabitatObjectType::Toy, true}, {HabitatObjectType::SleepingHut, true}};
  habitat.slots = {{AnimalType::TyrannosaurusRex, AnimalAge::Adult, AnimalGender::Female, true},
                   {AnimalType::TyrannosaurusRex, AnimalAge::Baby, AnimalGender::Male, false}};
  habitat.upgrade = UpgradeLevelState{1, 2};
  stats.HandleWarehouseBuilding(habitat);

  EXPECT_EQ(Count("NumberOfTimesHabitatToyAdded"), 1);
  EXPECT_EQ(Count("NumberOfTimesHabitatSleepingHutAdded"), 1);
  EXPECT_EQ(Count("HabitatCountWithAllItems"), 1);
  EXPECT_EQ(Count("NumberOfTimesFamilyMemberAdded"), 1);
  EXPECT_EQ(Count("HabitatCountWithAllFamilyMembers"), 0);
  EXPECT_EQ(stats.GetBuildingHabitatObjectCountProperty("rexHabitat").Value(), 2);
  EXPECT_EQ(stats.GetBuildingHabitatObjectCountProperty("rexHabitat", HabitatObjectType::Toy).Value(), 1);
  // One unlocked slot is counted under several sub-keys: the animal alone, age with gender, and
  // all three joined. Each combination needs its own entry because a query reads one sub-key and
  // does not add up others.
  EXPECT_EQ(stats.GetSpecificFamilyMemberCountProperty(AnimalType::TyrannosaurusRex).Value(), 1);
  EXPECT_EQ(stats.GetSpecificFamilyMemberCountProperty(std::nullopt, AnimalAge::Adult, AnimalGender::Female).Value(), 1);
  EXPECT_EQ(Entry("FamilyMemberCountPerAnimal", "TyrannosaurusRexAdultFemale"), 1);
  EXPECT_EQ(stats.GetBuildingTypeCountPerUpgradeLevel(BuildingType::Habitat, 1).Value(), 1);
  // A query by age alone reads its own sub-key, which no handler raises.
  EXPECT_EQ(stats.GetSpecificFamilyMemberCountProperty(std::nullopt, AnimalAge::Adult).Value(), 0);
  // The facility-only counter does not move for a habitat.
  EXPECT_EQ(Count("NumberOfMaxLevelFacilityUpgrades"), 0);
}

TEST_F(BuildingStatsTest, RoadsCollectionsAndUnknownLevels) {
  FakeRoad crossing{};
  crossing.crossing = true;
  stats.RoadAdded(crossing);
  // A crossing counts as two roads, and removing it takes both away.
  EXPECT_EQ(Count("NumberOfRoadsBuilt"), 2);
  stats.RoadRemoved(crossing);
  EXPECT_EQ(Count("NumberOfRoadsBuilt"), 0);

  // With true the collected amount is added, with false the collection counts once whatever its
  // size: Meat gives 30 + 1 = 31.
  stats.CurrenciesCollected(app::Currencies{app::Currency("FoodMeat", 30), app::Currency("Cash", 4)}, true);
  stats.CurrenciesCollected(app::Currencies("FoodMeat", 30), false);
  EXPECT_EQ(Count("NumberOfTimesMeatCollected"), 31);
  EXPECT_EQ(Count("NumberOfTimesCashProfitCollected"), 4);
  EXPECT_EQ(Count("NumberOfTimesAppealCollected"), 0);

  // Capturing starts here, so the list of errors below holds only what the upgrade to level 6
  // logs.
  host::LogCapture logs;
  FakeBuilding shop = Facility(6, 10);
  stats.BuildingUpgraded(shop, 6);
  EXPECT_EQ(logs.Texts(host::LogLevel::Error),
            std::vector<std::string>{"There is no support for upgrade level 6 in _trackedUpgradeLevelKeys"});
  // Level 6 has no counter of its own, but the upgrade still enters the total.
  EXPECT_EQ(stats.GetUpgradeCountPerBuilding("iceCream").Value(), 1);
  // The query for a level without a counter answers the upgrade count.
  EXPECT_EQ(&stats.GetSpecificBuildingCountPerUpgradeLevel("iceCream", 0), &stats.GetUpgradeCountPerBuilding("iceCream"));
}

// A query has a side effect: asking for an unknown building adds a zero entry that goes into the
// next save.
TEST_F(BuildingStatsTest, ReadingACountOfABuildingNeverBuiltStoresItsZeroEntry) {
  EXPECT_EQ(stats.GetBuildingCountProperty("neverBuilt").Value(), 0);
  // at throws for a missing key, so a count of 0 here proves the entry exists.
  EXPECT_EQ(stats.Serialize().GetDictionary<int32_t>("BuildCountPerBuilding").at("neverBuilt"), 0);
}

TEST_F(BuildingStatsTest, EveryCounterIsStoredAndReadBack) {
  StorageDictionary written = stats.Serialize();
  // A fresh object already writes all its entries, zeros included, so adding or dropping a stored
  // one changes this total.
  EXPECT_EQ(written.InternalDictionary()->size(), 38u + 16u);
  written.Set("NumberOfTimesTrashCanEmptied", 41);
  // Text where a number belongs: this counter must load as 0 with one error, without disturbing
  // the 41 beside it.
  written.Set("NumberOfRoadsBuilt", "damaged");
  host::LogCapture logs;
  BuildingStats again(written);
  EXPECT_EQ(again.GetCounter("NumberOfTimesTrashCanEmptied").Value(), 41);
  EXPECT_EQ(again.GetCounter("NumberOfRoadsBuilt").Value(), 0);
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 1u);
  // The fallback -1 would show up if the text were still stored; 0 means the next save holds a
  // readable number again.
  EXPECT_EQ(again.Serialize().Get<int32_t>("NumberOfRoadsBuilt", -1), 0);
}

}  // namespace
}  // namespace fernwake::economy

/*
 * Writes balance text for levelled buildings and puts a shop built from it on the test ground. A
 * test fills LevelLines, the text helpers turn them into records, and Use loads them behind the
 * park's own balance before it makes the building. Module then builds an upgrade module on that
 * building, so Use has to come first; SetUp does it with one default level. Money, popups and
 * sounds are read back through the small helpers at the end.
 */
#pragma once
// Ground for the levelled-building modules: the park tests' ground (real game state, statistics,
// cranes, step log and popups; the island and its test building kind), records of a facility and a
// lounge whose levels a test writes, and the facility as a building standing in Normal.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/records/building_properties.h"
#include "buildings/modules/building_sounds.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/park_fixture.h"

namespace fernwake::buildings::testing {

// One level of a facility or lounge record, as written in the balance.
struct LevelLines {
  std::string timedCost = "Cash,100";
  std::string instantCost = "Gold,5";
  std::string timedReward = "Cash,2";
  std::string instantReward = "Cash,3";
  std::string completionReward;  // none when empty
  double seconds = 60;
  int cranes = 1;
  bool suspend = true;
  std::string powerType = "None";
  int powerCost = 0;
  int maxPower = 0;
  int range = 0;
};

// Levels count from 0 in code and from 1 in the text: with key "shop" and at 0 the lines start
// with "shop.level1.", and the module under test later calls that level 0.
inline std::string LevelText(const std::string& key, const std::string& type, size_t at, const LevelLines& l) {
  const std::string k = key + ".level" + std::to_string(at + 1) + ".";
  std::string text = k + "type = " + type + "\n" + k + "timedUpgradeCost = " + l.timedCost + "\n" + k +
                     "instantUpgradeCost = " + l.instantCost + "\n" + k + "timedUpgradeReward = " + l.timedReward +
                     "\n" + k + "instantUpgradeReward = " + l.instantReward + "\n" + k +
                     "upgradeDurationSeconds = " + std::to_string(l.seconds) + "\n" + k +
                     "upgradeCranes = " + std::to_string(l.cranes) + "\n" + k +
                     "suspendBuildingWhileUpgrading = " + (l.suspend ? "true" : "false") + "\n";
  if (!l.completionReward.empty()) text += k + "upgradeCompletionReward = " + l.completionReward + "\n";
  // A facility level carries profit and power, any other level type a range. The profit numbers
  // are fixed at 5 stacks of Cash 10 per 60 s, so a test that needs others has to bring its own
  // level objects.
  if (type == "facilityLevel") {
    text += k + "profitMaxStacks = 5\n" + k + "profitIntervalSeconds = 60\n" + k + "profitPerStack = [Cash,10]\n" +
            k + "powerType = " + l.powerType + "\n" + k + "powerCost = " + std::to_string(l.powerCost) + "\n" + k +
            "maxPower = " + std::to_string(l.maxPower) + "\n" + k + "powerReplenishCashCost = 50\n";
  } else {
    text += k + "range = " + std::to_string(l.range) + "\n";
  }
  return text;
}

// Writes the lines of the building itself, then one block per level in vector order, so the
// position in the vector is the level. The number of employees is written for a commercial
// building alone.
inline std::string RecordText(const std::string& key, const std::string& type, const std::string& levelType,
                              const std::vector<LevelLines>& levels) {
  std::string text = key + ".type = " + type + "\n" + key + ".blocksX = 1\n" + key + ".blocksY = 1\n" + key +
                     ".surface = Grass\n" + key + ".constructionDurationSeconds = 10\n" + key +
                     ".demolishDurationSeconds = 10\n" + key + ".stringReference = " + key + "\n" + key +
                     ".buildingRarity = Common\n" + key + ".availability = Shop\n" + key + ".goldCostAtMax = 40\n";
  if (type == "commercial") text += key + ".employeesNeeded = 1\n";
  for (size_t i = 0; i < levels.size(); ++i) text += LevelText(key, levelType, i, levels[i]);
  return text;
}

// The records of one facility "shop" and one lounge "lounge".
inline std::string LevelledRecords(const std::vector<LevelLines>& shopLevels,
                                   const std::vector<LevelLines>& loungeLevels = {LevelLines{}}) {
  return RecordText("shop", "commercial", "facilityLevel", shopLevels) +
         RecordText("lounge", "employeeLounge", "employeeLoungeLevel", loungeLevels);
}

class CountingSounds final : public IBuildingSounds {
 public:
  void PlayUpgradeBuilding() override { ++upgrades; }
  int upgrades = 0;
};

// The park tests' ground with the levelled records, and the facility "shop" standing in Normal.
class LevelledBuildingTest : public ParkTest {
 protected:
  void SetUp() override { Use(LevelledRecords({LevelLines{}})); }
  // The record has to be loaded before Make looks up "shop". A test that calls this again gets a
  // new building, and references to the earlier one are dead from then on.
  void Use(const std::string& levelledRecords) {
    UseParkBalance(ParkBalance() + levelledRecords);
    building = Make("shop", {}, foundation::BuildingObtainSource::Initial);
  }
  void DropBuildings() override {
    // The module holds a reference to the building, so it goes first.
    module.reset();
    building.reset();
  }
  const app::FacilityBuildingProperties& ShopRecord() const {
    // The cast is to a reference: a record of another kind throws std::bad_cast here instead of
    // handing a null to the test.
    return dynamic_cast<const app::FacilityBuildingProperties&>(Record("shop"));
  }
  const app::EmployeeLoungeBuildingProperties& LoungeRecord() const {
    return dynamic_cast<const app::EmployeeLoungeBuildingProperties&>(Record("lounge"));
  }
  const app::TARNBuildingProperties& Record(const std::string& key) const {
    // The lookup result is dereferenced unchecked, so the key must be one that the loaded balance
    // defines.
    return *world->parts.properties.BuildingPropertiesList().GetBuildingProperties(key);
  }
  // An upgrade module of the shop on the node.
  UpgradeBuildingModule& Module(persistence::StorageDictionary node = {}) {
    // The old module is dropped before the new one is built; assignment alone would have both
    // alive for a moment, following the same building and runner. A reference from an earlier call
    // is invalid afterwards.
    module.reset();
    module = std::make_unique<UpgradeBuildingModule>(
        std::move(node), UpgradeBuildingModule::Levels(ShopRecord().LevelPropertiesList()), *building, popups, runner,
        timing, *world->gameState, world->parts.properties.GoldCostBucketsProperties().BuildingUpgradeBuckets(),
        *world->cranes, steps, *world->stats, &sounds);
    return *module;
  }
  void Fund(const char* currencies) {
    world->gameState->EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t Balance(const char* name) const { return world->gameState->Balance().GetValue(name); }
  template <class R>
  std::shared_ptr<R> Requested() const {
    // Gives the first opened request of type R in list order, or null when there is none, so
    // callers have to test the result before they use it.
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto typed = std::dynamic_pointer_cast<R>(request)) return typed;
    return nullptr;
  }

  // Members are destroyed from the bottom up: the module goes before the building and the sounds
  // it was given.
  CountingSounds sounds;
  std::unique_ptr<TestBuilding> building;
  std::unique_ptr<UpgradeBuildingModule> module;
};

}  // namespace fernwake::buildings::testing

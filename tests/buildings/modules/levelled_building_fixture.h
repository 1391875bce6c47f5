#pragma once
// Ground for the levelled-building modules: the crane tests' ground (headless host, hand-moved
// trusted clock, step log, popup queue), a balance with a facility and a lounge whose levels a test
// writes, the real statistics, game state and crane pool, and a building standing in Normal.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/records/building_properties.h"
#include "buildings/modules/building_sounds.h"
#include "buildings/modules/upgrade_building_module.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/core/log.h"
#include "island/cranes/crane_fixture.h"
#include "support/minimal_balance.h"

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

inline std::string LevelText(const std::string& key, const std::string& type, size_t at, const LevelLines& l) {
  const std::string k = key + ".level" + std::to_string(at + 1) + ".";
  std::string text = k + "type = " + type + "\n" + k + "timedUpgradeCost = " + l.timedCost + "\n" + k +
                     "instantUpgradeCost = " + l.instantCost + "\n" + k + "timedUpgradeReward = " + l.timedReward +
                     "\n" + k + "instantUpgradeReward = " + l.instantReward + "\n" + k +
                     "upgradeDurationSeconds = " + std::to_string(l.seconds) + "\n" + k +
                     "upgradeCranes = " + std::to_string(l.cranes) + "\n" + k +
                     "suspendBuildingWhileUpgrading = " + (l.suspend ? "true" : "false") + "\n";
  if (!l.completionReward.empty()) text += k + "upgradeCompletionReward = " + l.completionReward + "\n";
  if (type == "facilityLevel") {
    text += k + "profitMaxStacks = 5\n" + k + "profitIntervalSeconds = 60\n" + k + "profitPerStack = [Cash,10]\n" +
            k + "powerType = " + l.powerType + "\n" + k + "powerCost = " + std::to_string(l.powerCost) + "\n" + k +
            "maxPower = " + std::to_string(l.maxPower) + "\n" + k + "powerReplenishCashCost = 50\n";
  } else {
    text += k + "range = " + std::to_string(l.range) + "\n";
  }
  return text;
}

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

// The balance of one facility "shop" and one lounge "lounge".
inline std::string LevelledBalance(const std::vector<LevelLines>& shopLevels,
                                   const std::vector<LevelLines>& loungeLevels = {LevelLines{}}) {
  return island::testing::CraneBalance(2, 3, "crane_pack_1") + RecordText("shop", "commercial", "facilityLevel", shopLevels) +
         RecordText("lounge", "employeeLounge", "employeeLoungeLevel", loungeLevels);
}

// A building in Normal until a test moves it.
class StandingBuilding final : public TARNBuilding {
 public:
  StandingBuilding(const app::TARNBuildingProperties& properties, std::string id)
      : _properties(properties), _id(std::move(id)) {}
  BuildingState State() const override { return state; }
  const app::TARNBuildingProperties& BuildingProperties() const override { return _properties; }
  const std::string& UniqueIdentifier() const override { return _id; }
  foundation::GridArea Area() const override { return {4, 6, 1, 1}; }
  foundation::IslandId IslandId() const override { return foundation::IslandId::Island01; }
  economy::BuildingCategory Category() const override { return economy::BuildingCategory::Facility; }
  const std::string& BaseKey() const override { return _properties.BaseKey(); }
  foundation::BuildingType Type() const override { return _properties.BuildingType(); }
  foundation::BuildingRarity Rarity() const override { return _properties.BuildingRarity(); }
  foundation::DecorationType DecorationType() const override { return {}; }
  std::vector<economy::HabitatObjectState> HabitatObjects() const override { return {}; }
  std::vector<economy::AnimalSlotState> AnimalSlots() const override { return {}; }
  std::optional<economy::UpgradeLevelState> UpgradeModule() const override { return std::nullopt; }
  bool IsHabitatUpgradeAtMaxLevel() const override { return false; }

  BuildingState state = BuildingState::Normal;

 private:
  const app::TARNBuildingProperties& _properties;
  std::string _id;
};

class CountingSounds final : public IBuildingSounds {
 public:
  void PlayUpgradeBuilding() override { ++upgrades; }
  int upgrades = 0;
};

struct LevelledWorld {
  LevelledWorld(const std::string& balance, const foundation::Timing& timing, app::PopupManager& popups,
                app::GameEventSequenceManager& steps, foundation::RoutineRunner& runner)
      : parts(balance),
        stats(persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
              economy::CardRecords::From(parts.properties)),
        gameState(persistence::StorageDictionary{}, parts.properties.MultiplierProperties(), popups, runner,
                  parts.properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}),
        cranes(persistence::StorageDictionary{}, timing, popups, steps, parts.abTests, parts.properties, parts.store) {}

  const app::FacilityBuildingProperties& Shop() const {
    return dynamic_cast<const app::FacilityBuildingProperties&>(
        *parts.properties.BuildingPropertiesList().GetBuildingProperties("shop"));
  }
  const app::EmployeeLoungeBuildingProperties& Lounge() const {
    return dynamic_cast<const app::EmployeeLoungeBuildingProperties&>(
        *parts.properties.BuildingPropertiesList().GetBuildingProperties("lounge"));
  }

  island::testing::CranePoolParts parts;
  economy::GameStats stats;
  economy::GameState gameState;
  island::CraneManager cranes;
};

class LevelledBuildingTest : public island::testing::CraneTest {
 protected:
  void Use(const std::string& balance) {
    module.reset();
    building.reset();
    world = std::make_unique<LevelledWorld>(balance, timing, popups, steps, runner);
    building = std::make_unique<StandingBuilding>(world->Shop(), "shop-1");
  }
  // An upgrade module of the shop on the node.
  UpgradeBuildingModule& Module(persistence::StorageDictionary node = {}) {
    module.reset();
    module = std::make_unique<UpgradeBuildingModule>(
        std::move(node), UpgradeBuildingModule::Levels(world->Shop().LevelPropertiesList()), *building, popups, runner,
        timing, world->gameState, world->parts.properties.GoldCostBucketsProperties().BuildingUpgradeBuckets(),
        world->cranes, steps, world->stats, &sounds);
    return *module;
  }
  void Fund(const char* currencies) {
    world->gameState.EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t Balance(const char* name) const { return world->gameState.Balance().GetValue(name); }
  void Advance(double seconds) {
    clock.Set(clock.UtcNow().AddSeconds(seconds));
    fx.Step();
  }
  template <class R>
  std::shared_ptr<R> Requested() const {
    for (const auto& request : popups.OpenedPopupRequests())
      if (auto typed = std::dynamic_pointer_cast<R>(request)) return typed;
    return nullptr;
  }
  // The logged spends and earnings ("currency_spent Cash 100 12"), in order.
  std::vector<std::string> MoneySteps() const {
    std::vector<std::string> out;
    for (const std::string& step : Steps())
      if (step.starts_with("currency_")) out.push_back(step);
    return out;
  }

  host::LogCapture logs;
  CountingSounds sounds;
  std::unique_ptr<LevelledWorld> world;
  std::unique_ptr<StandingBuilding> building;
  std::unique_ptr<UpgradeBuildingModule> module;
};

}  // namespace fernwake::buildings::testing

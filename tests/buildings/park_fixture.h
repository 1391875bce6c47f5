#pragma once
// The park building tests' ground: the island tests' 16 × 8 island (left block open) with the real
// game state, statistics, cranes, step log and popup queue, a helicopter pool, and a small kind of
// park building on top of TARNBuilding that may carry its own clock and an event-reward module.
// Records: "plot" (1 × 1 decoration, 60 s to build, 30 s to demolish, movable, Cash reward),
// "quickPlot" (nothing to wait for, no road check), "fixedPlot" (neither movable nor destructible)
// and "center" (a 2 × 2 breeding center with the building popup). Two player levels and two zoo
// levels let a test reach the top.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/device/record_reads.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/modules/suspendable_timing_building_module.h"
#include "buildings/ports/building_warehouse.h"
#include "buildings/tarn_building.h"
#include "island/model/island_fixture.h"

namespace fernwake::buildings::testing {

inline std::string ParkRecord(const std::string& key, const std::string& type, const std::string& lines) {
  std::string text = fernwake::testing::DecorationRecordText(key);
  text = fernwake::testing::WithoutKeys(text, key + ".type");
  text = fernwake::testing::WithoutKeys(text, key + ".constructionDurationSeconds");
  text = fernwake::testing::WithoutKeys(text, key + ".demolishDurationSeconds");
  text += key + ".type = " + type + "\n";
  std::string line;
  for (char c : lines + ";") {
    if (c != ';') {
      line += c;
      continue;
    }
    if (!line.empty()) {
      const std::string field = line.substr(0, line.find(' '));
      text = fernwake::testing::WithoutKeys(text, key + "." + field + " ");
      text += key + "." + line + "\n";
    }
    line.clear();
  }
  return text;
}

inline std::string ParkBalance(const std::string& plotReward = "Cash,15") {
  std::string text = island::testing::IslandBalance();
  text += ParkRecord("plot", "decoration",
                     "constructionDurationSeconds = 60;demolishDurationSeconds = 30;movable = true;"
                     "constructionReward = " + plotReward);
  text += ParkRecord("quickPlot", "decoration",
                     "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false;"
                     "constructionReward = XP,10");
  text += ParkRecord("fixedPlot", "decoration",
                     "constructionDurationSeconds = 0;demolishDurationSeconds = 0;movable = false;"
                     "destructible = false");
  text += ParkRecord("center", "breedingCenter",
                     "blocksX = 2;blocksY = 2;constructionDurationSeconds = 60;demolishDurationSeconds = 30;"
                     "movable = true");
  text += "level1.type = level\nlevel1.xpNeeded = 0\nlevel1.reward = []\n"
          "level2.type = level\nlevel2.xpNeeded = 100\nlevel2.reward = []\n";
  text += "zoo1.type = zooLevel\nzoo1.appealNeeded = 0\nzoo1.profitMaxStacks = 1\nzoo1.profitIntervalSeconds = 60\n"
          "zoo1.profitPerStack = [Cash,1]\nzoo1.reward = []\n"
          "zoo2.type = zooLevel\nzoo2.appealNeeded = 10\nzoo2.profitMaxStacks = 1\nzoo2.profitIntervalSeconds = 60\n"
          "zoo2.profitPerStack = [Cash,1]\nzoo2.reward = []\n";
  return text;
}

// A park building kind for tests: TARNBuilding with, on request, its own clock (child
// "SuspendableTimingModule") and an event-reward module (child "ActionBasedEventRewardModule").
class TestBuilding final : public TARNBuilding {
 public:
  struct Parts {
    bool clock = false;
    bool eventReward = false;
  };

  TestBuilding(persistence::StorageDictionary node, const app::TARNBuildingProperties& properties,
               const GridTileDependencies& dependencies, foundation::GridIndex index,
               foundation::BuildingObtainSource source, Parts parts)
      : TARNBuilding(std::move(node), properties, dependencies, index, source) {
    if (parts.eventReward) {
      eventReward = std::make_unique<ActionBasedEventRewardBuildingModule>(
          app::records::Child(Storage(), "ActionBasedEventRewardModule", "TestBuilding"),
          dependencies.ActionBasedEventRewardSpawner, dependencies.EventRoster);
      AddModule(*eventReward);
    }
    if (parts.clock) {
      clock = std::make_unique<SuspendableTimingBuildingModule>(
          app::records::Child(Storage(), "SuspendableTimingModule", "TestBuilding"));
      AddModule(*clock);
    }
  }
  ~TestBuilding() override { TestBuilding::Release(); }

  void Release() override {
    if (eventReward) eventReward->Release();
    TARNBuilding::Release();
  }
  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary node = TARNBuilding::Serialize();
    if (eventReward) node.Set("ActionBasedEventRewardModule", eventReward->Serialize());
    if (clock) node.Set("SuspendableTimingModule", clock->Serialize());
    return node;
  }
  bool CanMoveToWarehouse() const override { return TARNBuilding::CanMoveToWarehouse() && warehouseRule; }

  std::unique_ptr<ActionBasedEventRewardBuildingModule> eventReward;
  std::unique_ptr<SuspendableTimingBuildingModule> clock;
  // A kind's own rule on top of the record's.
  bool warehouseRule = true;
};

class RecordingWarehouse final : public IBuildingWarehouseStorage {
 public:
  void AddBuilding(std::unique_ptr<TARNBuilding> building) override {
    stored.push_back(building.get());
    owned.push_back(std::move(building));
  }
  std::vector<TARNBuilding*> stored;
  std::vector<std::unique_ptr<TARNBuilding>> owned;
};

class RecordingMoves final : public IBuildingMoveRequests {
 public:
  void RequestMove(TARNBuilding& building) override { moved.push_back(&building); }
  std::vector<TARNBuilding*> moved;
};

class ParkTest : public island::testing::IslandTest {
 protected:
  ParkTest() {
    popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { opened.push_back(r); });
  }
  void SetUp() override { UseParkBalance(ParkBalance()); }

  void UseParkBalance(const std::string& balance) {
    // The buildings go first: they hold the dependencies.
    DropBuildings();
    island.reset();
    dependencies.reset();
    Build(island::testing::TwoBlockSetup(), {}, balance);
    helicopters = std::make_unique<HelicopterManager>(persistence::StorageDictionary{}, timing);
    dependencies = std::make_unique<GridTileDependencies>(GridTileDependencies{
        .PopupManager = popups,
        .RoutineRunner = runner,
        .GameState = *world->gameState,
        .GameStats = *world->stats,
        .Timing = timing,
        .CraneManager = *world->cranes,
        .HelicopterManager = *helicopters,
        .GameEventSequenceManager = steps,
        .GoldCostBucketsProperties = world->parts.properties.GoldCostBucketsProperties(),
        .MoveRequests = &moves});
  }

  // The buildings a test holds itself, before the island and the dependencies go.
  virtual void DropBuildings() {}
  void TearDown() override {
    DropBuildings();
    island.reset();
  }

  // A building made as the factory makes one: built on the node, then its state initialised.
  std::unique_ptr<TestBuilding> Make(const std::string& key, persistence::StorageDictionary node = {},
                                     foundation::BuildingObtainSource source =
                                         foundation::BuildingObtainSource::ShopPurchase,
                                     TestBuilding::Parts parts = {}, foundation::GridIndex index = {3, 3}) {
    auto building = std::make_unique<TestBuilding>(std::move(node), Record(key), *dependencies, index, source, parts);
    building->InitializeState();
    return building;
  }
  // Made and put on the island; the island owns it.
  TestBuilding& Place(const std::string& key, foundation::GridIndex index = {3, 3},
                      persistence::StorageDictionary node = {},
                      foundation::BuildingObtainSource source = foundation::BuildingObtainSource::ShopPurchase,
                      TestBuilding::Parts parts = {}) {
    std::unique_ptr<island::IslandBuilding> building = Make(key, std::move(node), source, parts, index);
    TestBuilding* placed = static_cast<TestBuilding*>(building.get());
    EXPECT_TRUE(island->PlaceBuilding(building, index, false));
    return *placed;
  }
  island::IslandRoad* Road(foundation::GridIndex index) {
    return island->PlaceRoad(static_cast<const app::RoadProperties&>(Tile("Path")), index);
  }
  // Moves the trusted clock (every game clock follows) and runs one frame of routines.
  void Pass(double seconds) {
    Advance(seconds);
    fx.Step();
  }
  template <class R>
  std::vector<std::shared_ptr<R>> Opened() const {
    std::vector<std::shared_ptr<R>> found;
    for (const auto& request : opened)
      if (auto typed = std::dynamic_pointer_cast<R>(request)) found.push_back(typed);
    return found;
  }
  void ClosePopups() {
    popups.CloseAllPopups(true);
    opened.clear();
  }

  std::unique_ptr<HelicopterManager> helicopters;
  RecordingMoves moves;
  std::unique_ptr<GridTileDependencies> dependencies;
  std::vector<app::PopupManager::RequestPtr> opened;
};

}  // namespace fernwake::buildings::testing

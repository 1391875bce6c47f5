/*
 * Builds a fresh island for each test and gives it the means to put walkers and balloons in exact
 * states. SetUp makes the park, takes the concrete grids and managers from it, installs the
 * scripted random source, then loads the walker kinds and balloon records from property text. A
 * test usually lays cells, makes a walker of a named kind and places it on a chosen path. Walkers
 * refer to the park, its grids and the loaded kinds, so they are cleared before any of these is
 * replaced or torn down.
 */
#pragma once
// The walkers' ground: the road agents' park (real roads writing their ways, real distance fields,
// the walkers' services on the island) with trash modules on its roads, walker kinds of its own,
// walkers made on the park, and the balloons' services over the park's game state.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/walker_balloon_properties.h"
#include "buildings/road.h"
#include "walkers/agents/agent_park.h"
#include "walkers/balloons/balloon_fixture.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/walker.h"

namespace fernwake::walkers::testing {

// A walker kind's lines: pedestrian visitors at speed 1, with the trash delays given.
inline std::string WalkerKind(const std::string& key, int minDelay, int maxDelay, int afterDelay,
                              const std::string& extra = {}) {
  // Only the lines built here get the key prefix. Those in `extra` are added as given, so they
  // need their own prefix, and a closing line break if another kind's text follows.
  const std::string k = key + ".";
  return k + "type = walker\n" + k + "walkerType = Pedestrian\n" + k + "enabled = true\n" + k +
         "spawnTrashMinDelay = " + std::to_string(minDelay) + "\n" + k + "spawnTrashMaxDelay = " +
         std::to_string(maxDelay) + "\n" + k + "spawnTrashAfterDelay = " + std::to_string(afterDelay) + "\n" + k +
         "speed = 1\n" + extra;
}

class WalkerParkTest : public AgentParkTest {
 protected:
  // Calls ParkTest::SetUp directly and makes the park itself, with the trash properties in the
  // dependencies before the services and the island are created.
  void SetUp() override {
    ParkTest::SetUp();
    dependencies->TrashManagerProperties = &world->parts.properties.TrashManagerProperties();
    island::IslandServices services = RealBuilderServices();
    services.walkerServices = &walkerServices;
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                            unlocked);
    // These pointers lead into the park and are no longer valid once it is gone. A failed cast
    // stops SetUp at the checks below.
    roads = dynamic_cast<RoadsGrid*>(park->RoadsGrid());
    fields = dynamic_cast<DistanceFieldManager*>(park->DistanceFieldManager());
    agentManager = dynamic_cast<RoadAgentManager*>(park->RoadAgentManager());
    ASSERT_NE(roads, nullptr);
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(agentManager, nullptr);
    // Code that draws from the global source now reads the fixture's `random`, which is what lets
    // Place script its draws.
    host::Random::SetGlobalForTesting(&random);
    // The delays cover different shapes: all zero, a range of 60 to 120 with 300 afterwards, a
    // range whose ends are both 30 and so leaves one value, and a range that starts at zero.
    UseKinds(WalkerKind("visitor", 0, 0, 0) + WalkerKind("litterer", 60, 120, 300) + WalkerKind("steady", 30, 30, 0) +
             WalkerKind("tidy", 0, 50, 0));
    balloonTree = app::PropertiesFileParser::ParsePropertyFileFormat(BalloonBalance());
    balloonRecords = std::make_unique<app::WalkerBalloonSpawnerProperties>(*balloonTree);
    balloonServices = std::make_unique<WalkerBalloonServices>(
        WalkerBalloonServices{*world->gameState, *world->stats, popups, runner, steps});
    balloons = std::make_unique<WalkerBalloonFactory>(persistence::StorageDictionary{}, *balloonServices,
                                                      balloonRecords->AllWalkerBalloonGroupProperties(),
                                                      balloonRecords->AllWalkerBalloonProperties());
  }
  void DropBuildings() override {
    // Walkers were made with references to the park and its grids, so they go before the base
    // class's teardown.
    walkers.clear();
    balloons.reset();
    AgentParkTest::DropBuildings();
  }
  void UseKinds(const std::string& text) {
    // Existing walkers were made from records in the old list, so they are destroyed before it is
    // replaced. References from MakeWalker or Kind do not survive this call.
    walkers.clear();
    kindTree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    kindList = std::make_unique<app::WalkerPropertiesList>(*kindTree);
  }
  // The i-th cell of the open block's columns u = 1 .. 7, eight cells each.
  static foundation::GridIndex Cell(int i) { return {1 + i / 8, i % 8}; }
  // Roads on the first `count` cells.
  void LayCells(int count) {
    // LayCells(20) fills columns 1 and 2 and the first four cells of column 3. A failed ASSERT
    // leaves only this helper, before the fields are updated; the calling test runs on.
    for (int i = 0; i < count; ++i) ASSERT_NE(Lay(Cell(i)), nullptr) << i;
    fields->ForceImmediateUpdate();
  }
  // Takes the roads of the cells from `first` up to `count` away.
  void UnlayCells(int first, int count) {
    // `count` is the end index, not a number of roads: UnlayCells(2, 5) removes cells 4, 3 and 2.
    // Each must have a road. Unlike LayCells, this does not force a field update, so a test that
    // reads distances next has to do it.
    for (int i = count - 1; i >= first; --i) park->RemoveRoad(*park->GetRoad(Cell(i)));
  }
  // The key must be in the current list, as the result is dereferenced unchecked.
  const app::WalkerProperties& Kind(const std::string& key) const {
    return *kindList->GetWalkerProperties([&](const app::WalkerProperties& w) { return w.BaseKey() == key; });
  }
  Walker& MakeWalker(const std::string& kind = "visitor") {
    // Each walker has its own allocation, so references returned earlier stay valid as the vector
    // grows.
    walkers.push_back(std::make_unique<Walker>(Kind(kind), gameTiming, *roads, park->Grid(), *park, taskFactory));
    return *walkers.back();
  }
  // Puts the walker on that path through its random placement, with the draws scripted.
  void Place(RoadAgent& walker, const RoadAgentPath* path) {
    ASSERT_NE(path, nullptr);
    // The path is looked up by address among the paths for this walker's type, so it must come
    // from this park's grid.
    const auto& paths = roads->GetPathsAtIndex(path->TileIndex(), walker.WalkerType());
    const auto at = std::find(paths.begin(), paths.end(), path);
    ASSERT_NE(at, paths.end());
    // The 0 fits the one-cell list passed below, and the second draw is the path's position at
    // that cell: a path third in the list queues 0 and 2. The last check confirms that the draws
    // led there.
    random.ints.push_back(0);
    random.ints.push_back(static_cast<int>(at - paths.begin()));
    ASSERT_TRUE(walker.TryMoveToRandomPath({path->TileIndex()}));
    ASSERT_EQ(walker.CurrentPosition()->Path(), path);
  }
  std::shared_ptr<WalkerBalloon> Balloon(app::WalkerBalloonType type = app::WalkerBalloonType::Cash) {
    // The first record of the type is used; with none, the result is null.
    for (const app::WalkerBalloonProperties* record : balloonRecords->AllWalkerBalloonProperties())
      if (record->BalloonType() == type) return balloons->CreateBalloon(*record, foundation::WalkerType::Pedestrian);
    return nullptr;
  }
  std::shared_ptr<EventWalkerBalloon> EventBalloon() {
    for (const app::WalkerBalloonProperties* record : balloonRecords->AllWalkerBalloonProperties())
      if (record->BalloonType() == app::WalkerBalloonType::Event)
        return balloons->CreateEventBalloon(*record, foundation::WalkerType::Pedestrian,
                                            foundation::CurrenciesEarnedReason::Quest, event, boost, boost.Reward());
    return nullptr;
  }
  // The trash requests of the road at the cell, counted from now.
  int& CountTrashRequests(foundation::GridIndex cell) {
    auto* road = dynamic_cast<buildings::Road*>(park->GetRoad(cell));
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_NE(road, nullptr);
    EXPECT_NE(road->TrashSpawnerModule(), nullptr);
    // The subscribed lambda keeps a reference to the counter, so the counter has its own
    // allocation and does not move when later calls add more.
    int& count = trashRequests.emplace_back(std::make_unique<int>(0)).operator*();
    road->TrashSpawnerModule()->RequestSpawnTrashEvent().Subscribe([&count](buildings::ITrashSpawner&) { ++count; });
    return count;
  }

  RoadAgentManager* agentManager = nullptr;
  std::unique_ptr<app::PropertyDictionary> kindTree;
  std::unique_ptr<app::WalkerPropertiesList> kindList;
  // Declared from source text to factory, so that destruction in reverse order takes the factory
  // before the services and records it was made from.
  std::unique_ptr<app::PropertyDictionary> balloonTree;
  std::unique_ptr<app::WalkerBalloonSpawnerProperties> balloonRecords;
  std::unique_ptr<WalkerBalloonServices> balloonServices;
  std::unique_ptr<WalkerBalloonFactory> balloons;
  FakeWalkerBoost boost;
  FakeMilestonesEvent event;
  // DropBuildings leaves these alone, so the lambdas on the roads' events still have a valid
  // counter during teardown.
  std::vector<std::unique_ptr<int>> trashRequests;
  std::vector<std::unique_ptr<Walker>> walkers;
};

}  // namespace fernwake::walkers::testing

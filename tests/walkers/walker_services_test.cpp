#include "walkers/walker_services_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "buildings/builder/builder_fixture.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "foundation/time/trusted_clock.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/quests/visitor_quest_manager.h"
#include "walkers/trash/trash_manager.h"
#include "walkers/weather/weather_manager.h"

namespace fernwake::walkers {
namespace {

using foundation::Direction;
using foundation::GridIndex;
using foundation::WalkerType;

// An island over the real grid-tile factory that asks the walkers' factory for its services.
class WalkerServicesTest : public buildings::testing::RealBuilderParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    island::IslandServices services = RealBuilderServices();
    services.walkerServices = &walkerServices;
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                            unlocked);
    roads = dynamic_cast<RoadsGrid*>(park->RoadsGrid());
    fields = dynamic_cast<DistanceFieldManager*>(park->DistanceFieldManager());
  }
  void DropBuildings() override {
    park.reset();
    warehouse.reset();
  }
  island::IslandRoad* Lay(GridIndex cell) {
    return park->PlaceRoad(static_cast<const app::RoadProperties&>(Tile("Path")), cell);
  }
  std::set<std::pair<Direction, Direction>> Ways(GridIndex cell) const {
    std::set<std::pair<Direction, Direction>> ways;
    for (const RoadAgentPath* p : roads->GetPathsAtIndex(cell, WalkerType::Pedestrian))
      ways.insert({p->EntryDirection(), p->ExitDirection()});
    return ways;
  }
  int32_t Distance(const app::GridTileProperties& kind, GridIndex cell) const {
    int32_t d = -1;
    fields->TryGetDistanceValue(kind, WalkerType::Pedestrian, cell, d);
    return d;
  }

  WalkerServicesFactory walkerServices;
  std::unique_ptr<island::Island> park;
  RoadsGrid* roads = nullptr;
  DistanceFieldManager* fields = nullptr;
};

TEST_F(WalkerServicesTest, PlacedRoadsWriteTheirWaysAndTrackedBuildingsGetFields) {
  ASSERT_NE(roads, nullptr);
  ASSERT_NE(fields, nullptr);
  island::IslandRoad* middle = nullptr;
  for (int v = 0; v <= 4; ++v) {
    island::IslandRoad* road = Lay({1, v});
    ASSERT_NE(road, nullptr) << v;
    if (v == 3) middle = road;
  }
  // A straight cell offers both ways along it and the two turn-backs.
  EXPECT_EQ(Ways({1, 2}), (std::set<std::pair<Direction, Direction>>{
                              {Direction::NE, Direction::NE}, {Direction::NE, Direction::SW},
                              {Direction::SW, Direction::NE}, {Direction::SW, Direction::SW}}));
  EXPECT_EQ(Ways({1, 0}), (std::set<std::pair<Direction, Direction>>{{Direction::SW, Direction::SW}}));
  EXPECT_EQ(roads->GetSpawnableIndices(WalkerType::Pedestrian).size(), 5u);

  // A 2 x 2 breeding center (a tracked class) beside the road: index (3, 2), seeds (2, 2) among them.
  std::unique_ptr<island::IslandBuilding> center = factory->DeserializeBuilding(
      {}, Record("center"), {3, 2}, foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_TRUE(DistanceFieldManager::IsTracked(*center));
  // A kind of park building that is none of the tracked classes (the tests' own TARNBuilding).
  EXPECT_FALSE(DistanceFieldManager::IsTracked(*Make("plot")));
  const app::GridTileProperties& kind = center->Properties();
  ASSERT_TRUE(park->PlaceBuilding(center, {3, 2}, false));
  fields->ForceImmediateUpdate();
  EXPECT_EQ(Distance(kind, {1, 2}), 1);
  EXPECT_EQ(Distance(kind, {1, 0}), 3);
  EXPECT_EQ(Distance(kind, {1, 4}), 3);

  // Taking a road away: its ways go, the road before it becomes a dead end, the one after it is cut
  // off, and the field no longer runs on.
  park->RemoveRoad(*middle);
  fields->ForceImmediateUpdate();
  EXPECT_TRUE(Ways({1, 3}).empty());
  EXPECT_EQ(Ways({1, 2}), (std::set<std::pair<Direction, Direction>>{{Direction::NE, Direction::NE}}));
  EXPECT_TRUE(Ways({1, 4}).empty());
  EXPECT_EQ(Distance(kind, {1, 4}), -1);
  EXPECT_EQ(Distance(kind, {1, 2}), 1);
  EXPECT_EQ(roads->GetSpawnableIndices(WalkerType::Pedestrian).size(), 4u);
}

TEST_F(WalkerServicesTest, WithTheGameServicesAnIslandAlsoGetsItsPopulationsSituationsAndTrash) {
  // Without them (as above) none of the three is built.
  EXPECT_EQ(park->WalkerSpawnerManager(), nullptr);
  EXPECT_EQ(park->WalkerSituationDirector(), nullptr);
  EXPECT_EQ(park->TrashManager(), nullptr);
  park.reset();
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  const app::Properties& properties = world->parts.properties;
  walkerServices.SetGameServices({timing, tutorials, runner, &*world->gameState, &properties.FeatureFlagProperties(),
                                  &properties.TrashManagerProperties()});
  island::IslandServices services = RealBuilderServices();
  services.walkerServices = &walkerServices;
  park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                          unlocked);
  fields = dynamic_cast<DistanceFieldManager*>(park->DistanceFieldManager());
  auto* spawners = dynamic_cast<WalkerSpawnerManager*>(park->WalkerSpawnerManager());
  ASSERT_NE(spawners, nullptr);
  ASSERT_NE(park->WalkerSituationDirector(), nullptr);
  ASSERT_NE(dynamic_cast<TrashManager*>(park->TrashManager()), nullptr);
  for (int i = 0; i < 10; ++i) ASSERT_NE(Lay({1 + i / 8, i % 8}), nullptr) << i;
  fields->ForceImmediateUpdate();
  spawners->SpawnRoadAgents(true);
  // No tutorial manager yet: the visitors wait for their tutorial.
  EXPECT_TRUE(spawners->FindWalkers(WalkerQuery().SetTaskGroupFilter(foundation::AgentTaskGroupType::Visitor)).empty());
  EXPECT_NE(spawners->Describe().find("Visitor 0 walkers, limits 0 soft 2 hard (waiting for the BuildFirstFacility"),
            std::string::npos)
      << spawners->Describe();
  park->WalkerSituationDirector()->Release();
  park.reset();
}

TEST_F(WalkerServicesTest, ARestoredParkListsItsSpawnCellsAsLayingEachRoadOnArrivalAndAgainOnItsNeighboursWould) {
  // Saved in the order laid. On the restore a and b arrive with no neighbour and gain c later, so
  // they change and are listed after c and d, whose neighbours were all there when they arrived;
  // laying each road only once the whole park is there would list them a, b, c, d.
  const GridIndex a(1, 0), b(1, 2), c(1, 1), d(1, 6);
  for (const GridIndex cell : {a, b, c, d}) ASSERT_NE(Lay(cell), nullptr) << cell.ToString();
  persistence::StorageDictionary node = park->Serialize();
  park.reset();
  island::IslandServices services = RealBuilderServices();
  services.walkerServices = &walkerServices;
  park = std::make_unique<island::Island>(node, world->setup, std::move(services), unlocked);
  roads = dynamic_cast<RoadsGrid*>(park->RoadsGrid());
  ASSERT_NE(roads, nullptr);
  EXPECT_EQ(roads->GetSpawnableIndices(WalkerType::Pedestrian), (std::vector<GridIndex>{c, d, a, b}));
  // Their ways are those of the whole park.
  EXPECT_EQ(Ways(a), (std::set<std::pair<Direction, Direction>>{{Direction::SW, Direction::SW}}));
  EXPECT_EQ(Ways(c).size(), 4u);

  // A road placed in play between two others is listed before them: they are laid again when it
  // arrives, it only once it is evaluated, with the same tile.
  const GridIndex e(1, 4), f(1, 3);
  for (const GridIndex cell : {e, f}) ASSERT_NE(Lay(cell), nullptr) << cell.ToString();
  const std::vector<GridIndex>& spawnable = roads->GetSpawnableIndices(WalkerType::Pedestrian);
  ASSERT_EQ(spawnable.size(), 6u);
  EXPECT_EQ(std::vector<GridIndex>(spawnable.begin(), spawnable.begin() + 3), (std::vector<GridIndex>{c, d, a}));
  EXPECT_EQ(spawnable[3], f);
  // Its neighbours in the grid's order.
  EXPECT_TRUE((spawnable[4] == b && spawnable[5] == e) || (spawnable[4] == e && spawnable[5] == b));
  EXPECT_EQ(Ways(f).size(), 4u);
  park.reset();
}

TEST_F(WalkerServicesTest, WithEveryGameServiceAPlayerIslandReadsAndWritesItsWeatherBalloonsAndVisitorQuests) {
  park.reset();
  app::TutorialIntermediary tutorials{persistence::StorageDictionary{}};
  app::PerformanceListener listener{persistence::StorageDictionary{}, timing};
  const app::Properties& properties = world->parts.properties;
  walkerServices.SetGameServices({timing, tutorials, runner, &*world->gameState, &properties.FeatureFlagProperties(),
                                  &properties.TrashManagerProperties(), &*world->stats, &popups, &steps, &properties,
                                  nullptr, nullptr});
  persistence::StorageDictionary node, weather, quests;
  weather.Set(WeatherManager::CurrentStateKey, 2);
  weather.Set(WeatherManager::StateDurationKey, 90.0);
  quests.Set(VisitorQuestManager::QuestsTodayKey, 1);
  quests.Set(VisitorQuestManager::LastQuestTimestampKey, foundation::TrustedClock::UtcNow());
  node.Set(island::Island::WeatherManagerKey, weather);
  node.Set(island::Island::VisitorQuestKey, quests);
  island::IslandServices services = RealBuilderServices();
  services.walkerServices = &walkerServices;
  services.weatherListener = &listener;
  park = std::make_unique<island::Island>(node, world->setup, std::move(services), unlocked);
  auto* weatherManager = dynamic_cast<WeatherManager*>(park->WeatherManager());
  auto* visitorQuests = dynamic_cast<VisitorQuestManager*>(park->VisitorQuests());
  ASSERT_NE(weatherManager, nullptr);
  ASSERT_NE(dynamic_cast<WalkerBalloonSpawner*>(park->WalkerBalloonSpawner()), nullptr);
  ASSERT_NE(visitorQuests, nullptr);
  EXPECT_EQ(park->VisitorQuestManager(), visitorQuests);
  // The loaded values are kept and written back.
  EXPECT_EQ(weatherManager->CurrentStateIndex(), 2);
  EXPECT_EQ(visitorQuests->QuestsToday(), 1);
  persistence::StorageDictionary saved = park->Serialize();
  for (std::string_view key : {island::Island::WalkerManagerKey, island::Island::WeatherManagerKey,
                               island::Island::WalkerBalloonSpawnerKey, island::Island::VisitorQuestKey})
    EXPECT_TRUE(saved.Contains(key)) << key;
  EXPECT_EQ(saved.GetStorageDict(island::Island::WeatherManagerKey).Get<double>(WeatherManager::StateDurationKey, 0.0),
            90.0);
  EXPECT_EQ(saved.GetStorageDict(island::Island::VisitorQuestKey).Get<int32_t>(VisitorQuestManager::QuestsTodayKey, 0),
            1);
  EXPECT_TRUE(saved.GetStorageDict(island::Island::WalkerBalloonSpawnerKey)
                  .Contains(WalkerBalloonSpawner::WalkerBalloonFactoryKey));
  // The island's release stops every wait.
  park->ReleaseWalkerServices();
  EXPECT_FALSE(weatherManager->IsWaiting());
  EXPECT_FALSE(visitorQuests->IsWaiting());
  park.reset();
}

}  // namespace
}  // namespace fernwake::walkers

#pragma once
// The road agents' tests' ground: the park tests' island over the real grid-tile factory with the
// walkers' services (real roads writing their ways, real distance fields), a hand-moved game
// clock, and a random source a test can script.

#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include "buildings/builder/builder_fixture.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/math/random.h"
#include "walkers/fields/distance_field_manager.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/support/test_road_agent.h"
#include "walkers/walker_services_factory.h"

namespace fernwake::walkers::testing {

// Integer draws from a queue (clamped into the asked range), then a seeded source; float draws from
// their own queue, then the seeded source.
class ScriptedRandom final : public host::RandomSource {
 public:
  std::deque<int> ints;
  std::deque<float> floats;

  int Range(int min, int max) override {
    if (ints.empty()) return seeded.Range(min, max);
    const int value = ints.front();
    ints.pop_front();
    return max <= min ? min : std::clamp(value, min, max - 1);
  }
  float Range(float min, float max) override {
    if (floats.empty()) return seeded.Range(min, max);
    const float value = floats.front();
    floats.pop_front();
    return std::clamp(value, std::min(min, max), std::max(min, max));
  }
  float Value() override { return Range(0.0f, 1.0f); }

 private:
  host::SeededRandom seeded{7};
};

class AgentParkTest : public buildings::testing::RealBuilderParkTest {
 protected:
  void SetUp() override {
    ParkTest::SetUp();
    island::IslandServices services = RealBuilderServices();
    services.walkerServices = &walkerServices;
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, std::move(services),
                                            unlocked);
    roads = dynamic_cast<RoadsGrid*>(park->RoadsGrid());
    fields = dynamic_cast<DistanceFieldManager*>(park->DistanceFieldManager());
    ASSERT_NE(roads, nullptr);
    ASSERT_NE(fields, nullptr);
    host::Random::SetGlobalForTesting(&random);
  }
  void TearDown() override {
    host::Random::SetGlobalForTesting(nullptr);
    ParkTest::TearDown();
  }
  void DropBuildings() override {
    agents.clear();
    park.reset();
    warehouse.reset();
  }

  island::IslandRoad* Lay(foundation::GridIndex cell) {
    return park->PlaceRoad(static_cast<const app::RoadProperties&>(Tile("Path")), cell);
  }
  // Roads along u = 1 from v = 0 to v = last; the park's open block holds them.
  void LayLine(int last) {
    for (int v = 0; v <= last; ++v) ASSERT_NE(Lay({1, v}), nullptr) << v;
    fields->ForceImmediateUpdate();
  }
  const RoadAgentPath* Way(foundation::GridIndex cell, foundation::Direction entry, foundation::Direction exit) const {
    for (const RoadAgentPath* p : roads->GetPathsAtIndex(cell, foundation::WalkerType::Pedestrian))
      if (p->EntryDirection() == entry && p->ExitDirection() == exit) return p;
    return nullptr;
  }
  // The 2 x 2 breeding center with index (3, 2): the road at (1, 2) is next to it.
  island::IslandBuilding& PlaceCenter() {
    std::unique_ptr<island::IslandBuilding> center = factory->DeserializeBuilding(
        {}, Record("center"), {3, 2}, foundation::BuildingObtainSource::ShopPurchase);
    island::IslandBuilding& placed = *center;
    EXPECT_TRUE(park->PlaceBuilding(center, {3, 2}, false));
    fields->ForceImmediateUpdate();
    return placed;
  }
  int32_t FieldValue(const app::GridTileProperties& kind, foundation::GridIndex cell) const {
    int32_t d = -1;
    fields->TryGetDistanceValue(kind, foundation::WalkerType::Pedestrian, cell, d);
    return d;
  }

  TestRoadAgent& MakeAgent(const std::string& kind = "visitor") {
    agents.push_back(std::make_unique<TestRoadAgent>(walkerKinds.Get(kind), gameTiming, *roads, park->Grid(), *fields,
                                                     taskFactory));
    return *agents.back();
  }
  // Puts the agent on that path through its random placement, with the draws scripted.
  void Place(TestRoadAgent& agent, const RoadAgentPath* path) {
    ASSERT_NE(path, nullptr);
    const auto& paths = roads->GetPathsAtIndex(path->TileIndex(), agent.WalkerType());
    const auto at = std::find(paths.begin(), paths.end(), path);
    ASSERT_NE(at, paths.end());
    random.ints.push_back(0);
    random.ints.push_back(static_cast<int>(at - paths.begin()));
    ASSERT_TRUE(agent.TryMoveToRandomPath({path->TileIndex()}));
    ASSERT_EQ(agent.CurrentPosition()->Path(), path);
  }
  void Advance(double seconds) { clock.Advance(seconds); }

  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 1, 1)};
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::Timing gameTiming{foundation::TimingRecord{}, nullptr};
  ScriptedRandom random;
  TestWalkerKinds walkerKinds;
  TestTaskFactory taskFactory;
  WalkerServicesFactory walkerServices;
  std::unique_ptr<island::Island> park;
  RoadsGrid* roads = nullptr;
  DistanceFieldManager* fields = nullptr;
  std::vector<std::unique_ptr<TestRoadAgent>> agents;
};

}  // namespace fernwake::walkers::testing

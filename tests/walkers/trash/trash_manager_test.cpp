/*
 * Sends requests for trash to a TrashManager on a park with real roads and checks whether each
 * ends as trash on the road, as a pickup by a can, or as nothing. Build makes the manager from
 * short property texts, which lets a test choose the feature flag and the unlock level. A request
 * comes from a road's own module through its event, or is handed straight to the manager with a
 * fake spawner. The manager is built on the park and is given the fake cans by reference, so it is
 * reset before either goes away.
 */
#include "walkers/trash/trash_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "buildings/road.h"
#include "walkers/walker_park.h"

namespace fernwake::walkers {
namespace {

// Building and collector in one object. Both answers are fixed at construction and ignore the area
// asked about, so a case can set coverage and room apart from each other.
struct FakeCan final : buildings::ITrashCollectorBuilding, buildings::ITrashCollector {
  FakeCan(bool able, bool covers) : able(able), covers(covers) {}
  buildings::ITrashCollector& TrashCollector() override { return *this; }
  bool IsInCollectorArea(foundation::GridArea) const override { return covers; }
  bool CanCollectTrash(foundation::GridArea) const override { return able; }
  void CollectTrash() override { ++collected; }
  bool able, covers;
  int collected = 0;
};

struct FakeSpawner final : buildings::ITrashSpawner {
  foundation::GridArea Area() const override { return {1, 1, 1, 1}; }
  host::Event<ITrashSpawner&>& RequestSpawnTrashEvent() override { return event; }
  void SpawnTrash() override { ++spawned; }
  bool HasTrash() const override { return false; }
  host::Event<ITrashSpawner&> event;
  int spawned = 0;
};

// Writes a line for each key in Keys; trashEnabled alone can come out true.
std::string Flags(bool trashEnabled) {
  std::string text;
  for (const std::string_view key : app::FeatureFlagProperties::Keys)
    text += std::string(key) + " = " + (key == "trashEnabled" && trashEnabled ? "true" : "false") + "\n";
  return text;
}

class TrashManagerTest : public testing::WalkerParkTest {
 protected:
  void Build(bool trashEnabled, int unlockLevel) {
    flagTree = app::PropertiesFileParser::ParsePropertyFileFormat(Flags(trashEnabled));
    flags = std::make_unique<app::FeatureFlagProperties>(*flagTree);
    trashTree = app::PropertiesFileParser::ParsePropertyFileFormat(
        "trashPickUpReward = Cash,15\nunlockLevel = " + std::to_string(unlockLevel) +
        "\nmaxRoadTrashedPercentage = 0.25\n");
    trashProperties = std::make_unique<app::TrashManagerProperties>(*trashTree);
    manager = std::make_unique<TrashManager>(*park, *world->gameState, *flags, *trashProperties);
  }
  // The manager was built on the park, so it goes before the base class takes its part down.
  void DropBuildings() override {
    manager.reset();
    WalkerParkTest::DropBuildings();
  }
  // The cell must already have a road with a trash module, since neither pointer is checked here.
  buildings::TrashSpawnerBuildingModule& Module(int i) const {
    return *dynamic_cast<buildings::Road*>(park->GetRoad(Cell(i)))->TrashSpawnerModule();
  }

  std::unique_ptr<app::PropertyDictionary> flagTree, trashTree;
  std::unique_ptr<app::FeatureFlagProperties> flags;
  std::unique_ptr<app::TrashManagerProperties> trashProperties;
  std::unique_ptr<TrashManager> manager;
};

TEST_F(TrashManagerTest, ARequestBecomesTrashACatchOrNothing) {
  struct Case {
    const char* name;
    bool flag;
    bool belowLevel;
    int trashedRoads;  // of 20
    std::vector<std::pair<bool, bool>> cans;  // (able, covers)
    bool trash;
    int collected;
  };
  const Case cases[] = {
      {"no cans", true, false, 0, {}, true, 0},
      {"below the unlock level", true, true, 0, {{true, true}}, false, 0},
      {"flag off", false, false, 0, {{true, true}}, false, 0},
      {"a quarter of the roads trashed", true, false, 5, {}, false, 0},
      {"just below a quarter", true, false, 4, {}, true, 0},
      {"an able can catches it", true, false, 0, {{true, true}}, false, 1},
      {"two able cans: one catches it", true, false, 0, {{true, true}, {true, true}}, false, 1},
      {"only a full can covers the road", true, false, 0, {{false, true}}, false, 0},
      {"a can out of range", true, false, 0, {{false, false}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager.reset();
    for (island::IGridObject* road : park->Roads()) park->RemoveRoad(*dynamic_cast<island::IslandRoad*>(road));
    LayCells(20);
    // A level equal to the unlock level is enough, so the failing case sets the unlock level one
    // higher.
    Build(c.flag, c.belowLevel ? world->gameState->Level() + 1 : world->gameState->Level());
    // Trash is put on the first roads directly, without a request. Five of 20 is 0.25 and reaches
    // the limit; four is 0.2 and stays under it. Road 19, which makes the request, is never among
    // them.
    for (int v = 0; v < c.trashedRoads; ++v) Module(v).SpawnTrash();
    std::vector<std::unique_ptr<FakeCan>> cans;
    // Each can has its own allocation, so the references given to the manager hold while the
    // vector grows.
    for (const auto& [able, covers] : c.cans) manager->AddTrashCollector(*cans.emplace_back(std::make_unique<FakeCan>(able, covers)));
    Module(19).RequestSpawnTrash();
    EXPECT_EQ(Module(19).HasTrash(), c.trash);
    int collected = 0;
    for (const auto& can : cans) collected += can->collected;
    EXPECT_EQ(collected, c.collected);
    // The cans are destroyed at the end of this pass, so the manager that was given them goes
    // first.
    manager.reset();
  }
}

TEST_F(TrashManagerTest, FollowsTheRoadsAndAnIslandWithoutRoadsGetsNoTrash) {
  Build(true, world->gameState->Level());
  // This spawner reports no trash of its own, so having some already cannot be why it gets none.
  FakeSpawner stray;
  manager->OnRequestSpawnTrash(stray);
  EXPECT_EQ(stray.spawned, 0);
  // A road laid later is heard.
  LayCells(4);
  Module(2).RequestSpawnTrash();
  EXPECT_TRUE(Module(2).HasTrash());
  // A request on a road with trash keeps its one piece.
  Module(2).RequestSpawnTrash();
  EXPECT_TRUE(Module(2).HasTrash());
}

}  // namespace
}  // namespace fernwake::walkers

#pragma once
// The spawners' ground: the walkers' park with walker kinds of the three populations (a visitor, a
// feeder and a maintenance worker, all pedestrians), a walker manager over them, a tutorial
// intermediary with a tutorial manager double, and the island's spawner manager over them.

#include <memory>
#include <set>
#include <string>

#include "app/tutorial/tutorial_intermediary.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker_park.h"
#include "support/tutorial_managers.h"

namespace fernwake::walkers::testing {

inline std::string PopulationKinds() {
  return WalkerKind("visitor", 0, 0, 0) + WalkerKind("feeder", 0, 0, 0, "feeder.taskGroup = Feeder\n") +
         WalkerKind("keeper", 0, 0, 0, "keeper.taskGroup = Maintenance\n");
}

class SpawningParkTest : public WalkerParkTest {
 protected:
  void SetUp() override {
    WalkerParkTest::SetUp();
    UseKinds(PopulationKinds());
    Rebuild();
  }
  void DropBuildings() override {
    spawners.reset();
    walkerManager.reset();
    tutorials.reset();
    WalkerParkTest::DropBuildings();
  }
  // A fresh start for the next case of a table: no walkers, no roads, no tutorial manager.
  void Restart() {
    // Without roads a pass takes every walker away, out of the agent manager too.
    for (island::IGridObject* road : park->Roads()) park->RemoveRoad(*dynamic_cast<island::IslandRoad*>(road));
    spawners->SpawnRoadAgents(false);
    spawners.reset();
    walkerManager.reset();
    tutorials.reset();
    fakeTutorials.finished.clear();
    Rebuild();
  }
  void SetTutorialManager(bool visitorsTutorialFinished) {
    if (visitorsTutorialFinished) fakeTutorials.finished.insert(foundation::TutorialType::BuildFirstFacility);
    tutorials->SetTutorialManager(&fakeTutorials);
  }
  WalkerSpawner& Visitors() const { return *spawners->Spawners()[0]; }
  WalkerSpawner& Feeders() const { return *spawners->Spawners()[1]; }
  WalkerSpawner& Keepers() const { return *spawners->Spawners()[2]; }
  size_t Spawnable() const { return agentManager->GetSpawnableIndices(foundation::WalkerType::Pedestrian).size(); }

  void Rebuild() {
    tutorials = std::make_unique<app::TutorialIntermediary>(persistence::StorageDictionary{});
    walkerManager = std::make_unique<WalkerManager>(persistence::StorageDictionary{}, *park, *kindList);
    spawners = std::make_unique<WalkerSpawnerManager>(gameTiming, *walkerManager, *agentManager, *park, *tutorials);
  }

  fernwake::testing::FinishingTutorials fakeTutorials;
  std::unique_ptr<app::TutorialIntermediary> tutorials;
  std::unique_ptr<WalkerManager> walkerManager;
  std::unique_ptr<WalkerSpawnerManager> spawners;
};

}  // namespace fernwake::walkers::testing

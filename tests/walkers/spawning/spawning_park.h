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

namespace fernwake::walkers::testing {

class FakeTutorials final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return false; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType::None; }
  bool IsTutorialFinished(foundation::TutorialType type) const override { return finished.contains(type); }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return started; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return stopped; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return finishedEvent; }
  host::Event<>& NoNewTutorialStartedEvent() override { return none; }
  void Finish(foundation::TutorialType type) {
    finished.insert(type);
    finishedEvent.Raise(type);
  }

  std::set<foundation::TutorialType> finished;
  host::Event<foundation::TutorialType> started, stopped, finishedEvent;
  host::Event<> none;
};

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

  FakeTutorials fakeTutorials;
  std::unique_ptr<app::TutorialIntermediary> tutorials;
  std::unique_ptr<WalkerManager> walkerManager;
  std::unique_ptr<WalkerSpawnerManager> spawners;
};

}  // namespace fernwake::walkers::testing

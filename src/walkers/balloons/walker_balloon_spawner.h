#pragma once
// The balloons of one island: on a timer of the trusted clock a random walker near the camera that
// carries no balloon gets one, from the event spawner when a walker boost runs, else from the
// normal one, under the one maximum of balloons at once; the next try follows after the delay of
// the spawner that gave, or after 10 s. A balloon starts its show time and counts in its group as
// it is given, so it ends whether a view shows it or not. The visitor quests ask it for their
// balloons. Saved as the island's "WalkerBalloonSpawner": its factory's kind data under
// "WalkerBalloonFactory". Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/records/walker_balloon_properties.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "island/ports/island_services.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/balloons/walker_balloon.h"
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/balloons/walker_balloon_spawners.h"
#include "walkers/ports/walker_events.h"
#include "walkers/walker_query.h"

namespace fernwake::walkers {

class Walker;
class WalkerSpawnerManager;

class WalkerBalloonSpawner final : public island::IIslandSavedService {
 public:
  static constexpr float DefaultSpawnDelay = 10;
  static constexpr int32_t WalkerSearchArea = 25;
  static constexpr const char* WalkerBalloonFactoryKey = "WalkerBalloonFactory";

  // Starts the spawn routine. Everything but the storage outlives the spawner; the roster may be
  // none (no event runs: no event balloon).
  WalkerBalloonSpawner(persistence::StorageDictionary storage, const app::WalkerBalloonSpawnerProperties& properties,
                       const WalkerSpawnerManager& spawners, const WalkerBalloonServices& services,
                       island::BaseIsland& island, IWalkerEventRoster* roster);
  ~WalkerBalloonSpawner() override;
  WalkerBalloonSpawner(const WalkerBalloonSpawner&) = delete;
  WalkerBalloonSpawner& operator=(const WalkerBalloonSpawner&) = delete;

  // The visitor quest's balloon, given to the walker; none (logged) when it cannot be made.
  std::shared_ptr<VisitorQuestWalkerBalloon> CreateVisitorQuestWalkerBalloon(Walker& walker);
  // One try of the routine: a balloon for a random walker near the camera; the seconds to the
  // next try.
  float TrySpawnBalloon();
  // A random walker without a balloon, within the 50 × 50 cells around the camera's grid point
  // while the camera view tells one; none when there is none.
  Walker* PickRandomWalker();

  const std::vector<std::shared_ptr<WalkerBalloon>>& ActiveBalloons() const { return _activeBalloons; }
  // When the routine's next try is due (trusted clock, UTC).
  foundation::DateTime NextSpawnTime() const { return _nextSpawnTime; }
  WalkerBalloonFactory& Factory() { return _factory; }
  const WalkerQuery& Query() const { return _query; }

  persistence::StorageDictionary Serialize() override;
  // Stops the routine and the listening; the balloons given stay with their walkers.
  void Release() override;

 private:
  void Give(Walker& walker, std::shared_ptr<WalkerBalloon> balloon);
  void OnBalloonExpired(WalkerBalloon& balloon);
  host::Event<WalkerBalloon&>::Handler ExpiredHandler() { return {this, &WalkerBalloonSpawner::OnBalloonExpired}; }
  host::Routine SpawnRoutine();

  persistence::StorageDictionary _storage;
  const WalkerSpawnerManager& _spawners;
  island::BaseIsland& _island;
  WalkerBalloonFactory _factory;
  NormalWalkerBalloonSpawner _normal;
  VisitorQuestWalkerBalloonSpawner _visitorQuests;
  EventWalkerBalloonSpawner _events;
  foundation::RoutineRunner& _runner;
  std::vector<std::shared_ptr<WalkerBalloon>> _activeBalloons;
  foundation::DateTime _nextSpawnTime;
  WalkerQuery _query;
  std::optional<host::Routine> _routine;
  bool _released = false;
};

}  // namespace fernwake::walkers

#pragma once
// The services of walkers and island life that an island owns, and the factory it asks for them.
// The island builds them right after its grid, in this order: the roads grid, the road agent
// manager, the distance fields, the walker manager, the walker spawners, the walker situations and
// the weather, then the walker balloons and (on a player island) the visitor quests; a player
// island adds its trash manager last of all. Each is none without the walkers subsystem's factory;
// the save nodes of those not built are kept as they were read.
//
// Implemented by the walkers subsystem (WalkerServicesFactory in src/walkers/); the game builds it.

#include <memory>
#include <string>

#include "app/performance/performance_monitor.h"
#include "app/records/walker_properties.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class BaseIsland;

class IIslandService {
 public:
  virtual ~IIslandService() = default;
};

// The island's road distance fields.
class IIslandDistanceFields : public IIslandService {
 public:
  // Computes every field waiting for it now (opening an island).
  virtual void ForceImmediateUpdate() = 0;
  // Frees the fields (releasing an island); nothing is computed after.
  virtual void Dispose() = 0;
  // One line for the log: the kinds, the road cells per walker type, and the time and the job mode
  // of the last computation.
  virtual std::string Describe() const = 0;
};

// Which walker kinds the island shows: saved as the island's "WalkerManager".
class IIslandWalkerManager : public IIslandService {
 public:
  // Adds content-pack kinds (flags) to the unlocked ones; they show from the next request on.
  virtual void UnlockWalkerType(foundation::WalkerUnlockType unlockType) = 0;
  // Writes its node and answers it.
  virtual persistence::StorageDictionary Serialize() = 0;
};

// The island's walker populations.
class IIslandWalkerSpawners : public IIslandService {
 public:
  // A spawn pass of every population; `refresh` also replaces part of each (opening an island).
  virtual void SpawnRoadAgents(bool refresh) = 0;
  // One line for the log: each population's limits and count.
  virtual std::string Describe() const = 0;
};

// The island's walker situations, which run by themselves on the game's routine runner.
class IIslandWalkerSituations : public IIslandService {
 public:
  // Stops their waits and their listening (releasing an island); a second call does nothing.
  virtual void Release() = 0;
};

// A service of the island with a save node of its own, whose waits stop when the island is
// released: the weather ("WeatherManager"), the walker balloons ("WalkerBalloonSpawner") and the
// visitor quests ("VisitorQuest").
class IIslandSavedService : public IIslandService {
 public:
  // Writes its node and answers it.
  virtual persistence::StorageDictionary Serialize() = 0;
  // Stops its waits and its listening (releasing an island); a second call does nothing.
  virtual void Release() = 0;
};

class Island;

class IIslandServicesFactory {
 public:
  virtual ~IIslandServicesFactory() = default;
  // The island's roads grid, which its roads write their walker paths to; or none.
  virtual std::unique_ptr<IIslandService> CreateRoadsGrid(BaseIsland& island) = 0;
  // The island's road agent manager, over its roads grid; or none.
  virtual std::unique_ptr<IIslandService> CreateRoadAgentManager(BaseIsland& island) {
    (void)island;
    return nullptr;
  }
  // The island's distance fields, over its grid; or none.
  virtual std::unique_ptr<IIslandDistanceFields> CreateDistanceFieldManager(BaseIsland& island) = 0;
  // The island's walker manager on its "WalkerManager" node, over the walker records; or none.
  virtual std::unique_ptr<IIslandWalkerManager> CreateWalkerManager(persistence::StorageDictionary storage,
                                                                    BaseIsland& island,
                                                                    const app::WalkerPropertiesList& walkers) {
    (void)storage;
    (void)island;
    (void)walkers;
    return nullptr;
  }
  // The island's walker populations, after its walker manager; or none.
  virtual std::unique_ptr<IIslandWalkerSpawners> CreateWalkerSpawnerManager(BaseIsland& island) {
    (void)island;
    return nullptr;
  }
  // The island's walker situations, after its populations; or none.
  virtual std::unique_ptr<IIslandWalkerSituations> CreateWalkerSituationDirector(BaseIsland& island) {
    (void)island;
    return nullptr;
  }
  // A player island's road trash, once its roads and buildings are in place; or none.
  virtual std::unique_ptr<IIslandService> CreateTrashManager(Island& island) {
    (void)island;
    return nullptr;
  }
  // The island's weather on its "WeatherManager" node, on the islands' weather performance
  // listener (none: no weather); or none.
  virtual std::unique_ptr<IIslandSavedService> CreateWeatherManager(persistence::StorageDictionary storage,
                                                                    BaseIsland& island,
                                                                    app::PerformanceListener* listener) {
    (void)storage;
    (void)island;
    (void)listener;
    return nullptr;
  }
  // The island's walker balloons on its "WalkerBalloonSpawner" node, after its populations; or
  // none.
  virtual std::unique_ptr<IIslandSavedService> CreateWalkerBalloonSpawner(persistence::StorageDictionary storage,
                                                                          BaseIsland& island) {
    (void)storage;
    (void)island;
    return nullptr;
  }
  // A player island's visitor quests on its "VisitorQuest" node, after its walker balloons; or
  // none. The service also answers the island's IVisitorQuestManager.
  virtual std::unique_ptr<IIslandSavedService> CreateVisitorQuestManager(persistence::StorageDictionary storage,
                                                                         Island& island) {
    (void)storage;
    (void)island;
    return nullptr;
  }
};

}  // namespace fernwake::island

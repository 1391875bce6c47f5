#pragma once
// What the island's trash manager (walkers and island life) uses of the trash modules: a walker
// asks the spawner of its road tile for trash, the spawner raises its request, and the manager
// either has a can in range catch it, puts it on the road, or drops it. The manager lands with the
// walkers; until then nothing asks for trash, so none appears.

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"

namespace fernwake::buildings {

// The trash module of every road tile.
class ITrashSpawner {
 public:
  virtual ~ITrashSpawner() = default;
  // The road's area.
  virtual foundation::GridArea Area() const = 0;
  // (spawner) raised when a walker asks for trash on this tile.
  virtual host::Event<ITrashSpawner&>& RequestSpawnTrashEvent() = 0;
  // The tile gets trash unless it already holds some.
  virtual void SpawnTrash() = 0;
  virtual bool HasTrash() const = 0;
};

// The trash module of a trash can.
class ITrashCollector {
 public:
  virtual ~ITrashCollector() = default;
  // The area overlaps the collector's area of effect.
  virtual bool IsInCollectorArea(foundation::GridArea area) const = 0;
  // The collector works, has room, and the area overlaps its area of effect.
  virtual bool CanCollectTrash(foundation::GridArea area) const = 0;
  // Takes one piece; callers ask CanCollectTrash first.
  virtual void CollectTrash() = 0;
};

// A trash can building, as the manager finds the island's collectors.
class ITrashCollectorBuilding {
 public:
  virtual ~ITrashCollectorBuilding() = default;
  virtual ITrashCollector& TrashCollector() = 0;
};

}  // namespace fernwake::buildings

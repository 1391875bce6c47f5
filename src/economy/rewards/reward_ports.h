#pragma once
// What handing out rewards needs of later subsystems. The building warehouse (subsystem 8)
// implements BuildingWarehouse; the islands and the crane pool (subsystem 7) implement
// IslandsWalkerUnlocks and CranePool.

#include <cstdint>

#include "app/records/building_properties.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class BuildingWarehouse {
 public:
  virtual ~BuildingWarehouse() = default;
  virtual void AddBuilding(const app::TARNBuildingProperties& building, foundation::WarehouseSource source,
                           foundation::BuildingObtainSource obtainSource) = 0;
};

class IslandsWalkerUnlocks {
 public:
  virtual ~IslandsWalkerUnlocks() = default;
  virtual void UnlockWalkerType(foundation::WalkerUnlockType unlockType) = 0;
};

class CranePool {
 public:
  virtual ~CranePool() = default;
  virtual void AddWorkers(int32_t count) = 0;
};

}  // namespace fernwake::economy

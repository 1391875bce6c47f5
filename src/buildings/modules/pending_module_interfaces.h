/*
 * Declares the interfaces through which a building drives its modules, so that a module implements
 * just the roles it needs. The lounge module, for instance, takes area, island, level and
 * suspension updates, while a facility's employee module is a source of suspension.
 */
#pragma once
// TEMPORARY stand-in until the grid tile's module interfaces land; removed at the merge.
#include <cstdint>
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/math/vector.h"

namespace fernwake::island {
class BaseIsland;
// Values need not be unique to a module: the locked notice of a plaza tile and the tile's own
// popup both use BuildingPopup.
enum class BuildingInputPriority : int32_t {
  ActionBasedEventRewardModule = 0, ZooEntrancePopup = 1, UpgradeModule = 2, ProfitModule = 3,
  DeteriorationModule = 4, RoadModule = 5, TrashSpawnModule = 6, TrashCollectorModule = 7, BuildingPopup = 8,
};
enum class UpgradeState : int32_t { Idle = 0, Upgrading = 1, WaitingForUpgradeFinish = 2 };
class IBuildingIslandModule {
 public:
  virtual ~IBuildingIslandModule() = default;
  virtual void AddToIsland(BaseIsland& island) = 0;
  virtual void RemoveFromIsland(BaseIsland& island) = 0;
  virtual void EvaluateIsland() = 0;
};
// A handler returns true to take the input and false to let it go on to the next module.
class IBuildingInputModule {
 public:
  virtual ~IBuildingInputModule() = default;
  virtual BuildingInputPriority Priority() const = 0;
  virtual bool OnPressDown(host::Vector2 position) = 0;
  virtual bool OnPressUp() = 0;
  virtual bool OnPressed() = 0;
  virtual bool OnLongPressed() = 0;
  virtual bool OnDrag(host::Vector2 position) = 0;
};
// The side that causes a suspension; IBuildingSuspendableModule is the side that is told of one.
class IBuildingSuspensionModule {
 public:
  virtual ~IBuildingSuspensionModule() = default;
  virtual host::Event<>& SuspensionChangedEvent() = 0;
  virtual bool IsSuspended() const = 0;
  virtual bool CanMoveBuilding() const = 0;
};
class IBuildingSuspendableModule {
 public:
  virtual ~IBuildingSuspendableModule() = default;
  virtual void SetSuspensionStatus(bool isSuspended) = 0;
};
class IBuildingAreaModule {
 public:
  virtual ~IBuildingAreaModule() = default;
  virtual foundation::GridArea AreaOfEffect() const = 0;
  virtual void UpdateBuildingArea(foundation::GridArea area) = 0;
  virtual void EvaluateArea() = 0;
};
class IBuildingLevelModule {
 public:
  virtual ~IBuildingLevelModule() = default;
  virtual void SetBuildingLevel(int32_t level) = 0;
};
class IBuildingUpgradeModule {
 public:
  virtual ~IBuildingUpgradeModule() = default;
  // Carries the level reached, which PowerModule uses to find the records on both sides of the
  // upgrade.
  virtual host::Event<int32_t>& UpgradedEvent() = 0;
  // The enum needs its namespace here, because the UpgradeState method below hides the type's name
  // inside the class.
  virtual host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() = 0;
  virtual int32_t Level() const = 0;
  virtual int32_t MaxLevel() const = 0;
  virtual bool IsMaxLevel() const = 0;
  virtual island::UpgradeState UpgradeState() const = 0;
};
}  // namespace fernwake::island

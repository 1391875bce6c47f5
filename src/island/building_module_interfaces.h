#pragma once
// The roles a module can play for its grid tile. A tile files each module under every role it
// implements (GridTile::AddModule) and fans island membership, presses, suspension, the building
// level and grid changes out to them; the modules themselves live with the building kinds.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/math/vector.h"

namespace fernwake::island {

class BaseIsland;

// The order in which input modules are asked about a press: lowest value first.
enum class BuildingInputPriority : int32_t {
  ActionBasedEventRewardModule = 0,
  ZooEntrancePopup = 1,
  UpgradeModule = 2,
  ProfitModule = 3,
  DeteriorationModule = 4,
  RoadModule = 5,
  TrashSpawnModule = 6,
  TrashCollectorModule = 7,
  BuildingPopup = 8,
};

// Where an upgrade stands.
enum class UpgradeState : int32_t { Idle = 0, Upgrading = 1, WaitingForUpgradeFinish = 2 };

// Joins and leaves islands with its tile, and looks at the island when asked.
class IBuildingIslandModule {
 public:
  virtual ~IBuildingIslandModule() = default;
  virtual void AddToIsland(BaseIsland& island) = 0;
  virtual void RemoveFromIsland(BaseIsland& island) = 0;
  virtual void EvaluateIsland() = 0;
};

// Handles presses on its tile; each answers true when it took the press, which ends the walk.
class IBuildingInputModule {
 public:
  virtual ~IBuildingInputModule() = default;
  virtual BuildingInputPriority Priority() const = 0;
  // The pointer position is in screen coordinates.
  virtual bool OnPressDown(host::Vector2 position) = 0;
  virtual bool OnPressUp() = 0;
  virtual bool OnPressed() = 0;
  virtual bool OnLongPressed() = 0;
  virtual bool OnDrag(host::Vector2 position) = 0;
};

// Can hold its tile suspended; raises its event whenever its answer may have changed.
class IBuildingSuspensionModule {
 public:
  virtual ~IBuildingSuspensionModule() = default;
  virtual host::Event<>& SuspensionChangedEvent() = 0;
  virtual bool IsSuspended() const = 0;
  virtual bool CanMoveBuilding() const = 0;
};

// Stops its work while the tile is suspended.
class IBuildingSuspendableModule {
 public:
  virtual ~IBuildingSuspendableModule() = default;
  virtual void SetSuspensionStatus(bool isSuspended) = 0;
};

// Looks at the grid around its tile; re-evaluated when something changes within its area of effect.
class IBuildingAreaModule {
 public:
  virtual ~IBuildingAreaModule() = default;
  virtual foundation::GridArea AreaOfEffect() const = 0;
  virtual void UpdateBuildingArea(foundation::GridArea area) = 0;
  virtual void EvaluateArea() = 0;
};

// Follows the building level.
class IBuildingLevelModule {
 public:
  virtual ~IBuildingLevelModule() = default;
  virtual void SetBuildingLevel(int32_t level) = 0;
};

// Owns the building level; a tile has at most one.
class IBuildingUpgradeModule {
 public:
  virtual ~IBuildingUpgradeModule() = default;
  // (new level)
  virtual host::Event<int32_t>& UpgradedEvent() = 0;
  // (old state, new state)
  virtual host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() = 0;
  virtual int32_t Level() const = 0;
  virtual int32_t MaxLevel() const = 0;
  virtual bool IsMaxLevel() const = 0;
  virtual island::UpgradeState UpgradeState() const = 0;
};

}  // namespace fernwake::island

namespace fernwake::foundation {

template <>
struct EnumInfo<island::BuildingInputPriority> {
  using E = island::BuildingInputPriority;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"ActionBasedEventRewardModule", E::ActionBasedEventRewardModule},
      {"ZooEntrancePopup", E::ZooEntrancePopup},
      {"UpgradeModule", E::UpgradeModule},
      {"ProfitModule", E::ProfitModule},
      {"DeteriorationModule", E::DeteriorationModule},
      {"RoadModule", E::RoadModule},
      {"TrashSpawnModule", E::TrashSpawnModule},
      {"TrashCollectorModule", E::TrashCollectorModule},
      {"BuildingPopup", E::BuildingPopup}};
};

template <>
struct EnumInfo<island::UpgradeState> {
  using E = island::UpgradeState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Idle", E::Idle}, {"Upgrading", E::Upgrading}, {"WaitingForUpgradeFinish", E::WaitingForUpgradeFinish}};
};

}  // namespace fernwake::foundation

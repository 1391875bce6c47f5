#pragma once
// What the island's build confirm popup drives and reads of the buildings subsystem: the building
// builder with its three request kinds, and a placed park building as a move shows it (its record,
// upgrade state, habitat transfers, demolishing). BuildingBuilder, its requests and TARNBuilding
// (src/buildings/) implement these.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/building_module_interfaces.h"

namespace fernwake::island {

// The building shown while the player places it; only the buildings subsystem looks inside, its
// preview deriving from this.
class TARNBuildingPreview {
 public:
  virtual ~TARNBuildingPreview() = default;
};

// A placed park building.
class ITARNBuilding {
 public:
  virtual ~ITARNBuilding() = default;
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
  virtual foundation::BuildingObtainSource ObtainSource() const = 0;
  virtual bool IsOnIsland() const = 0;
  // The state of its upgrade module; none for a building without one.
  virtual std::optional<UpgradeState> UpgradeModuleState() const = 0;
  // A habitat's transfers (habitats subsystem); false for any other building.
  virtual bool IsUnlockingAnimal() const = 0;
  virtual bool IsUnlockingObject() const = 0;
  virtual bool HasBabyAnimalInBreedingCenter() const = 0;
  virtual void StartDemolishing() = 0;
  // Expires with the building: a request that names it may wait in the popup queue meanwhile.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

enum class BuildingBuilderRequestKind : int32_t { Shop = 0, Move = 1, Warehouse = 2 };

// What the builder is asked to place: a building bought in the shop, a placed one moved, or one
// taken from the warehouse.
class BuildingBuilderRequest {
 public:
  virtual ~BuildingBuilderRequest() = default;
  virtual BuildingBuilderRequestKind Kind() const = 0;
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
  // The placed building; none unless it is moved.
  virtual ITARNBuilding* Building() const { return nullptr; }
};

class ShopBuildingBuilderRequest : public BuildingBuilderRequest {
 public:
  BuildingBuilderRequestKind Kind() const final { return BuildingBuilderRequestKind::Shop; }
  // Invalid when the building costs nothing.
  virtual app::Currency Price() const = 0;
};

class MoveBuildingBuilderRequest : public BuildingBuilderRequest {
 public:
  BuildingBuilderRequestKind Kind() const final { return BuildingBuilderRequestKind::Move; }
};

class WarehouseBuildingBuilderRequest : public BuildingBuilderRequest {
 public:
  BuildingBuilderRequestKind Kind() const final { return BuildingBuilderRequestKind::Warehouse; }
  virtual int32_t DurationSeconds() const = 0;
  virtual bool IsInstantBuild() const = 0;
};

// The builder as build and move mode use it; the island calls its other face (IBuildingBuilder).
class IBuildModeBuilder {
 public:
  virtual ~IBuildModeBuilder() = default;
  // Both are ignored while build or move mode is active.
  virtual void StartBuilding(const std::shared_ptr<BuildingBuilderRequest>& request, foundation::GridIndex hintCell,
                             bool moveCameraToTarget) = 0;
  virtual void StartMoving(const std::shared_ptr<MoveBuildingBuilderRequest>& request, bool moveCameraToTarget) = 0;
  // Leaves the mode without placing and raises StopBuildingEvent.
  virtual void CancelProcess() = 0;
  // Places, moves or buys when the preview may be placed (a missing price may first wait for the
  // get-more popup), then continues with the next placement or stops. The callback, when given,
  // runs once that press has been dealt with, whatever came of it.
  virtual void FinishProcess(std::function<void()> callback) = 0;
  virtual void FlipPreviewBuilding() = 0;
  // Moves the moved building into the warehouse.
  virtual void StoreBuildingInWarehouse() = 0;
  // (preview, move camera to target): build or move mode started.
  host::Event<TARNBuildingPreview&, bool> StartBuildingEvent;
  // (preview): the mode ended without placing.
  host::Event<TARNBuildingPreview&> StopBuildingEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island

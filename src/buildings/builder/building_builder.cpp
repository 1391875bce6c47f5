#include "buildings/builder/building_builder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

#include "buildings/building_state.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::buildings {

namespace {

using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridSize;
using foundation::SurfaceType;

// The class's own name, without its namespaces.
std::string ClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace

BuildingBuilder::BuildingBuilder(island::Island& island, BuildingWarehouseManager& warehouse)
    : _island(island), _warehouse(warehouse) {}

BuildingBuilder::~BuildingBuilder() { *_alive = false; }

std::string BuildingBuilder::WrongTileMessage(const std::type_info& made, const std::type_info& wanted) {
  return "GridTile of type " + ClassName(made) + " cannot be cast to " + ClassName(wanted);
}

const app::TARNBuildingProperties* BuildingBuilder::BuildingProperties() const {
  return _builderRequest ? &_builderRequest->BuildingProperties() : nullptr;
}

// ---- starting ----

void BuildingBuilder::StartBuilding(const std::shared_ptr<island::BuildingBuilderRequest>& request,
                                    GridIndex hintIndex, bool moveCameraToTarget) {
  if (_mode != BuilderMode::Idle) return;
  auto builderRequest = std::dynamic_pointer_cast<BuildingBuilderRequest>(request);
  if (!builderRequest) {
    host::EngineLog::Error("[BuildingBuilder] A request this builder does not know is ignored.");
    return;
  }
  _request = request;
  _builderRequest = builderRequest.get();
  _mode = BuilderMode::Building;
  Start(hintIndex, moveCameraToTarget, dynamic_cast<WarehouseBuildingBuilderRequest*>(_builderRequest) == nullptr);
}

void BuildingBuilder::StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>& request,
                                  bool moveCameraToTarget) {
  if (_mode != BuilderMode::Idle) return;
  auto builderRequest = std::dynamic_pointer_cast<MoveBuildingBuilderRequest>(request);
  if (!builderRequest || !builderRequest->Building()) {
    host::EngineLog::Error("[BuildingBuilder] A move request this builder does not know is ignored.");
    return;
  }
  _request = request;
  _builderRequest = builderRequest.get();
  _mode = BuilderMode::Moving;
  Start(builderRequest->Building()->Area().Index, moveCameraToTarget, true);
}

void BuildingBuilder::Start(GridIndex hintIndex, bool moveCameraToTarget, bool search) {
  const app::TARNBuildingProperties& record = _builderRequest->BuildingProperties();
  TARNBuilding* existing = _builderRequest->Building();
  const bool flipped = existing ? existing->IsFlipped() : false;
  GridArea area;
  if (existing && existing->IsOnIsland()) {
    area = existing->Area();
  } else {
    const GridIndex cell = search ? FindOpenIndex(hintIndex, record.Size(), record.SurfaceType()) : hintIndex;
    area = GridArea(cell, record.Size());
  }
  _preview = std::make_unique<TARNBuildingPreview>(record, existing, area, flipped, _island,
                                                   _builderRequest->BuildingSource());
  RaiseStart(*_preview, moveCameraToTarget);
}

void BuildingBuilder::RaiseStart(TARNBuildingPreview& preview, bool moveCameraToTarget) {
  island::IBuildModeBuilder::StartBuildingEvent.Raise(preview, moveCameraToTarget);
  IPlacementMode::StartBuildingEvent.Raise(preview, moveCameraToTarget);
}

void BuildingBuilder::RaiseStop(TARNBuildingPreview& preview) {
  island::IBuildModeBuilder::StopBuildingEvent.Raise(preview);
  IPlacementMode::StopBuildingEvent.Raise(preview);
}

// ---- free-space search ----

GridIndex BuildingBuilder::FindOpenIndex(GridIndex hintIndex, GridSize size, SurfaceType surfaceType) const {
  if (hintIndex.u < 0 || hintIndex.v < 0) {
    const GridSize gridSize = _island.Grid().Size();
    hintIndex = GridIndex(gridSize.u / 2, gridSize.v / 2);
  }
  struct Pass {
    bool allowLocked;
    bool allowOccupied;
  };
  static constexpr Pass passes[] = {{false, false}, {true, false}, {true, true}};
  for (const Pass& pass : passes) {
    if (CanBuildTile(hintIndex, size, surfaceType, pass.allowLocked, pass.allowOccupied)) return hintIndex;
    GridIndex found;
    if (TryFindSpaceOnGrid(hintIndex, size, surfaceType, pass.allowLocked, pass.allowOccupied, found)) return found;
  }
  return hintIndex;
}

bool BuildingBuilder::TryFindSpaceOnGrid(GridIndex hintIndex, GridSize size, SurfaceType surfaceType,
                                         bool allowLocked, bool allowOccupied, GridIndex& found) const {
  const GridSize gridSize = _island.Grid().Size();
  const int64_t reach = int64_t{gridSize.u} + gridSize.v;
  // Single precision on purpose: ties and the first best are decided as the saved layouts expect.
  float best = static_cast<float>(reach * reach);
  bool hasCandidate = false;
  const int64_t hu = hintIndex.u;
  const int64_t hv = hintIndex.v;
  auto test = [&](int64_t u, int64_t v) {
    const int64_t du = hu - u;
    const int64_t dv = hv - v;
    const float d = static_cast<float>(du * du + dv * dv);
    if (!(d < best)) return;
    if (u < INT32_MIN || u > INT32_MAX || v < INT32_MIN || v > INT32_MAX) return;
    const GridIndex cell(static_cast<int32_t>(u), static_cast<int32_t>(v));
    if (!CanBuildTile(cell, size, surfaceType, allowLocked, allowOccupied)) return;
    found = cell;
    best = d;
    hasCandidate = true;
  };
  for (int64_t i = 1; i < reach; ++i) {
    for (int64_t j = -i; j <= i; ++j) {
      test(hu + j, hv - i);
      test(hu + j, hv + i);
    }
    for (int64_t k = -i + 1; k <= i - 1; ++k) {
      test(hu - i, hv + k);
      test(hu + i, hv + k);
    }
    if (hasCandidate) return true;
  }
  return false;
}

bool BuildingBuilder::CanBuildTile(GridIndex index, GridSize size, SurfaceType surfaceType, bool allowLocked,
                                   bool allowOccupied) const {
  const island::IsometricGrid& grid = _island.Grid();
  const GridArea area(index, size);
  if (!area.HasCells() || !grid.IsWithinBounds(area)) return false;
  // The area as a whole, once: its cells all answer the same.
  if (!allowLocked && !_island.Expansions().IsAreaUnlocked(area)) return false;
  for (int32_t v = index.v; v > index.v - size.v; --v) {
    for (int32_t u = index.u; u > index.u - size.u; --u) {
      if (!allowOccupied && grid.ContainsGridObject(u, v)) return false;
      if (!foundation::EnumExtensions::Contains(surfaceType, grid.GetSurfaceType(u, v))) return false;
    }
  }
  return true;
}

// ---- finishing ----

void BuildingBuilder::FinishProcess(std::function<void()> callback) {
  FinishProcess(callback ? FinishCallback([callback = std::move(callback)](TARNBuilding*) { callback(); })
                         : FinishCallback());
}

void BuildingBuilder::FinishProcess(FinishCallback callback) {
  // One purchase at a time: a second confirmation would buy on the area the first one takes.
  if (_purchasePending || _mode == BuilderMode::Idle || !_preview || !_builderRequest || !_preview->CanPlace() ||
      !_builderRequest->CanPlace(_preview->Area())) {
    if (callback) callback(nullptr);
    return;
  }
  const std::shared_ptr<island::BuildingBuilderRequest> request = _request;
  BuildingBuilderRequest& builderRequest = *_builderRequest;
  const GridIndex index = _preview->Area().Index;
  const bool flipped = _preview->IsFlipped();
  if (TARNBuilding* existing = builderRequest.Building()) {
    if (existing->IsOnIsland()) {
      if (!_island.MoveBuilding(*existing, index, flipped)) {
        if (callback) callback(nullptr);
        return;
      }
    } else if (!PlaceStored(*existing, index, flipped)) {
      if (callback) callback(nullptr);
      return;
    }
    Complete(request, existing, callback);
    return;
  }
  _purchasePending = true;
  std::weak_ptr<bool> alive = _alive;
  _island.BuyBuilding(builderRequest.BuildingProperties(), index, flipped, builderRequest.Price(),
                      builderRequest.IsInstantBuild(), builderRequest.ObtainSource(),
                      [this, alive, request, callback](island::IslandBuilding* bought) {
                        if (alive.expired()) return;
                        _purchasePending = false;
                        Complete(request, dynamic_cast<TARNBuilding*>(bought), callback);
                      });
}

bool BuildingBuilder::PlaceStored(TARNBuilding& building, GridIndex index, bool flipped) {
  auto* warehouseRequest = dynamic_cast<WarehouseBuildingBuilderRequest*>(_builderRequest);
  BuildingWarehouseSlot* slot = warehouseRequest ? warehouseRequest->Slot() : nullptr;
  if (!slot || slot->Building() != &building) {
    host::EngineLog::Error("[BuildingBuilder] '" + building.BaseKey() + "' is on no island and in no warehouse slot.");
    return false;
  }
  std::unique_ptr<TARNBuilding> taken = slot->TakeBuilding();
  std::unique_ptr<island::IslandBuilding> placing(taken.release());
  if (_island.PlaceBuilding(placing, index, flipped)) return true;
  slot->ReturnBuilding(std::unique_ptr<TARNBuilding>(static_cast<TARNBuilding*>(placing.release())));
  return false;
}

void BuildingBuilder::Complete(const std::shared_ptr<island::BuildingBuilderRequest>& request, TARNBuilding* building,
                               const FinishCallback& callback) {
  if (building) {
    BuildingBuilderRequest* builderRequest = std::dynamic_pointer_cast<BuildingBuilderRequest>(request).get();
    if (builderRequest) {
      if (builderRequest->IsInstantBuild() && building->State() == BuildingState::WaitingForConstructionFinish &&
          foundation::EnumExtensions::IsDecoration(building->BuildingProperties().BuildingType()))
        building->FinishConstruction();
      builderRequest->OnBuildingBuilt(*building);
    }
    std::weak_ptr<const void> buildingAlive = building->Lifetime();
    FinishBuildingEvent.Raise(*building);
    if (_request != request || !builderRequest) {
      CancelProcess();
    } else if (builderRequest->CanBuildMore() && !buildingAlive.expired()) {
      Start(building->Area().Index, true, true);
    } else {
      CancelProcess();
    }
    if (buildingAlive.expired()) building = nullptr;
  }
  if (callback) callback(building);
}

void BuildingBuilder::CancelProcess() {
  if (_mode == BuilderMode::Idle) return;
  _mode = BuilderMode::Idle;
  const std::shared_ptr<island::BuildingBuilderRequest> dropped = std::move(_request);
  _request.reset();
  _builderRequest = nullptr;
  std::unique_ptr<TARNBuildingPreview> preview = std::move(_preview);
  if (preview) RaiseStop(*preview);
}

void BuildingBuilder::FlipPreviewBuilding() {
  if (_preview) _preview->Flip();
}

void BuildingBuilder::StoreBuildingInWarehouse() {
  if (_builderRequest) StoreBuildingInWarehouse(_builderRequest->Building());
}

void BuildingBuilder::StoreBuildingInWarehouse(TARNBuilding* building) {
  if (building) building->TryMoveToWarehouse(_warehouse);
}

// ---- special tiles ----

bool BuildingBuilder::TryBuildSpecialTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                          island::GridTile*& tile) {
  tile = nullptr;
  return _island.TryBuildSpecialGridTile(properties, index, foundation::BuildingObtainSource::Initial, tile);
}

bool BuildingBuilder::TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                              bool flipped, island::IGridObject*& tile) {
  tile = nullptr;
  island::GridTile* built = nullptr;
  if (!TryBuildSpecialTile(properties, index, built) || built == nullptr) return false;
  built->Flip(flipped);
  tile = built;
  return true;
}

}  // namespace fernwake::buildings

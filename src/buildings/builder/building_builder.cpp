/*
 * Runs one placement process at a time: a new or stored building being placed, or a standing one
 * being moved. Starting checks the kind of request, picks a first cell and raises the start events
 * with a preview; finishing moves, places or buys at the preview's area, and a success goes
 * through Complete, which either begins another preview for the same request or cancels. The
 * free-space search works on a snapshot of the grid with summed counts, so each area test costs
 * four lookups. The shared request and the raw pointer into it are set and cleared together.
 */
#include "buildings/builder/building_builder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "buildings/building_state.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/expansions/expansion_manager.h"

namespace fernwake::buildings {

namespace {

using foundation::GridArea;
using foundation::GridIndex;
using foundation::GridSize;
using foundation::SurfaceType;

// The class's own name, without its namespaces.
std::string ClassName(const std::type_info& type) {
  // The buffer comes from malloc, so it must go back through free, not delete. When demangling
  // fails the raw name is used.
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "fernwake::buildings::TARNBuilding" becomes "TARNBuilding"; a name without "::" stays whole.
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
  // A running process wins: the new request is dropped without a log, and the caller gets no sign
  // of it.
  if (_mode != BuilderMode::Idle) return;
  auto builderRequest = std::dynamic_pointer_cast<BuildingBuilderRequest>(request);
  if (!builderRequest) {
    host::EngineLog::Error("[BuildingBuilder] A request this builder does not know is ignored.");
    return;
  }
  // The shared pointer keeps the request alive; `_builderRequest` is the same object already cast,
  // and must never outlast it.
  _request = request;
  _builderRequest = builderRequest.get();
  _mode = BuilderMode::Building;
  // A warehouse request starts exactly at the hint; the others look for an open cell around it.
  Start(hintIndex, moveCameraToTarget, dynamic_cast<WarehouseBuildingBuilderRequest*>(_builderRequest) == nullptr);
}

void BuildingBuilder::StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>& request,
                                  bool moveCameraToTarget) {
  if (_mode != BuilderMode::Idle) return;
  auto builderRequest = std::dynamic_pointer_cast<MoveBuildingBuilderRequest>(request);
  // The building is checked here because its area is read below to give the start cell.
  if (!builderRequest || !builderRequest->Building()) {
    host::EngineLog::Error("[BuildingBuilder] A move request this builder does not know is ignored.");
    return;
  }
  _request = request;
  _builderRequest = builderRequest.get();
  _mode = BuilderMode::Moving;
  Start(builderRequest->Building()->Area().Index, moveCameraToTarget, true);
}

// Complete calls this again for the next copy, so `_preview` may still hold the last one. It is
// replaced without a stop event, and listeners hear a second start.
void BuildingBuilder::Start(GridIndex hintIndex, bool moveCameraToTarget, bool search) {
  const app::TARNBuildingProperties& record = _builderRequest->BuildingProperties();
  TARNBuilding* existing = _builderRequest->Building();
  const bool flipped = existing ? existing->IsFlipped() : false;
  GridArea area;
  // A building already on the island starts from its own area, with no search: its own cells would
  // count as occupied.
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
  // Both interfaces have an event of this name, so each is named in full; listeners of the
  // island's interface hear first.
  island::IBuildModeBuilder::StartBuildingEvent.Raise(preview, moveCameraToTarget);
  IPlacementMode::StartBuildingEvent.Raise(preview, moveCameraToTarget);
}

void BuildingBuilder::RaiseStop(TARNBuildingPreview& preview) {
  island::IBuildModeBuilder::StopBuildingEvent.Raise(preview);
  IPlacementMode::StopBuildingEvent.Raise(preview);
}

// ---- free-space search ----

GridIndex BuildingBuilder::FindOpenIndex(GridIndex hintIndex, GridSize size, SurfaceType surfaceType) const {
  // One negative coordinate is enough to drop the whole hint for the middle of the grid: 41 by 30
  // cells give (20, 15).
  if (hintIndex.u < 0 || hintIndex.v < 0) {
    const GridSize gridSize = _island.Grid().Size();
    hintIndex = GridIndex(gridSize.u / 2, gridSize.v / 2);
  }
  struct Pass {
    bool allowLocked;
    bool allowOccupied;
  };
  // The conditions loosen step by step: open unlocked land, then locked land too, then occupied
  // cells too. The surface is never waived.
  static constexpr Pass passes[] = {{false, false}, {true, false}, {true, true}};
  std::optional<PlacementMap> map;
  for (const Pass& pass : passes) {
    if (CanBuildTile(hintIndex, size, surfaceType, pass.allowLocked, pass.allowOccupied)) return hintIndex;
    // Built at most once, and only when the hint itself fails; the later passes share it.
    if (!map) map.emplace(_island, surfaceType);
    GridIndex found;
    if (TryFindSpaceOnGrid(hintIndex, size, pass.allowLocked, pass.allowOccupied, *map, found)) return found;
  }
  // Nothing fits even in the loosest pass, so the caller gets the start cell back although it
  // cannot be built on.
  return hintIndex;
}

// The map is a snapshot: changes to the grid or to the unlocked blocks after this point are not
// seen, so it should serve one search and then go.
BuildingBuilder::PlacementMap::PlacementMap(island::Island& island, SurfaceType surfaceType)
    : _size(island.Grid().Size()) {
  const island::IsometricGrid& grid = island.Grid();
  const int32_t width = std::max(_size.u, 0);
  const int32_t height = std::max(_size.v, 0);
  _cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // A cell is unlocked exactly when its block is: asked once per block.
  const island::ExpansionManager& expansions = island.Expansions();
  constexpr int32_t blockU = island::ExpansionManager::BlockSizeU;
  constexpr int32_t blockV = island::ExpansionManager::BlockSizeV;
  // The extra column covers a partial last block: 10 cells in blocks of 4 would need 3 columns,
  // while 10 / 4 gives 2.
  const size_t blocksAcross = static_cast<size_t>(width / blockU) + 1;
  // -1 means not asked yet, 0 locked and 1 unlocked.
  std::vector<int8_t> blockUnlocked(blocksAcross * (static_cast<size_t>(height / blockV) + 1), -1);
  for (int32_t v = 0; v < height; ++v) {
    for (int32_t u = 0; u < width; ++u) {
      int8_t& known = blockUnlocked[static_cast<size_t>(u / blockU) + static_cast<size_t>(v / blockV) * blocksAcross];
      if (known < 0) known = expansions.IsIndexUnlocked(GridIndex(u, v)) ? 1 : 0;
      uint8_t flags = known == 1 ? 0 : Locked;
      if (grid.ContainsGridObject(u, v)) flags |= Occupied;
      if (!foundation::EnumExtensions::Contains(surfaceType, grid.GetSurfaceType(u, v))) flags |= WrongSurface;
      _cells[static_cast<size_t>(u) + static_cast<size_t>(v) * static_cast<size_t>(width)] = flags;
    }
  }
}

void BuildingBuilder::PlacementMap::Prepare(bool allowLocked, bool allowOccupied) {
  // The flags that make a cell fail in this pass. With both allowances given only WrongSurface is
  // left.
  const uint8_t mask = static_cast<uint8_t>(WrongSurface | (allowOccupied ? 0 : Occupied) | (allowLocked ? 0 : Locked));
  if (mask == _preparedMask) return;
  _preparedMask = mask;
  const size_t width = static_cast<size_t>(std::max(_size.u, 0));
  const size_t height = static_cast<size_t>(std::max(_size.v, 0));
  const size_t stride = width + 1;
  // One more row and column than the grid, all zero, so that areas touching the top edges need no
  // special case.
  _failing.assign(stride * (height + 1), 0);
  // Summed from the top corner: entry (u + 1, v + 1) counts the failing cells (0..u, 0..v).
  for (size_t v = 0; v < height; ++v) {
    int32_t row = 0;
    for (size_t u = 0; u < width; ++u) {
      row += (_cells[u + v * width] & mask) != 0 ? 1 : 0;
      // The count of this row so far plus the entry above. On a 2 by 2 grid where (0, 0) and (1,
      // 1) fail, entries (1, 1), (2, 1), (1, 2) and (2, 2) become 1, 1, 1 and 2.
      _failing[(u + 1) + (v + 1) * stride] = _failing[(u + 1) + v * stride] + row;
    }
  }
}

// Reads the counts of the last Prepare, so that must have run first. The bounds are checked before
// the casts, since a negative corner would turn into a huge unsigned index.
bool BuildingBuilder::PlacementMap::CanBuild(GridIndex index, GridSize size) const {
  const GridArea area(index, size);
  if (!area.HasCells() || area.TopU() < 0 || area.TopV() < 0 || index.u >= _size.u || index.v >= _size.v)
    return false;
  const size_t stride = static_cast<size_t>(_size.u) + 1;
  const size_t u0 = static_cast<size_t>(area.TopU());
  const size_t v0 = static_cast<size_t>(area.TopV());
  const size_t u1 = static_cast<size_t>(index.u) + 1;
  const size_t v1 = static_cast<size_t>(index.v) + 1;
  // The strip taken off twice is added back. Index (4, 3) with size 2 by 2 has its top corner at
  // (3, 2), so u0 = 3, v0 = 2, u1 = 5 and v1 = 4; a sum of zero means no failing cell among the
  // four.
  return _failing[u1 + v1 * stride] - _failing[u0 + v1 * stride] - _failing[u1 + v0 * stride] +
             _failing[u0 + v0 * stride] ==
         0;
}

bool BuildingBuilder::PlacementMap::AnyFits(GridSize size) const {
  if (size.u < 1 || size.v < 1 || size.u > _size.u || size.v > _size.v) return false;
  const size_t stride = static_cast<size_t>(_size.u) + 1;
  const size_t su = static_cast<size_t>(size.u);
  const size_t sv = static_cast<size_t>(size.v);
  // `u1` and `v1` are the ends just past the window. Starting them at the window's own size keeps
  // `v1 - sv` and `u1 - su` from going below zero.
  for (size_t v1 = sv; v1 <= static_cast<size_t>(_size.v); ++v1) {
    const int32_t* bottom = &_failing[v1 * stride];
    const int32_t* top = &_failing[(v1 - sv) * stride];
    for (size_t u1 = su; u1 <= static_cast<size_t>(_size.u); ++u1)
      if (bottom[u1] - bottom[u1 - su] - top[u1] + top[u1 - su] == 0) return true;
  }
  return false;
}

bool BuildingBuilder::TryFindSpaceOnGrid(GridIndex hintIndex, GridSize size, SurfaceType surfaceType,
                                         bool allowLocked, bool allowOccupied, GridIndex& found) const {
  PlacementMap map(_island, surfaceType);
  return TryFindSpaceOnGrid(hintIndex, size, allowLocked, allowOccupied, map, found);
}

// Walks square rings outward from the hint. The hint itself is not tested, since the rings start
// at 1; FindOpenIndex tries it beforehand. `found` is written only when a place is found.
bool BuildingBuilder::TryFindSpaceOnGrid(GridIndex hintIndex, GridSize size, bool allowLocked, bool allowOccupied,
                                         PlacementMap& map, GridIndex& found) const {
  const GridSize gridSize = _island.Grid().Size();
  map.Prepare(allowLocked, allowOccupied);
  // A crowded park often has no fitting area at all: a plain scan says so without walking the rings.
  if (!map.AnyFits(size)) return false;
  if (size.u < 1 || size.v < 1) return false;
  // Its square is more than any squared distance from a hint on the grid: 10 by 8 cells give 18 *
  // 18 = 324, against at most 81 + 49 = 130. The first fitting cell is therefore taken.
  const int64_t reach = int64_t{gridSize.u} + gridSize.v;
  // Single precision on purpose: ties and the first best are decided as the saved layouts expect.
  float best = static_cast<float>(reach * reach);
  bool hasCandidate = false;
  // 64-bit, so that the differences and their squares cannot overflow 32 bits.
  const int64_t hu = hintIndex.u;
  const int64_t hv = hintIndex.v;
  // The indices whose area lies on the grid; cells outside them cannot pass, so the rings skip them
  // without changing the order of the others.
  const int64_t uMin = size.u - 1;
  const int64_t vMin = size.v - 1;
  const int64_t uMax = int64_t{gridSize.u} - 1;
  const int64_t vMax = int64_t{gridSize.v} - 1;
  if (uMin > uMax || vMin > vMax) return false;
  auto test = [&](int64_t u, int64_t v) {
    const int64_t du = hu - u;
    const int64_t dv = hv - v;
    const float d = static_cast<float>(du * du + dv * dv);
    // Strictly nearer only: among equal distances the cell tested first stays, which makes the
    // order of the loops below part of the result.
    if (!(d < best)) return;
    const GridIndex cell(static_cast<int32_t>(u), static_cast<int32_t>(v));
    if (!map.CanBuild(cell, size)) return;
    found = cell;
    best = d;
    hasCandidate = true;
  };
  auto inU = [&](int64_t u) { return u >= uMin && u <= uMax; };
  auto inV = [&](int64_t v) { return v >= vMin && v <= vMax; };
  // Past this ring no cell is on the grid.
  const int64_t last = std::min(reach - 1, std::max({hu - uMin, uMax - hu, hv - vMin, vMax - hv}));
  // With every cell of ring 1 fitting, (-1, -1) from the hint is taken first at distance 2, then
  // (0, -1) replaces it at 1, and the other three direct neighbours only tie.
  for (int64_t i = 1; i <= last; ++i) {
    const bool top = inV(hv - i);
    const bool bottom = inV(hv + i);
    if (top || bottom) {
      // The ring's two full rows, corners included, cut to the columns where the area stays on the
      // grid.
      for (int64_t j = std::max(-i, uMin - hu), end = std::min(i, uMax - hu); j <= end; ++j) {
        if (top) test(hu + j, hv - i);
        if (bottom) test(hu + j, hv + i);
      }
    }
    const bool left = inU(hu - i);
    const bool right = inU(hu + i);
    if (left || right) {
      // The two sides without the corners, which the rows have already tested: in ring 2, `k` runs
      // from -1 to 1.
      for (int64_t k = std::max(-i + 1, vMin - hv), end = std::min(i - 1, vMax - hv); k <= end; ++k) {
        if (left) test(hu - i, hv + k);
        if (right) test(hu + i, hv + k);
      }
    }
    // The first ring with a fit ends the search, so the answer is the nearest within that ring
    // only: a corner of ring 3 (9 + 9 = 18) wins over a straight cell of ring 4 (16).
    if (hasCandidate) return true;
  }
  return false;
}

// Tests a single area against the live grid, with the same conditions as the map but without
// building one.
bool BuildingBuilder::CanBuildTile(GridIndex index, GridSize size, SurfaceType surfaceType, bool allowLocked,
                                   bool allowOccupied) const {
  const island::IsometricGrid& grid = _island.Grid();
  const GridArea area(index, size);
  // Must come before the loops, which read the grid cell by cell without checking bounds.
  if (!area.HasCells() || !grid.IsWithinBounds(area)) return false;
  // Every condition must hold for every cell, so the cheap cell checks go first and the area's
  // unlock test (the same for all its cells) runs once at the end.
  for (int32_t v = index.v; v > index.v - size.v; --v) {
    for (int32_t u = index.u; u > index.u - size.u; --u) {
      if (!allowOccupied && grid.ContainsGridObject(u, v)) return false;
      if (!foundation::EnumExtensions::Contains(surfaceType, grid.GetSurfaceType(u, v))) return false;
    }
  }
  return allowLocked || _island.Expansions().IsAreaUnlocked(area);
}

// ---- finishing ----

void BuildingBuilder::FinishProcess(std::function<void()> callback) {
  // An empty callback must stay empty. Wrapped in the lambda it would look set, and calling it
  // would throw std::bad_function_call.
  FinishProcess(callback ? FinishCallback([callback = std::move(callback)](TARNBuilding*) { callback(); })
                         : FinishCallback());
}

void BuildingBuilder::FinishProcess(FinishCallback callback) {
  // One purchase at a time: a second confirmation would buy on the area the first one takes.
  if (_purchasePending || _mode == BuilderMode::Idle || !_preview || !_builderRequest || !_preview->CanPlace() ||
      !_builderRequest->CanPlace(_preview->Area())) {
    // A refusal answers null and leaves mode, request and preview alone, so another place can be
    // tried in the same process.
    if (callback) callback(nullptr);
    return;
  }
  // A copy of its own: completing may cancel the process and drop `_request`, and a purchase may
  // be answered later.
  const std::shared_ptr<island::BuildingBuilderRequest> request = _request;
  BuildingBuilderRequest& builderRequest = *_builderRequest;
  const GridIndex index = _preview->Area().Index;
  const bool flipped = _preview->IsFlipped();
  if (TARNBuilding* existing = builderRequest.Building()) {
    // Read before anything is done, since a stored building is on the island too once it has been
    // placed.
    const bool moved = existing->IsOnIsland();
    if (moved) {
      if (!_island.MoveBuilding(*existing, index, flipped)) {
        if (callback) callback(nullptr);
        return;
      }
    } else if (!PlaceStored(*existing, index, flipped)) {
      if (callback) callback(nullptr);
      return;
    }
    LogPlaced(*existing, moved ? "moved to" : "placed from the warehouse at");
    Complete(request, existing, callback);
    return;
  }
  // Set before the call: if the answer came during it, setting the flag afterwards would block
  // every later purchase.
  _purchasePending = true;
  std::weak_ptr<bool> alive = _alive;
  _island.BuyBuilding(builderRequest.BuildingProperties(), index, flipped, builderRequest.Price(),
                      builderRequest.IsInstantBuild(), builderRequest.ObtainSource(),
                      [this, alive, request, callback](island::IslandBuilding* bought) {
                        // The answer may come after the builder is gone, so no member may be
                        // touched before this check. The finish callback is not called in that
                        // case.
                        if (alive.expired()) return;
                        _purchasePending = false;
                        // Null when nothing was bought or the result is of another type. Complete
                        // then only reports null, and the preview stays up.
                        auto* built = dynamic_cast<TARNBuilding*>(bought);
                        if (built) LogPlaced(*built, "bought at");
                        Complete(request, built, callback);
                      });
}

void BuildingBuilder::LogPlaced(const TARNBuilding& building, const char* how) const {
  host::EngineLog::Log("[BuildingBuilder] " + building.BaseKey() + " " + how + " " + building.Area().Index.ToString() +
                       " on " + foundation::EnumExtensions::EnumName(building.IslandId()));
}

// Moves ownership from the warehouse slot to the island, and back again if the island refuses.
// False leaves the process running.
bool BuildingBuilder::PlaceStored(TARNBuilding& building, GridIndex index, bool flipped) {
  auto* warehouseRequest = dynamic_cast<WarehouseBuildingBuilderRequest*>(_builderRequest);
  BuildingWarehouseSlot* slot = warehouseRequest ? warehouseRequest->Slot() : nullptr;
  if (!slot || slot->Building() != &building) {
    host::EngineLog::Error("[BuildingBuilder] '" + building.BaseKey() + "' is on no island and in no warehouse slot.");
    return false;
  }
  std::unique_ptr<TARNBuilding> taken = slot->TakeBuilding();
  // PlaceBuilding takes a pointer to the base type by reference, so the building changes owner
  // through release.
  std::unique_ptr<island::IslandBuilding> placing(taken.release());
  if (_island.PlaceBuilding(placing, index, flipped)) return true;
  // This relies on a refused building still being in `placing`. The downcast is sound because the
  // object came out of the slot as a TARNBuilding.
  slot->ReturnBuilding(std::unique_ptr<TARNBuilding>(static_cast<TARNBuilding*>(placing.release())));
  return false;
}

// Shared end of moves, warehouse placements and purchases. The callback comes last, when the
// process has already ended or started over, so it sees the builder's new state.
void BuildingBuilder::Complete(const std::shared_ptr<island::BuildingBuilderRequest>& request, TARNBuilding* building,
                               const FinishCallback& callback) {
  if (building) {
    BuildingBuilderRequest* builderRequest = std::dynamic_pointer_cast<BuildingBuilderRequest>(request).get();
    if (builderRequest) {
      // Finished ahead of OnBuildingBuilt and the finish event, so both get the decoration after
      // its construction has been ended.
      if (builderRequest->IsInstantBuild() && building->State() == BuildingState::WaitingForConstructionFinish &&
          foundation::EnumExtensions::IsDecoration(building->BuildingProperties().BuildingType()))
        building->FinishConstruction();
      builderRequest->OnBuildingBuilt(*building);
    }
    // A listener may destroy the building, so its lifetime is taken before the event and checked
    // before each later use.
    std::weak_ptr<const void> buildingAlive = building->Lifetime();
    FinishBuildingEvent.Raise(*building);
    if (_request != request || !builderRequest) {
      CancelProcess();
    } else if (builderRequest->CanBuildMore() && !buildingAlive.expired()) {
      // Starts over with the same request, using the cell just filled as the hint. The mode is not
      // touched, so the process goes on without passing through Idle.
      Start(building->Area().Index, true, true);
    } else {
      CancelProcess();
    }
    // Null can therefore also mean that the building was placed and then destroyed by a listener,
    // not only that placing failed.
    if (buildingAlive.expired()) building = nullptr;
  }
  if (callback) callback(building);
}

// Does nothing when Idle, so repeated calls raise a single stop event. `_purchasePending` is left
// alone: a purchase under way goes on blocking the next finish until it is answered.
void BuildingBuilder::CancelProcess() {
  if (_mode == BuilderMode::Idle) return;
  _mode = BuilderMode::Idle;
  // The members are emptied before the stop event, so a listener finds the builder Idle and can
  // start a new process at once. The locals keep request and preview alive through the event; the
  // preview, declared later, is destroyed before the request whose record it was made from.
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
  // A request for a new building has none yet, and the call then does nothing.
  if (_builderRequest) StoreBuildingInWarehouse(_builderRequest->Building());
}

void BuildingBuilder::StoreBuildingInWarehouse(TARNBuilding* building) {
  if (building) building->TryMoveToWarehouse(_warehouse);
}

// ---- special tiles ----

bool BuildingBuilder::TryBuildSpecialTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                          island::GridTile*& tile) {
  // Cleared first, so a failed build cannot leave the caller with an old pointer.
  tile = nullptr;
  return _island.TryBuildSpecialGridTile(properties, index, foundation::BuildingObtainSource::Initial, tile);
}

bool BuildingBuilder::TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                              bool flipped, island::IGridObject*& tile) {
  tile = nullptr;
  island::GridTile* built = nullptr;
  // A success that gives no tile counts as a failure, since the tile is used right below.
  if (!TryBuildSpecialTile(properties, index, built) || built == nullptr) return false;
  // The build call takes no orientation, so the tile is flipped once it exists.
  built->Flip(flipped);
  tile = built;
  return true;
}

}  // namespace fernwake::buildings

/*
 * Keeps, for each kind of tracked building and each walker type, a map from road cell to the
 * number of steps to the nearest building of that kind. Grid events update the road sets and
 * building areas and only mark the affected maps dirty. When a frame begins, one job per dirty map
 * recalculates it, and the end of the frame waits for the jobs. Queries read the finished maps,
 * and a walker finds its way by stepping to a neighbour with a lower value.
 */
#include "walkers/fields/distance_field_manager.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <typeinfo>

#include "buildings/breeding_center_building.h"
#include "buildings/decoration_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/zoo_entrance_building.h"
#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "host/core/fast_cast.h"
#include "host/render/render_events.h"
#include "island/grid_tile.h"
#include "island/ports/island_tiles.h"

namespace fernwake::walkers {

using foundation::Direction;
using foundation::GridArea;
using foundation::GridIndex;
using foundation::RoadType;
using foundation::WalkerType;
namespace EE = foundation::EnumExtensions;

namespace {

// The enum's value is used as an index, so the values must match the positions in WalkerTypes(). A
// new walker type has to fit both that list and the array of road sets.
size_t Slot(WalkerType walkerType) { return static_cast<size_t>(walkerType); }

// Rounds down, where plain C++ division rounds towards zero: -3 gives -2, not -1. It matters only
// for an area size below 1, because Seeds has no negative dividend otherwise.
int64_t FloorDiv2(int64_t x) { return x >= 0 ? x / 2 : -((-x + 1) / 2); }

}  // namespace

// ---- DistanceField ------------------------------------------------------------------------------

DistanceField::DistanceField(const app::GridTileProperties& properties, const std::vector<WalkerType>& walkerTypes)
    : _gridTileProperties(properties),
      _supportedWalkerTypes(walkerTypes),
      _gridAreas("Areas of the " + properties.BaseKey() + " distance field", 4) {
  // Filled in list order, so that Slot finds the right entry. The values live behind pointers
  // because the dirty lists keep their addresses.
  for (WalkerType walkerType : walkerTypes)
    _distanceValuesPerWalkerType.push_back(std::make_unique<DistanceValues>(
        walkerType, EE::EnumName(walkerType) + " values of the " + properties.BaseKey() + " distance field"));
}

// at() throws for a type beyond the list, which is why the queries compare the slot with the list
// size before they call this.
DistanceValues& DistanceField::Values(WalkerType walkerType) { return *_distanceValuesPerWalkerType.at(Slot(walkerType)); }

const DistanceValues& DistanceField::Values(WalkerType walkerType) const {
  return *_distanceValuesPerWalkerType.at(Slot(walkerType));
}

// ---- CalculateDistancesJob ----------------------------------------------------------------------

void CalculateDistancesJob::Seeds(const GridArea& area, std::vector<GridIndex>& seeds) {
  // The area covers u from iu - su + 1 to iu, and v likewise. Seeds are building cells in the
  // middle of its four edges, so a road that touches only a corner region is not connected. 64-bit
  // values keep the subtractions from overflowing.
  const int64_t iu = area.Index.u, iv = area.Index.v, su = area.Size.u, sv = area.Size.v;
  // Half of the side is seeded, at least one cell, and ou skips the cells before it. For index
  // (10, 10) and size 4 × 4, nu = 2 and ou = 1, which gives u = 9 and 8 on the edges v = 7 and v =
  // 10.
  const int64_t nu = std::max<int64_t>(1, FloorDiv2(su)), ou = FloorDiv2(su - nu);
  for (int64_t k = 0; k < nu; ++k) {
    const auto u = static_cast<int32_t>(iu - ou - k);
    seeds.emplace_back(u, static_cast<int32_t>(iv - sv + 1));
    seeds.emplace_back(u, static_cast<int32_t>(iv));
  }
  // The same for the other two edges. Small areas repeat seeds (a 1 × 1 building yields its cell
  // four times), which does no harm because a neighbour is accepted only once.
  const int64_t nv = std::max<int64_t>(1, FloorDiv2(sv)), ov = FloorDiv2(sv - nv);
  for (int64_t k = 0; k < nv; ++k) {
    const auto v = static_cast<int32_t>(iv - ov - k);
    seeds.emplace_back(static_cast<int32_t>(iu - su + 1), v);
    seeds.emplace_back(static_cast<int32_t>(iu), v);
  }
}

void CalculateDistancesJob::Execute() const {
  const auto& areas = _gridAreas->Unguarded();
  const auto& roads = _availableRoadTiles->Unguarded();
  auto& values = _distanceValues->Unguarded();
  // The map was cleared before scheduling, so leaving here means that no cell reaches this kind.
  if (areas.empty() || roads.empty()) return;
  // Layer by layer from every seed at once: a cell's first value is its smallest step count. Seeds
  // themselves get no value from being seeds.
  std::vector<GridIndex> current, next;
  for (const GridArea& area : areas) Seeds(area, current);
  // d counts the layers already done, so the cells found in this pass get d + 1 and the largest
  // possible value is MaxDistance. Road cells farther away stay without a value and count as
  // unreachable.
  for (int32_t d = 0; d < MaxDistance && !current.empty(); ++d) {
    next.clear();
    for (const GridIndex cell : current) {
      for (const Direction side : {Direction::NE, Direction::NW, Direction::SE, Direction::SW}) {
        const GridIndex neighbour = cell.GetNeighbour(side);
        // Only road cells of this walker type carry the wave on. The seeds need not be road: they
        // only start it.
        if (!roads.contains(neighbour)) continue;
        // The insert is also the visited mark. It fails for a cell reached earlier with an equal
        // or smaller value, so the wave does not run back and loops in the road end.
        if (values.try_emplace(neighbour, d + 1).second) next.push_back(neighbour);
      }
    }
    // Swapping instead of copying lets both layers reuse their memory.
    current.swap(next);
  }
}

// ---- DistanceFieldManager -----------------------------------------------------------------------

const std::vector<RoadType>& DistanceFieldManager::SupportedRoadTypes() {
  static const std::vector<RoadType> types = {RoadType::Path, RoadType::StonePath, RoadType::WoodPath};
  return types;
}

const std::vector<WalkerType>& DistanceFieldManager::WalkerTypes() {
  // This order is the index order of the values and road sets; see Slot.
  static const std::vector<WalkerType> types = {WalkerType::Pedestrian, WalkerType::Car, WalkerType::Boat};
  return types;
}

bool DistanceFieldManager::IsTracked(const island::IGridObject& gridObject) {
  // Compares the exact class, so a class derived from one of these is not tracked unless it is
  // listed itself.
  const std::type_info& type = typeid(gridObject);
  return type == typeid(habitats::HabitatBuilding) || type == typeid(buildings::EmployeeLoungeBuilding) ||
         type == typeid(buildings::BreedingCenterBuilding) || type == typeid(buildings::FacilityBuilding) ||
         type == typeid(buildings::SpecialDecorationBuilding) || type == typeid(buildings::ZooEntranceBuilding);
}

DistanceFieldManager::DistanceFieldManager(foundation::GridSize gridSize) {
  // Negative sizes count as 0, and the product is taken in 64 bits. A grid of 100 × 80 gives a
  // cache size of 4000, half of its cells.
  const int64_t cells = int64_t{std::max(0, gridSize.u)} * std::max(0, gridSize.v);
  _cacheSize = static_cast<size_t>(cells / 2);
  for (WalkerType walkerType : WalkerTypes())
    _availableRoadTiles[Slot(walkerType)] =
        std::make_unique<RoadCellSet>(EE::EnumName(walkerType) + " road cells", _cacheSize);
  // These two subscriptions do not need a grid. A manager built from a size alone still
  // recalculates with the frames, and its changes come through the Add, Remove and Move calls.
  _beginsSubscription = host::EventSubscription<>(host::RenderEvents::FrameBegins(),
                                                  host::Event<>::Handler([this] { OnFrameRenderingBegins(); }));
  _endsSubscription = host::EventSubscription<>(host::RenderEvents::FrameEnds(),
                                                host::Event<>::Handler([this] { OnFrameRenderingEnds(); }));
}

DistanceFieldManager::DistanceFieldManager(island::IsometricGrid& isometricGrid)
    : DistanceFieldManager(isometricGrid.Size()) {
  // Only later grid events are heard. Objects already on the grid are not scanned, so they have to
  // be added after this point or passed in through the Add calls.
  _isometricGrid = &isometricGrid;
  _addedSubscription = host::EventSubscription<island::IGridObject&>(
      isometricGrid.GridObjectAddedEvent,
      host::Event<island::IGridObject&>::Handler([this](island::IGridObject& o) { OnGridObjectAdded(o); }));
  _removedSubscription = host::EventSubscription<island::IGridObject&>(
      isometricGrid.GridObjectRemovedEvent,
      host::Event<island::IGridObject&>::Handler([this](island::IGridObject& o) { OnGridObjectRemoved(o); }));
  _movedSubscription = host::EventSubscription<island::IGridObject&, GridArea>(
      isometricGrid.GridObjectMovedEvent, host::Event<island::IGridObject&, GridArea>::Handler(
                                              [this](island::IGridObject& o, GridArea from) { OnGridObjectMoved(o, from); }));
}

DistanceFieldManager::~DistanceFieldManager() { Dispose(); }

void DistanceFieldManager::Dispose() {
  // The destructor calls this as well, so a second call must end here.
  if (_disposed) return;
  // A job still reading or writing a container would outlive it otherwise.
  CompleteRunningJob();
  // From here on the change methods return at once, and the queries find no field after the lists
  // below are cleared.
  _disposed = true;
  _addedSubscription.Reset();
  _removedSubscription.Reset();
  _movedSubscription.Reset();
  _beginsSubscription.Reset();
  _endsSubscription.Reset();
  for (auto& field : _distanceFieldCollection) {
    field->_gridAreas.Dispose();
    for (auto& values : field->_distanceValuesPerWalkerType) values->Map().Dispose();
    field->_dirtyDistanceValues.clear();
  }
  // Both lists share their indices, so they are cleared together.
  _distanceFieldCollection.clear();
  _fieldKinds.clear();
  for (auto& set : _availableRoadTiles)
    if (set) set->Dispose();
  // These are raw pointers into the fields just destroyed.
  _dirtyDistanceFields.clear();
  _setDirty = false;
  _isometricGrid = nullptr;
}

// ---- changes ------------------------------------------------------------------------------------

void DistanceFieldManager::OnGridObjectAdded(island::IGridObject& gridObject) {
  // A road ends in this branch whether or not it is a preview; a preview adds no cell to the
  // walkers' ways.
  if (const island::IslandRoad* road = gridObject.AsIslandRoad()) {
    // Every road of a restored park arrives here: a remembered cast.
    if (!host::FastCast<const island::IslandRoadPreview>(road)) AddRoad(road->RoadType(), gridObject.Area().Index);
    return;
  }
  if (!IsTracked(gridObject)) return;
  if (const island::GridTile* tile = gridObject.AsGridTile())
    AddTrackedBuilding(&gridObject, tile->Properties(), gridObject.Area());
}

void DistanceFieldManager::OnGridObjectRemoved(island::IGridObject& gridObject) {
  if (const island::IslandRoad* road = gridObject.AsIslandRoad()) {
    // The same preview test as on adding; otherwise removing a preview could take away the cell of
    // a real road beneath it.
    if (!host::FastCast<const island::IslandRoadPreview>(road)) RemoveRoad(road->RoadType(), gridObject.Area().Index);
    return;
  }
  if (!IsTracked(gridObject)) return;
  // No area is needed: the building is found by its address, wherever it stood last.
  if (const island::GridTile* tile = gridObject.AsGridTile()) RemoveTrackedBuilding(&gridObject, tile->Properties());
}

void DistanceFieldManager::OnGridObjectMoved(island::IGridObject& gridObject, GridArea) {
  // Roads do not move; a moved building's seeds move with it.
  if (gridObject.AsIslandRoad() || !IsTracked(gridObject)) return;
  if (const island::GridTile* tile = gridObject.AsGridTile())
    MoveTrackedBuilding(&gridObject, tile->Properties(), gridObject.Area());
}

void DistanceFieldManager::AddRoad(RoadType roadType, GridIndex cell) {
  if (_disposed) return;
  for (WalkerType walkerType : WalkerTypes()) {
    // A road type can serve several walker types, and the cell then goes into the set of each of
    // them.
    if (!EE::HasOverlap(EE::ToRoadType(walkerType), roadType)) continue;
    // Fields are recalculated only when Add returns true, so an addition that changes nothing
    // costs no jobs.
    if (_availableRoadTiles[Slot(walkerType)]->Add(cell)) MarkWalkerTypeDirty(walkerType);
  }
}

void DistanceFieldManager::RemoveRoad(RoadType roadType, GridIndex cell) {
  if (_disposed) return;
  // Every walker type that could walk the road loses the cell: a removed asphalt or canal road
  // leaves no car or boat way behind.
  for (WalkerType walkerType : WalkerTypes()) {
    if (!EE::HasOverlap(EE::ToRoadType(walkerType), roadType)) continue;
    if (_availableRoadTiles[Slot(walkerType)]->Remove(cell)) MarkWalkerTypeDirty(walkerType);
  }
}

// The building's address serves purely as identity and is not dereferenced. Duplicates are not
// checked, so a building is to be added once: a second call would store a second area, and one
// removal takes out one entry.
void DistanceFieldManager::AddTrackedBuilding(const void* building, const app::GridTileProperties& properties,
                                              GridArea area) {
  if (_disposed) return;
  DistanceField& field = GetOrCreateField(properties);
  // _gridTiles and _gridAreas are parallel lists: entry i of one belongs to entry i of the other,
  // so both change together.
  field._gridTiles.push_back(building);
  field._gridAreas.Add(area);
  MarkFieldDirty(field);
}

void DistanceFieldManager::RemoveTrackedBuilding(const void* building, const app::GridTileProperties& properties) {
  if (_disposed) return;
  DistanceField* field = FindField(properties);
  if (!field) return;
  auto it = std::find(field->_gridTiles.begin(), field->_gridTiles.end(), building);
  if (it == field->_gridTiles.end()) return;
  // Worked out before the erase, which invalidates the iterator.
  const auto position = static_cast<size_t>(it - field->_gridTiles.begin());
  field->_gridTiles.erase(it);
  // The remaining areas must keep their order, as the tiles do. After the last building is gone
  // the field stays, and its next run leaves the maps empty.
  field->_gridAreas.RemoveAt(position);
  MarkFieldDirty(*field);
}

void DistanceFieldManager::MoveTrackedBuilding(const void* building, const app::GridTileProperties& properties,
                                               GridArea area) {
  if (_disposed) return;
  DistanceField* field = FindField(properties);
  if (!field) return;
  auto it = std::find(field->_gridTiles.begin(), field->_gridTiles.end(), building);
  if (it == field->_gridTiles.end()) return;
  // The area is replaced in place, so the building keeps its position in both lists.
  field->_gridAreas[static_cast<size_t>(it - field->_gridTiles.begin())] = area;
  MarkFieldDirty(*field);
}

DistanceField& DistanceFieldManager::GetOrCreateField(const app::GridTileProperties& properties) {
  if (DistanceField* field = FindField(properties)) return *field;
  // The field is held by pointer, so references and dirty entries stay valid when the collection
  // grows. It has no values until the next calculation.
  DistanceField& field = *_distanceFieldCollection.emplace_back(std::make_unique<DistanceField>(properties, WalkerTypes()));
  // Must follow directly on the new field, as FindField uses the position in this list to index
  // the collection.
  _fieldKinds.push_back(&properties);
  return field;
}

const DistanceField* DistanceFieldManager::FindField(const app::GridTileProperties& properties) const {
  // Kinds are told apart by the address of their properties, not by key: two equal records at
  // different addresses would be two kinds.
  const auto it = std::find(_fieldKinds.begin(), _fieldKinds.end(), &properties);
  if (it == _fieldKinds.end()) return nullptr;
  return _distanceFieldCollection[static_cast<size_t>(it - _fieldKinds.begin())].get();
}

void DistanceFieldManager::MarkWalkerTypeDirty(WalkerType walkerType) {
  // A road can change the way to any kind of building, so each field is touched, but only in this
  // walker type's map. With 12 fields, one new path cell leads to 12 jobs.
  for (auto& field : _distanceFieldCollection) {
    DistanceValues* values = &field->Values(walkerType);
    auto& dirty = field->_dirtyDistanceValues;
    // Without this check one map could be listed twice, and two jobs would then write to it.
    if (std::find(dirty.begin(), dirty.end(), values) == dirty.end()) dirty.push_back(values);
    if (std::find(_dirtyDistanceFields.begin(), _dirtyDistanceFields.end(), field.get()) == _dirtyDistanceFields.end())
      _dirtyDistanceFields.push_back(field.get());
    // Stays unset while there are no fields. The road is in its set by then, and a field created
    // later is marked when its first building arrives.
    _setDirty = true;
  }
}

void DistanceFieldManager::MarkFieldDirty(DistanceField& field) {
  // A new, gone or moved building changes the seeds for all walker types, so the three maps are
  // marked.
  for (auto& values : field._distanceValuesPerWalkerType) {
    auto& dirty = field._dirtyDistanceValues;
    if (std::find(dirty.begin(), dirty.end(), values.get()) == dirty.end()) dirty.push_back(values.get());
  }
  if (std::find(_dirtyDistanceFields.begin(), _dirtyDistanceFields.end(), &field) == _dirtyDistanceFields.end())
    _dirtyDistanceFields.push_back(&field);
  _setDirty = true;
}

// ---- computation --------------------------------------------------------------------------------

void DistanceFieldManager::Schedule() {
  // Both callers make sure that no job is running, because _runningJob holds a single handle.
  std::vector<host::JobHandle> handles;
  for (DistanceField* field : _dirtyDistanceFields) {
    for (DistanceValues* values : field->_dirtyDistanceValues) {
      // Needed because the job only inserts: a stale value would block the new one.
      values->Map().Clear();
      RoadCellSet& roads = *_availableRoadTiles[Slot(values->WalkerType())];
      // The job holds bare pointers and is copied into the lambda, so the field and the road set
      // must live until it completes; Dispose waits for that before it frees them.
      const CalculateDistancesJob job{&field->_gridAreas, &roads, &values->Map()};
      handles.push_back(host::Jobs::Schedule([job] { job.Execute(); },
                                             {&field->_gridAreas.Guard(), &roads.Guard(), &values->Map().Guard()}));
    }
    // Cleared as soon as the jobs are scheduled, so a change made afterwards marks the map again
    // for the next run.
    field->_dirtyDistanceValues.clear();
  }
  _dirtyDistanceFields.clear();
  _setDirty = false;
  _lastJobCount = static_cast<int32_t>(handles.size());
  _scheduledAt = std::chrono::steady_clock::now();
  _runningJob = host::Jobs::Combine(handles);
}

void DistanceFieldManager::CompleteRunningJob() {
  if (_runningJob.Empty()) return;
  host::Jobs::Complete(_runningJob);
  // The empty handle shows that nothing is running, which allows the next Schedule.
  _runningJob = host::JobHandle();
  // Measured from scheduling to completion, so it includes the time between the start and the end
  // of the frame, not just the work of the jobs.
  _lastJobMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _scheduledAt).count();
}

void DistanceFieldManager::OnFrameRenderingBegins() {
  // The changes of a whole frame are gathered into one run. Those that arrive while a job runs
  // stay dirty and wait for a later frame.
  if (_disposed || !_setDirty || IsJobRunning()) return;
  Schedule();
}

void DistanceFieldManager::OnFrameRenderingEnds() { CompleteRunningJob(); }

void DistanceFieldManager::ForceImmediateUpdate() {
  // With a job already running this returns without waiting, and the values stay as they are until
  // the usual frame steps.
  if (_disposed || !_setDirty || IsJobRunning()) return;
  Schedule();
  CompleteRunningJob();
}

// ---- queries ------------------------------------------------------------------------------------

bool DistanceFieldManager::TryGetDistanceValue(const app::GridTileProperties& targetDestination, WalkerType walkerType,
                                               GridIndex gridIndex, int32_t& distance) const {
  distance = -1;
  const DistanceField* field = FindField(targetDestination);
  if (!field || Slot(walkerType) >= WalkerTypes().size()) return false;
  if (field->Values(walkerType).TryGetValue(gridIndex, distance)) return true;
  // Set again so that a failed lookup gives -1 whatever it left in the variable.
  distance = -1;
  return false;
}

bool DistanceFieldManager::TryGetFieldDirection(WalkerType walkerType, const app::GridTileProperties& targetDestination,
                                                GridIndex gridIndex, Direction& direction) const {
  direction = Direction::None;
  const DistanceField* field = FindField(targetDestination);
  if (!field || Slot(walkerType) >= WalkerTypes().size()) return false;
  const DistanceValues& values = field->Values(walkerType);
  int32_t own = 0;
  // A cell without a value is off the roads or out of reach, so there is no way to show from it.
  if (!values.TryGetValue(gridIndex, own)) return false;
  // The closest neighbour that is no farther than this cell; the first in this order on a tie, so an
  // equal neighbour never wins over a closer one.
  int32_t best = std::numeric_limits<int32_t>::max();
  // With an own value of 3 and neighbours NE 3, NW 2 and SE 2, NE is taken first, NW replaces it,
  // and SE loses the tie.
  for (const Direction side : {Direction::NE, Direction::NW, Direction::SE, Direction::SW}) {
    int32_t value = 0;
    if (values.TryGetValue(gridIndex.GetNeighbour(side), value) && value <= own && value < best) {
      best = value;
      direction = side;
    }
  }
  // A cell of value 2 or more was reached from one with a value lower by one, so it has a
  // direction. A cell of value 1 already touches a seed and gets one only if a neighbour also has
  // 1.
  return direction != Direction::None;
}

std::vector<const app::GridTileProperties*> DistanceFieldManager::GetReachableGridItems(
    const std::function<bool(const app::GridTileProperties&)>& isOfType, WalkerType walkerType,
    GridIndex currentGridIndex, int32_t minDistance, int32_t maxDistance, const std::string& targetBaseKey) const {
  std::vector<const app::GridTileProperties*> reachable;
  // The overload below fills a vector the caller can reuse, which saves an allocation on repeated
  // queries.
  GetReachableGridItems(isOfType, walkerType, currentGridIndex, minDistance, maxDistance, targetBaseKey, reachable);
  return reachable;
}

void DistanceFieldManager::GetReachableGridItems(const std::function<bool(const app::GridTileProperties&)>& isOfType,
                                                 WalkerType walkerType, GridIndex currentGridIndex, int32_t minDistance,
                                                 int32_t maxDistance, const std::string& targetBaseKey,
                                                 std::vector<const app::GridTileProperties*>& reachable) const {
  // Cleared before the first check, so old results do not survive an unknown walker type.
  reachable.clear();
  if (Slot(walkerType) >= WalkerTypes().size()) return;
  for (const auto& field : _distanceFieldCollection) {
    const app::GridTileProperties& properties = field->GridTileProperties();
    // An empty function accepts every kind.
    if (isOfType && !isOfType(properties)) continue;
    int32_t value = 0;
    if (!field->Values(walkerType).TryGetValue(currentGridIndex, value)) continue;
    // Both bounds are inclusive: with 2 and 10, cells at exactly 2 or 10 steps pass.
    if (value < minDistance || value > maxDistance) continue;
    if (!targetBaseKey.empty() && properties.BaseKey() != targetBaseKey) continue;
    reachable.push_back(&properties);
  }
}

int32_t DistanceFieldManager::GetClosestDistance(GridIndex gridIndex, WalkerType walkerType) const {
  // The largest int stands for no reachable building, so callers have to test for it before they
  // add to the result.
  int32_t closest = std::numeric_limits<int32_t>::max();
  if (Slot(walkerType) >= WalkerTypes().size()) return closest;
  for (const auto& field : _distanceFieldCollection) {
    int32_t value = 0;
    if (field->Values(walkerType).TryGetValue(gridIndex, value)) closest = std::min(closest, value);
  }
  return closest;
}

size_t DistanceFieldManager::RoadCellCount(WalkerType walkerType) const {
  const size_t slot = Slot(walkerType);
  // The slot is checked before it indexes the array, and after Dispose the count is 0 without
  // touching the disposed set.
  if (_disposed || slot >= 3 || !_availableRoadTiles[slot]) return 0;
  return _availableRoadTiles[slot]->Count();
}

int64_t DistanceFieldManager::LastValuedCells() const {
  int64_t cells = 0;
  for (const auto& field : _distanceFieldCollection)
    for (WalkerType walkerType : WalkerTypes()) cells += static_cast<int64_t>(field->Values(walkerType).Count());
  return cells;
}

std::string DistanceFieldManager::Describe() const {
  std::string kinds;
  for (const auto& field : _distanceFieldCollection) kinds += (kinds.empty() ? "" : ", ") + field->GridTileProperties().BaseKey();
  std::string text = "distance fields of " + std::to_string(_distanceFieldCollection.size()) + " kinds (" + kinds +
                     "); road cells:";
  for (WalkerType walkerType : WalkerTypes())
    text += " " + EE::EnumName(walkerType) + " " + std::to_string(RoadCellCount(walkerType));
  char ms[32];
  // snprintf cuts the text to the buffer, so even an extreme time cannot write past it.
  std::snprintf(ms, sizeof ms, "%.3f", _lastJobMilliseconds);
  text += "; " + std::to_string(_lastJobCount) + " jobs in " + ms + " ms, " +
          (host::Jobs::Mode() == host::JobMode::ThreadPool
               ? "on a pool of " + std::to_string(host::Jobs::WorkerCount()) + " threads"
               : std::string("inline"));
  return text;
}

}  // namespace fernwake::walkers

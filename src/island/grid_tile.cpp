#include "island/grid_tile.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/core/log.h"
#include "host/math/guid.h"
#include "island/base_island.h"
#include "island/isometric_grid.h"

namespace fernwake::island {

using foundation::GridArea;
using foundation::GridIndex;
using persistence::StorageDictionary;

namespace {

constexpr std::string_view Owner = "GridTile";

// A module may file others while a list is walked: the walk keeps the list it began with. A tile
// has a handful of modules per role, so that copy stays on the stack instead of the heap: a park's
// restore walks every list of thousands of tiles.
template <class T>
class Snapshot {
 public:
  explicit Snapshot(const std::pmr::vector<T*>& list) : _count(list.size()) {
    if (_count > Inline) _spilled.assign(list.begin(), list.end());
    else std::copy(list.begin(), list.end(), _inline.begin());
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  T* const* begin() const { return _count > Inline ? _spilled.data() : _inline.data(); }
  T* const* end() const { return begin() + _count; }

 private:
  static constexpr size_t Inline = 12;
  size_t _count;
  std::array<T*, Inline> _inline;
  std::vector<T*> _spilled;
};

// A list's first entry takes the room for four the tile keeps for it: most tiles file several
// modules under a role, and growing one by one would go to the heap for each.
template <class T>
void File(std::pmr::vector<T*>& list, T* module) {
  if (list.empty()) list.reserve(4);
  list.push_back(module);
}

// The saved identifier; none when it is missing or unreadable (logged).
std::optional<std::string> ReadIdentifier(const StorageDictionary& storage) {
  if (!storage.Contains(GridTile::UniqueIdentifierKey)) return std::nullopt;
  try {
    return storage.Get<std::string>(GridTile::UniqueIdentifierKey, std::string());
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(Owner) + ": '" + std::string(GridTile::UniqueIdentifierKey) +
                           "' is unreadable and is replaced by a new one: " + error.what());
    return std::nullopt;
  }
}

bool ReadMirrored(const StorageDictionary& storage) {
  try {
    return storage.Get<bool>(GridTile::MirroredKey, false);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(Owner) + ": '" + std::string(GridTile::MirroredKey) +
                           "' read as its default: " + error.what());
    return false;
  }
}

}  // namespace

// ---- the tile ----

GridTile::GridTile(StorageDictionary storage, const app::GridTileProperties& properties, GridIndex index)
    : GridTile(std::move(storage), properties, index, true) {}

GridTile::GridTile(StorageDictionary storage, const app::GridTileProperties& properties, GridIndex index,
                   UnsavedIdentifier)
    : GridTile(std::move(storage), properties, index, false) {}

GridTile::GridTile(StorageDictionary storage, const app::GridTileProperties& properties, GridIndex index,
                   bool savesIdentifier)
    : _storage(std::move(storage)), _islandModule(*this), _properties(properties), _area(index, properties.Size()) {
  std::optional<std::string> saved;
  if (savesIdentifier) saved = ReadIdentifier(_storage);
  if (saved) {
    _uniqueIdentifier = std::move(*saved);
  } else {
    _uniqueIdentifier = host::NewGuid();
    if (savesIdentifier) _storage.Set(UniqueIdentifierKey, _uniqueIdentifier);
  }
  if (ReadMirrored(_storage)) Flip(true);
  // Its roles are known: filed without asking.
  FileModule(nullptr, nullptr, &_islandModule, nullptr, nullptr, nullptr, nullptr);
}

GridTile::~GridTile() {
  if (_subscribedGrid) Unsubscribe(*_subscribedGrid);
}

StorageDictionary GridTile::Serialize() const {
  // A copy of the handle: the same node.
  StorageDictionary storage = _storage;
  storage.Set(MirroredKey, _isFlipped);
  // The node nearly always holds the identifier already: its long text is copied in again only
  // when the node holds something else.
  const persistence::SaveMap& node = *storage.InternalDictionary();
  const auto held = node.find(UniqueIdentifierKey);
  if (held == node.end() || !held->second.Is<std::string>() || held->second.TextView() != _uniqueIdentifier) {
    storage.Set(UniqueIdentifierKey, _uniqueIdentifier);
  }
  return storage;
}

void GridTile::FileModule(IBuildingIslandModule* island, IBuildingInputModule* input,
                          IBuildingSuspensionModule* suspension, IBuildingSuspendableModule* suspendable,
                          IBuildingAreaModule* area, IBuildingLevelModule* level, IBuildingUpgradeModule* upgrade) {
  if (island) File(_islandModules.list, island);
  if (input) AddInputModule(*input);
  if (suspension) {
    File(_suspensionModules.list, suspension);
    suspension->SuspensionChangedEvent().Subscribe({this, &GridTile::UpdateSuspensionStatus});
  }
  if (suspendable) File(_suspendableModules.list, suspendable);
  if (area) {
    // Before it is listed: this subscribes only when an earlier area module exists and the tile is
    // on an island; joining an island subscribes in any case.
    TrySubscribeToGrid();
    area->UpdateBuildingArea(_area);
    File(_areaModules.list, area);
  }
  if (level) File(_levelModules.list, level);
  if (upgrade) {
    if (_upgradeModule) {
      host::EngineLog::Error("This building '" + BaseKey() +
                             "' already has an IBuildingUpgradeModule module. The previous module will be overridden!");
      // The earlier module no longer speaks for the level: left subscribed, every upgrade would
      // be pushed twice.
      _upgradeModule->UpgradedEvent().Unsubscribe({this, &GridTile::OnBuildingUpgraded});
    }
    _upgradeModule = upgrade;
    upgrade->UpgradedEvent().Subscribe({this, &GridTile::OnBuildingUpgraded});
  }
}

void GridTile::AddInputModule(IBuildingInputModule& module) {
  std::pmr::vector<IBuildingInputModule*>& list = _inputModules.list;
  if (list.empty()) list.reserve(4);
  const auto priority = static_cast<int32_t>(module.Priority());
  auto at = std::find_if(list.begin(), list.end(), [priority](const IBuildingInputModule* listed) {
    return static_cast<int32_t>(listed->Priority()) > priority;
  });
  list.insert(at, &module);
}

// ---- island membership ----

bool GridTile::AddToIsland(BaseIsland& island) {
  if (IsOnIsland()) RemoveFromIsland();
  const Snapshot modules(_islandModules.list);
  for (IBuildingIslandModule* module : modules) module->AddToIsland(island);
  if (!_islandModule.AddToIsland(island)) {
    for (IBuildingIslandModule* module : modules) module->RemoveFromIsland(island);
    return false;
  }
  // The grid's changes are followed from the first evaluation on: a tile joining with others (an
  // island's load) evaluates once they are all on the grid, so hearing each of them arrive would
  // only repeat that work, once per pair of tiles.
  return true;
}

void GridTile::RemoveFromIsland() {
  BaseIsland* island = Island();
  if (!island) return;
  UnsubscribeFromGrid(*island);
  OnRemovedFromIsland(*island);
  _islandModule.RemoveFromIsland();
  const Snapshot modules(_islandModules.list);
  for (IBuildingIslandModule* module : modules) module->RemoveFromIsland(*island);
}

void GridTile::OnRemovedFromIsland(BaseIsland&) {}

void GridTile::TryEvaluateIsland() {
  if (BaseIsland* island = Island()) EvaluateIsland(*island);
}

void GridTile::EvaluateIsland(BaseIsland&) {
  TrySubscribeToGrid();
  const Snapshot modules(_islandModules.list);
  for (IBuildingIslandModule* module : modules) module->EvaluateIsland();
}

void GridTile::TrySubscribeToGrid() {
  BaseIsland* island = Island();
  if (_subscribedGrid || _areaModules.list.empty() || !island) return;
  IsometricGrid& grid = island->Grid();
  grid.GridObjectAddedEvent.Subscribe({this, &GridTile::OnGridObjectChanged});
  grid.GridObjectRemovedEvent.Subscribe({this, &GridTile::OnGridObjectChanged});
  grid.GridObjectMovedEvent.Subscribe({this, &GridTile::OnGridObjectMoved});
  _subscribedGrid = &grid;
}

void GridTile::UnsubscribeFromGrid(BaseIsland& island) {
  if (!_subscribedGrid) return;
  Unsubscribe(island.Grid());
  _subscribedGrid = nullptr;
}

void GridTile::Unsubscribe(IsometricGrid& grid) {
  grid.GridObjectAddedEvent.Unsubscribe({this, &GridTile::OnGridObjectChanged});
  grid.GridObjectRemovedEvent.Unsubscribe({this, &GridTile::OnGridObjectChanged});
  grid.GridObjectMovedEvent.Unsubscribe({this, &GridTile::OnGridObjectMoved});
}

void GridTile::OnGridObjectChanged(IGridObject& gridObject) {
  if (&gridObject == this) return;
  const GridArea area = gridObject.Area();
  OnGridAreasUpdated(&area, 1);
}

void GridTile::OnGridObjectMoved(IGridObject& gridObject, GridArea oldArea) {
  if (&gridObject == this) return;
  const std::array<GridArea, 2> areas{oldArea, gridObject.Area()};
  OnGridAreasUpdated(areas.data(), areas.size());
}

void GridTile::OnGridAreasUpdated(const GridArea* areas, size_t count) {
  // Most changes are far away: one pass over the areas of effect, and no evaluation for them.
  const auto& listed = _areaModules.list;
  const bool touched = std::any_of(listed.begin(), listed.end(), [&](const IBuildingAreaModule* module) {
    const GridArea effect = module->AreaOfEffect();
    return std::any_of(areas, areas + count, [&](const GridArea& changed) { return effect.IsOverlapping(changed); });
  });
  if (!touched) return;
  const Snapshot modules(_areaModules.list);
  for (IBuildingAreaModule* module : modules) module->EvaluateArea();
}

// ---- state ----

void GridTile::InitializeState() {
  UpdateSuspensionStatus();
  if (_upgradeModule) UpdateBuildingLevel(_upgradeModule->Level());
}

bool GridTile::IsSuspended() const {
  return std::any_of(_suspensionModules.list.begin(), _suspensionModules.list.end(),
                     [](const IBuildingSuspensionModule* module) { return module->IsSuspended(); });
}

void GridTile::UpdateSuspensionStatus() {
  const bool suspended = IsSuspended();
  const Snapshot modules(_suspendableModules.list);
  for (IBuildingSuspendableModule* module : modules) module->SetSuspensionStatus(suspended);
  SuspensionStatusUpdatedEvent.Raise();
}

void GridTile::UpdateBuildingLevel(int32_t level) {
  const Snapshot modules(_levelModules.list);
  for (IBuildingLevelModule* module : modules) module->SetBuildingLevel(level);
}

void GridTile::OnBuildingUpgraded(int32_t level) {
  UpdateBuildingLevel(level);
  UpgradedEvent.Raise(*this);
}

bool GridTile::CanMove() const {
  return _properties.Movable() && IsOnIsland() &&
         std::all_of(_suspensionModules.list.begin(), _suspensionModules.list.end(),
                     [](const IBuildingSuspensionModule* module) { return module->CanMoveBuilding(); });
}

// ---- presses ----

template <class F>
bool GridTile::Dispatch(F&& press) {
  const Snapshot modules(_inputModules.list);
  return std::any_of(modules.begin(), modules.end(), [&](IBuildingInputModule* module) { return press(*module); });
}

bool GridTile::OnPressDown(host::Vector2 position) {
  return Dispatch([position](IBuildingInputModule& m) { return m.OnPressDown(position); });
}
bool GridTile::OnPressUp() {
  return Dispatch([](IBuildingInputModule& m) { return m.OnPressUp(); });
}
bool GridTile::OnPressed() {
  return Dispatch([](IBuildingInputModule& m) { return m.OnPressed(); });
}
bool GridTile::OnLongPressed() {
  return Dispatch([](IBuildingInputModule& m) { return m.OnLongPressed(); });
}
bool GridTile::OnDrag(host::Vector2 position) {
  return Dispatch([position](IBuildingInputModule& m) { return m.OnDrag(position); });
}

// ---- place ----

void GridTile::MoveTo(GridIndex index) {
  const GridArea oldArea = _area;
  _area = GridArea(index, _area.Size);
  OnMoved();
  try {
    _movedEvent.Raise(*this, oldArea);
  } catch (...) {
    _area = oldArea;
    OnMoved();
    throw;
  }
}

void GridTile::OnMoved() {
  const Snapshot modules(_areaModules.list);
  for (IBuildingAreaModule* module : modules) module->UpdateBuildingArea(_area);
  TryEvaluateIsland();
}

void GridTile::Flip(bool flipped) {
  if (flipped == _isFlipped) return;
  _isFlipped = flipped;
  _flippedEvent.Raise(*this);
}

void GridTile::Destroy() {
  RemoveFromIsland();
  Release();
}

}  // namespace fernwake::island

/*
 * Owns the islands built from the setups and tracks which are unlocked and which one is open.
 * Events of the single islands are forwarded to the manager's own, so listeners need not know each
 * island. Construction follows a strict order: weather listener, save, islands, first unlocks,
 * opening, and finally the correction of the global totals. Unlocked ids are kept apart from the
 * islands, so an id can be unlocked without an island object behind it.
 */
#include "island/islands_manager.h"

#include <string>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "island/island_extensions.h"
#include "island/island_save_reads.h"

namespace fernwake::island {

using foundation::IslandId;
using persistence::StorageDictionary;

namespace {

// A damaged node costs only its own content: the error is logged and an empty dictionary takes its
// place, so loading goes on.
StorageDictionary ChildOf(StorageDictionary& parent, std::string_view key, std::string_view owner) {
  try {
    return parent.GetStorageDict(key);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(owner) + ": '" + std::string(key) + "' is not a node and starts empty: " +
                           error.what());
    return StorageDictionary();
  }
}

}  // namespace

IslandsManager::IslandsManager(StorageDictionary storage, StorageDictionary gameRoot,
                               const std::vector<const IslandSetup*>& setups, const IslandServices& services,
                               app::PerformanceMonitor& performanceMonitor)
    : _storage(std::move(storage)), _services(services) {
  // Has to exist before the islands, which are built with the services that carry its pointer.
  _weatherListener = std::make_unique<app::PerformanceListener>(
      ChildOf(_storage, WeatherSystemPerformanceListenerKey, "IslandsManager"), _services.timing);
  performanceMonitor.RegisterPerformanceListener(*_weatherListener);
  // The islands' weather follows this listener.
  _services.weatherListener = _weatherListener.get();
  // Must come before the loop below, which passes each island its unlocked state.
  ReadSave();

  _islands.reserve(setups.size());
  _forwarding.reserve(setups.size());
  for (const IslandSetup* setup : setups) {
    // Skipped before either list grows, so _islands[i] and _forwarding[i] keep belonging together;
    // the destructor depends on it.
    if (!setup) continue;
    const IslandId id = setup->IslandId();
    StorageDictionary node = ChildOf(gameRoot, Island::GetIslandStorageKey(id), "IslandsManager");
    auto island = std::make_unique<Island>(std::move(node), *setup, _services, IsUnlocked(id));
    Forwarding& f = _forwarding.emplace_back();
    // The handlers are stored because the destructor needs the same ones to unsubscribe.
    f.buildingAdded = host::Event<IslandBuilding&, IslandId>::Handler::Keyed(
        this, "IslandsManager.OnBuildingAdded", [this](IslandBuilding& b, IslandId i) { BuildingAddedEvent.Raise(b, i); });
    f.buildingRemoved = host::Event<IslandBuilding&, IslandId>::Handler::Keyed(
        this, "IslandsManager.OnBuildingRemoved",
        [this](IslandBuilding& b, IslandId i) { BuildingRemovedEvent.Raise(b, i); });
    f.roadAdded = host::Event<IslandRoad&, IslandId>::Handler::Keyed(
        this, "IslandsManager.OnRoadAdded", [this](IslandRoad& r, IslandId i) { RoadAddedEvent.Raise(r, i); });
    f.roadRemoved = host::Event<IslandRoad&, IslandId>::Handler::Keyed(
        this, "IslandsManager.OnRoadRemoved", [this](IslandRoad& r, IslandId i) { RoadRemovedEvent.Raise(r, i); });
    // The block is dropped on purpose: this event only says that some expansion was unlocked.
    f.expansionUnlocked = host::Event<ExpansionBlock&>::Handler::Keyed(
        this, "IslandsManager.OnExpansionUnlocked", [this](ExpansionBlock&) { AnyExpansionUnlockedEvent.Raise(); });
    // Subscribed after the island is built, so events raised inside its constructor are not
    // forwarded.
    island->BuildingAddedEvent.Subscribe(f.buildingAdded);
    island->BuildingRemovedEvent.Subscribe(f.buildingRemoved);
    island->RoadAddedEvent.Subscribe(f.roadAdded);
    island->RoadRemovedEvent.Subscribe(f.roadRemoved);
    island->Expansions().ExpansionUnlockedEvent.Subscribe(f.expansionUnlocked);
    _islands.push_back(std::move(island));
  }

  // Needs the islands in place, since UnlockIsland looks them up. Ids already in the save return
  // at once, so only a new or reset game counts and announces these unlocks.
  for (const IslandId id : InitiallyUnlockedIslands) UnlockIsland(id, true);
  // The island opened last is remembered, yet the game always opens the first island.
  OpenIsland(IslandId::Island01);
  // Comes last because unlocking can still change an island's counters, which are summed here.
  CorrectGlobalStats();
}

// The handlers capture this manager, so they are taken off while it and the islands are both still
// whole.
IslandsManager::~IslandsManager() {
  for (size_t i = 0; i < _islands.size(); ++i) {
    Island& island = *_islands[i];
    const Forwarding& f = _forwarding[i];
    island.BuildingAddedEvent.Unsubscribe(f.buildingAdded);
    island.BuildingRemovedEvent.Unsubscribe(f.buildingRemoved);
    island.RoadAddedEvent.Unsubscribe(f.roadAdded);
    island.RoadRemovedEvent.Unsubscribe(f.roadRemoved);
    island.Expansions().ExpansionUnlockedEvent.Unsubscribe(f.expansionUnlocked);
  }
}

void IslandsManager::ReadSave() {
  try {
    // The ids are not checked against the islands at hand. An id without an island stays in the
    // set and is written back by Serialize.
    for (const int32_t id : _storage.GetList<int32_t>(UnlockedIslandsKey)) _unlocked.insert(id);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error("IslandsManager: '" + std::string(UnlockedIslandsKey) + "' read as empty: " + error.what());
    _unlocked.clear();
  }
  _lastOpened = static_cast<IslandId>(ReadOrDefault<int32_t>(_storage, LastOpenedIslandKey, 0, "IslandsManager"));
}

// Takes the islands' own counters as the truth: if two islands hold 10 and 15 happiness, the game
// state is told to expect 25.
void IslandsManager::CorrectGlobalStats() {
  int32_t population = 0, housing = 0, happiness = 0, employees = 0, jobs = 0;
  for (const auto& island : _islands) {
    const IslandState& state = island->State();
    population += state.Population();
    housing += state.Housing();
    happiness += state.Happiness();
    employees += state.Employees();
    jobs += state.Jobs();
  }
  _services.gameState.CorrectGlobalIslandStatsIfNeeded(population, housing, happiness, employees, jobs);
}

// Repeated calls do nothing, so statistics and the event count an island once. The id is recorded
// first, so the island and all listeners already see it as unlocked. Without an island object the
// unlock is still recorded, counted and announced.
void IslandsManager::UnlockIsland(IslandId islandId, bool instant) {
  if (IsUnlocked(islandId)) return;
  _unlocked.insert(static_cast<int32_t>(islandId));
  if (Island* island = GetIsland(islandId)) island->Unlock();
  _services.gameStats.Islands().IslandUnlocked();
  _services.steps.LogUnlockIsland(islandId, instant);
  IslandUnlockedEvent.Raise(islandId);
}

bool IslandsManager::IsUnlocked(IslandId islandId) const { return _unlocked.contains(static_cast<int32_t>(islandId)); }

void IslandsManager::OpenIsland(IslandId islandId) {
  // Reopening the open island neither updates its fields nor spawns walkers a second time.
  if (_current && _current->IslandId() == islandId) return;
  // An id without an island leaves none open; the last opened id then stays as it was, and the
  // event still goes out with null.
  _current = GetIsland(islandId);
  if (_current) _lastOpened = islandId;
  // Agents on the opened island find their ways at once.
  if (_current)
    if (IIslandDistanceFields* fields = _current->DistanceFieldManager()) {
      fields->ForceImmediateUpdate();
      host::EngineLog::Log("Island " + Island::GetIslandStorageKey(islandId) + " opened: " + fields->Describe());
    }
  // Then its walkers fill the roads, part of them replaced.
  if (_current)
    if (IIslandWalkerSpawners* spawners = _current->WalkerSpawnerManager()) {
      spawners->SpawnRoadAgents(true);
      host::EngineLog::Log("Island " + Island::GetIslandStorageKey(islandId) + " walkers: " + spawners->Describe());
    }
  // Raised last, so listeners find the distance fields updated and the walkers spawned.
  IslandChangedEvent.Raise(_current);
}

// The last opened id is kept, so closing does not change what Serialize writes for it.
void IslandsManager::CloseCurrentIsland() {
  if (!_current) return;
  _current = nullptr;
  IslandChangedEvent.Raise(nullptr);
}

// Unlike CloseCurrentIsland it raises no IslandChangedEvent; the caller learns from the result
// whether an island was open.
bool IslandsManager::TryCloseCurrentIsland() {
  const bool wasOpen = _current != nullptr;
  _current = nullptr;
  return wasOpen;
}

// The manager keeps ownership, and null means that no setup was given for this id.
Island* IslandsManager::GetIsland(IslandId islandId) const {
  for (const auto& island : _islands)
    if (island->IslandId() == islandId) return island.get();
  return nullptr;
}

// Counts islands that were built, not saved ids: three unlocked ids of which two have an island
// give 2.
int32_t IslandsManager::IslandsUnlocked() const {
  int32_t count = 0;
  for (const auto& island : _islands) count += IsUnlocked(island->IslandId()) ? 1 : 0;
  return count;
}

// Goes through all known ids instead of the built islands, so an id without a setup must be
// unlocked too.
bool IslandsManager::AllIslandsUnlocked() const {
  for (const IslandId id : IslandExtensions::AllIslandIds())
    if (!IsUnlocked(id)) return false;
  return true;
}

// Locked islands count as well, and without any islands the answer is true.
bool IslandsManager::HasUnlockedAllExpansions() const {
  for (const auto& island : _islands)
    if (island->Expansions().HasExpansionsLeft()) return false;
  return true;
}

// Every state other than Unlocked counts as locked, on locked islands too.
int32_t IslandsManager::GetTotalLockedExpansionCount() const {
  int32_t count = 0;
  for (const auto& island : _islands)
    for (const ExpansionBlock* block : island->Expansions().AllExpansionBlocks())
      count += block->State() != ExpansionBlockUnlockState::Unlocked ? 1 : 0;
  return count;
}

int32_t IslandsManager::GetTotalBuildingCount() const {
  int32_t count = 0;
  for (const auto& island : _islands) count += island->GetTotalBuildingCount();
  return count;
}

int32_t IslandsManager::GetTotalBuildingCount(std::string_view baseKey) const {
  int32_t count = 0;
  for (const auto& island : _islands) count += island->GetTotalBuildingCount(baseKey);
  return count;
}

int32_t IslandsManager::GetObtainedBuildingCount(std::string_view baseKey,
                                                 foundation::BuildingObtainSource source) const {
  int32_t count = 0;
  for (const auto& island : _islands) count += island->GetObtainedBuildingCount(baseKey, source);
  return count;
}

// Searches in setup order and returns the first match; an empty predicate accepts any unlocked
// island.
Island* IslandsManager::FindUnlockedIsland(const std::function<bool(const Island&)>& predicate) const {
  for (const auto& island : _islands)
    if (IsUnlocked(island->IslandId()) && (!predicate || predicate(*island))) return island.get();
  return nullptr;
}

bool IslandsManager::HasUnlockedSurfaceType(foundation::SurfaceType surfaceType) const {
  for (const auto& island : _islands)
    if (IsUnlocked(island->IslandId()) && island->Expansions().ContainsUnlockedSurfaceType(surfaceType)) return true;
  return false;
}

// Reaches all islands, also those locked or not open, so the type is already unlocked when one of
// them is opened later.
void IslandsManager::UnlockWalkerType(foundation::WalkerUnlockType unlockType) {
  bool reached = false;
  for (const auto& island : _islands) {
    if (IIslandWalkerManager* walkers = island->WalkerManager()) {
      walkers->UnlockWalkerType(unlockType);
      reached = true;
    }
  }
  // Without walker managers (no walker services) the unlock is logged, not pretended.
  if (!reached)
    host::EngineLog::Warning("IslandsManager: no walkers to unlock " +
                             foundation::EnumExtensions::EnumName(unlockType) + " for yet.");
}

std::vector<economy::IProfitFacility*> IslandsManager::CurrentIslandFacilities() {
  std::vector<economy::IProfitFacility*> facilities;
  if (!_current) return facilities;
  // Buildings that are not profit facilities fail the cast and are left out. The pointers still
  // belong to the island.
  for (IslandBuilding* building : _current->FindBuildings({}))
    if (auto* facility = dynamic_cast<economy::IProfitFacility*>(building)) facilities.push_back(facility);
  return facilities;
}

// Updates the manager's own node first, then has every island write its state, whether unlocked or
// not.
void IslandsManager::Serialize() {
  std::vector<int32_t> unlocked(_unlocked.begin(), _unlocked.end());
  _storage.Set(UnlockedIslandsKey, unlocked);
  _storage.Set(WeatherSystemPerformanceListenerKey, _weatherListener->Serialize());
  _storage.Set(LastOpenedIslandKey, static_cast<int32_t>(_lastOpened));
  for (const auto& island : _islands) island->Serialize();
}

// The islands themselves stay, so the destructor can still unsubscribe from them afterwards.
void IslandsManager::Release() {
  // The fields' native containers are freed now, not when the islands go.
  for (const auto& island : _islands) {
    if (IIslandDistanceFields* fields = island->DistanceFieldManager()) fields->Dispose();
    // Its situations, weather, balloons and visitor quests stop waiting on the game's runner.
    island->ReleaseWalkerServices();
  }
}

}  // namespace fernwake::island

#include "island/island.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "island/island_save_reads.h"
#include "island/scenery_manager.h"
#include "island/special_building_manager.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/chunked_copy.h"
#include "persistence/storage/grid_storage.h"
#include "persistence/storage/storage.h"

namespace fernwake::island {

using foundation::BuildingObtainSource;
using foundation::GridArea;
using foundation::GridIndex;
using persistence::SaveValue;
using persistence::StorageDictionary;
using SpentReason = foundation::CurrenciesSpentReason;

namespace {

// The island's child node under the key, created empty when missing. A value of another kind is
// logged and left in place for the parts that do not rewrite it; the island then starts that part
// empty.
StorageDictionary ChildNode(StorageDictionary& storage, std::string_view key) {
  try {
    return storage.GetStorageDict(key);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error("Island: '" + std::string(key) + "' is not a node and starts empty: " + error.what());
    return StorageDictionary();
  }
}

// The island's unlock price from its balance record; the invalid currency without a record.
economy::ModifiableCurrency UnlockPrice(const app::Properties& properties, foundation::IslandId islandId, bool cash) {
  const app::IslandProperties* record = properties.IslandPropertiesList().GetProperties(islandId);
  app::Currency price;
  if (record) price = cash ? record->CashCost() : record->GoldCost();
  return economy::ModifiableCurrency(std::move(price), economy::ModifiableCurrency::Effectors{});
}

// Whole seconds of a timer's time left; a stored timer may hold any value, so the conversion is
// kept in range.
int64_t WholeSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double limit = 9.2e18;
  return static_cast<int64_t>(std::clamp(seconds, -limit, limit));
}

// A placement the grid refused (its own reason is logged by the grid), with what becomes of the tile.
void LogRefused(std::string_view operation, const std::string& baseKey, const GridArea& area,
                std::string_view consequence) {
  host::EngineLog::Error(std::string(operation) + ": the grid refused " + baseKey + " at " + area.ToString() + "; " +
                         std::string(consequence) + ".");
}

}  // namespace

Island::Island(StorageDictionary storage, const IslandSetup& setup, IslandServices services, bool unlocked)
    : BaseIsland(setup),
      _storage(std::move(storage)),
      _services(std::move(services)),
      _queue(*this),
      _cashPrice(UnlockPrice(_services.properties, setup.IslandId(), true)),
      _goldPrice(UnlockPrice(_services.properties, setup.IslandId(), false)) {
  // The engine's global source, which a replayed run seeds (the scenery picks clamp its 1.0).
  if (!_services.random) _services.random = [] { return host::Random::Value(); };
  _addedHandler = host::Event<IGridObject&>::Handler::Keyed(this, "Island.OnGridObjectAdded",
                                                           [this](IGridObject& o) { OnGridObjectAdded(o); });
  _removedHandler = host::Event<IGridObject&>::Handler::Keyed(this, "Island.OnGridObjectRemoved",
                                                             [this](IGridObject& o) { OnGridObjectRemoved(o); });
  _boostHandler = host::Event<GridIndex>::Handler::Keyed(this, "Island.OnBoostChanged",
                                                        [this](GridIndex cell) { OnBoostChanged(cell); });
  // Each building on the island holds a copy of this one: a key that fits the string's own room
  // spares each copy an allocation.
  _upgradedHandler = host::Event<GridTile&>::Handler::Keyed(this, "Island.Upgraded",
                                                           [this](GridTile& tile) { BuildingUpgradedEvent.Raise(tile); });

  // Right after the grid, before any tile: the roads grid, the road agents, the distance fields, the
  // walker manager (on "WalkerManager"), the walker populations and situations, the weather, the
  // walker balloons and the visitor quests, each on its node.
  CreateWalkerServices(_services.walkerServices,
                       _services.walkerServices ? ChildNode(_storage, WalkerManagerKey) : StorageDictionary(),
                       _services.properties.WalkerPropertiesList());
  if (IIslandServicesFactory* factory = _services.walkerServices) {
    _weatherManager =
        factory->CreateWeatherManager(ChildNode(_storage, WeatherManagerKey), *this, _services.weatherListener);
    _walkerBalloonSpawner = factory->CreateWalkerBalloonSpawner(ChildNode(_storage, WalkerBalloonSpawnerKey), *this);
    _visitorQuests = factory->CreateVisitorQuestManager(ChildNode(_storage, VisitorQuestKey), *this);
  }
  if (_services.makeBuildingBuilder) _builder = _services.makeBuildingBuilder(*this);
  _roadBuilder = std::make_unique<RoadBuilder>(_grid, _services.properties.BuildingPropertiesList(), *this,
                                               _services.steps, _services.gameState, _services.gridTileFactory);
  _roadsAppliedHandler = host::Event<int32_t, int32_t>::Handler::Keyed(
      this, "Island.OnRoadsApplied", [this](int32_t added, int32_t removed) { RoadsAppliedEvent.Raise(added, removed); });

  _state = std::make_unique<IslandState>(ChildNode(_storage, IslandStateKey), IslandId(), _services.gameState);
  _expansions = std::make_unique<ExpansionManager>(
      ChildNode(_storage, ExpansionsKey), _services.properties, setup, _grid, _services.expansionRequirements,
      _builder.get(), _services.gameStats, _services.steps, _services.popups, _services.timing, _services.gameState,
      _services.cranes, _services.runner, _services.notifications, _services.eventQuerier, _services.chestRewards);

  const SaveValue* gridNode = nullptr;
  if (auto it = _storage.InternalDictionary()->find(IsometricGridKey); it != _storage.InternalDictionary()->end())
    gridNode = &it.value();
  if (!gridNode) CreateStartingBuildings();
  else LoadGrid(*gridNode);

  _grid.GridObjectAddedEvent.Subscribe(_addedHandler);
  HandleQueue();
  _grid.GridObjectRemovedEvent.Subscribe(_removedHandler);

  _roadBuilder->RoadsAppliedEvent.Subscribe(_roadsAppliedHandler);
  _boostGrid.BoostChangedEvent.Subscribe(_boostHandler);
  if (_services.notifications) _services.notifications->RegisterNotificationProvider(this);

  _expansions->UpdateExpansionBlocks();
  _expansions->TryCollectUnlockedTreasureChests();
  PlaceSpecialBuildingsAndScenery();

  _state->CorrectIslandStatsIfNeeded(0, 0, unlocked ? setup.BaseHappiness() : 0, 0, 0);
  if (_services.walkerServices) _trashManager = _services.walkerServices->CreateTrashManager(*this);
}

Island::~Island() {
  // The walkers' services listen to the island's tiles and events: they go before them.
  _trashManager.reset();
  _visitorQuests.reset();
  _walkerBalloonSpawner.reset();
  _weatherManager.reset();
  _walkerSituations.reset();
  _walkerSpawners.reset();
  if (_services.notifications) _services.notifications->UnregisterNotificationProvider(this);
  _grid.GridObjectAddedEvent.Unsubscribe(_addedHandler);
  _grid.GridObjectRemovedEvent.Unsubscribe(_removedHandler);
  for (const auto& tile : _buildings) tile->UpgradedEvent.Unsubscribe(_upgradedHandler);
  // Its previews stand over roads of the grid: they go first.
  _roadBuilder.reset();
  // The expansion blocks hold tiles of the grid: they go before the tiles.
  _expansions.reset();
}

std::string Island::GetIslandStorageKey(foundation::IslandId islandId) { return foundation::EnumExtensions::EnumName(islandId); }

void Island::CreateStartingBuildings() {
  const auto& records = _services.properties.BuildingPropertiesList();
  for (const IslandSetupStartingBuilding& entry : _setup.StartingBuildings()) {
    const app::GridTileProperties* properties = records.GetGridTileProperties(entry.Name());
    if (!properties) continue;
    const GridIndex index(entry.Index().x, entry.Index().y);
    std::unique_ptr<GridTile> tile =
        _services.gridTileFactory.DeserializeGridTile(StorageDictionary(), *properties, index, BuildingObtainSource::Initial);
    if (!tile) continue;
    tile->Flip(entry.IsFlipped());
    // Finished while still ours: once handed over, a tile the grid refuses is gone.
    if (auto* building = dynamic_cast<IslandBuilding*>(tile.get())) building->StartingBuildingConstructed();
    AddGridTile(std::move(tile), false);
  }
}

void Island::KeepEntry(const std::string& key, SaveValue entry, const std::string& reason) {
  host::EngineLog::Error("Island " + GetIslandStorageKey(IslandId()) + ": grid entry '" + key +
                         "' is kept as saved: " + reason);
  _keptEntries.insert_or_assign(key, std::move(entry));
}

void Island::LoadGrid(const SaveValue& gridNode) {
  const SaveValue::MapPtr* map = gridNode.MapHandle();
  if (!map || !*map) {
    host::EngineLog::Error("Island " + GetIslandStorageKey(IslandId()) + ": '" + std::string(IsometricGridKey) +
                           "' is not a node; the grid starts empty.");
    return;
  }
  const auto& records = _services.properties.BuildingPropertiesList();
  // Grown once for the whole park rather than rehashed as it fills.
  _loading.reserve(_loading.size() + (*map)->size());
  // Each entry as saved is kept while its tile joins, for the rare tile the grid refuses: the
  // whole node written once in the save's own bytes costs a fraction of a copy of every entry's
  // tree, and nothing to drop. A node the writer refuses has its entries copied instead, from a
  // few chunks rather than node by node.
  _loadedGridRead.reset();
  try {
    persistence::SaveGameSerialization::ToBytes(**map, _loadedGrid);
  } catch (const std::exception&) {
    _loadedGrid.clear();
  }
  persistence::save_detail::TreeBuilder copies;
  for (const auto& [key, value] : **map) {
    const SaveValue::MapPtr* entryMap = value.MapHandle();
    if (!entryMap || !*entryMap) {
      KeepEntry(key, value, "not a node");
      continue;
    }
    StorageDictionary entry(*entryMap);
    const std::string baseKey = ReadOrDefault<std::string>(entry, IsometricGrid::BaseKeyKey, "", "IsometricGrid");
    GridIndex index = GridIndex::Invalid;
    std::optional<StorageDictionary> indexNode;
    std::optional<StorageDictionary> tileNode;
    try {
      if (entry.TryGetStorageDict(IsometricGrid::GridTileIndexKey, indexNode) && indexNode)
        index = persistence::ReadGridIndex(*indexNode);
      entry.TryGetStorageDict(IsometricGrid::GridTileKey, tileNode);
    } catch (const persistence::StorageError& error) {
      KeepEntry(key, value, error.what());
      continue;
    }
    const app::GridTileProperties* properties = records.GetGridTileProperties(baseKey);
    if (!properties) {
      KeepEntry(key, value, "no balance record '" + baseKey + "'");
      continue;
    }
    // The tile keeps the node it was made from, and its constructor may change it: the entry as
    // saved is kept apart first.
    LoadingEntry saved{key, _loadedGrid.empty() ? persistence::CloneObject(value, copies) : SaveValue()};
    std::unique_ptr<GridTile> tile;
    try {
      tile = _services.gridTileFactory.DeserializeGridTile(tileNode ? *tileNode : StorageDictionary(), *properties,
                                                           index, BuildingObtainSource::Unknown);
    } catch (const std::exception& error) {
      // One bad entry costs only itself; whatever its constructor had built is already gone.
      KeepEntry(key, SavedEntry(saved), std::string("the tile could not be read: ") + error.what());
      continue;
    }
    if (!tile) {
      KeepEntry(key, SavedEntry(saved), "the tile could not be made");
      continue;
    }
    _loading.emplace(tile.get(), std::move(saved));
    AddGridTile(std::move(tile), false);
  }
}

SaveValue Island::SavedEntry(LoadingEntry& loading) {
  if (!loading.entry.IsNull()) return std::move(loading.entry);
  // Written by the same writer before any tile was made: read back, each entry is as it was. Each
  // key is loaded once, so its entry can be taken.
  if (!_loadedGridRead) _loadedGridRead = persistence::SaveGameSerialization::FromBytes(_loadedGrid);
  const auto it = _loadedGridRead->find(loading.key);
  return it != _loadedGridRead->end() ? std::move(it.value()) : SaveValue();
}

void Island::AddGridTile(std::unique_ptr<GridTile> tile, bool instant) {
  _queue.Enqueue(std::move(tile));
  if (instant) HandleQueue();
}

void Island::HandleQueue() {
  _queue.HandleQueue();
  // Whatever was loaded and not put is already kept. Cleared only when it holds something: clearing
  // wipes every bucket the restore grew, which each later single placement would pay for.
  if (!_loading.empty()) _loading.clear();
  if (!_loadedGrid.empty()) {
    _loadedGrid = std::vector<uint8_t>();
    _loadedGridRead.reset();
  }
}

GridTile* Island::PlaceGridTile(std::unique_ptr<GridTile> tile, std::unique_ptr<GridTile>& refused) {
  refused.reset();
  if (!tile) return nullptr;
  Placing placing{tile.get(), _placing, nullptr, nullptr};
  _placing = &placing;
  struct Restore {
    Island& island;
    Placing* outer;
    ~Restore() { island._placing = outer; }
  } restore{*this, placing.outer};
  AddGridTile(std::move(tile), true);
  refused = std::move(placing.refused);
  return placing.placed;
}

GridTile* Island::AddQueuedTile(std::unique_ptr<GridTile> tile) {
  const GridTile* key = tile.get();
  // Looked up while the tile is alive: its pointer means nothing once a refusal released it.
  Placing* placing = _placing;
  while (placing && placing->tile != key) placing = placing->outer;
  std::unique_ptr<GridTile> refused;
  GridTile* placed = PutOnIsland(std::move(tile), refused);
  auto loading = _loading.find(key);
  if (placed) {
    if (loading != _loading.end()) _loading.erase(loading);
    if (placing) placing->placed = placed;
    return placed;
  }
  if (placing) {
    placing->refused = std::move(refused);
    return nullptr;
  }
  const std::string what = refused->BaseKey() + " at " + refused->Area().ToString();
  if (loading != _loading.end()) {
    KeepEntry(loading->second.key, SavedEntry(loading->second), "the grid refused " + what);
    _loading.erase(loading);
  } else {
    host::EngineLog::Error("Island " + GetIslandStorageKey(IslandId()) + ": the grid refused " + what +
                           "; the tile is released.");
  }
  return nullptr;
}

void Island::EvaluateNeighbours(const GridArea& area) {
  // A neighbour joining in the same batch is evaluated once the whole batch is on the grid. Those
  // are left out as the neighbours are found: while a park loads, every neighbour is one of them,
  // and the list stays empty instead of being built and read for nothing.
  const auto settled = [this](const IGridObject& neighbour) {
    const GridTile* tile = neighbour.AsGridTile();
    return tile && !_queue.IsPending(*tile);
  };
  for (IGridObject* neighbour : _grid.GetDirectNeighbours(area, settled))
    if (GridTile* tile = neighbour->AsGridTile(); tile && !_queue.IsPending(*tile)) tile->TryEvaluateIsland();
}

void Island::OnGridObjectAdded(IGridObject& gridObject) {
  EvaluateNeighbours(gridObject.Area());
  if (IslandBuilding* building = gridObject.AsIslandBuilding()) building->UpgradedEvent.Subscribe(_upgradedHandler);
}

void Island::OnGridObjectRemoved(IGridObject& gridObject) {
  EvaluateNeighbours(gridObject.Area());
  GridTile* tile = gridObject.AsGridTile();
  if (!tile) return;
  for (Placing* placing = _placing; placing; placing = placing->outer)
    if (placing->placed == tile) placing->placed = nullptr;
  std::unique_ptr<GridTile> owned = DetachFromList(*tile);
  if (!owned) return;
  if (IslandRoad* road = tile->AsIslandRoad()) {
    _services.gameStats.Buildings().RoadRemoved(*road);
    RoadRemovedEvent.Raise(*road, IslandId());
  } else if (IslandBuilding* building = tile->AsIslandBuilding()) {
    building->UpgradedEvent.Unsubscribe(_upgradedHandler);
    BuildingRemovedEvent.Raise(*building, IslandId());
  }
  _detached.insert_or_assign(tile, std::move(owned));
}

void Island::OnBoostChanged(GridIndex cell) {
  if (IGridObject* object = _grid.FindGridObject(cell))
    if (IslandBuilding* building = object->AsIslandBuilding()) building->UpdateBoostPercentage();
}

bool Island::IsOpenArea(const GridArea& area, foundation::SurfaceType surfaceType, const IGridObject* ignoreObject) const {
  return _expansions->IsAreaUnlocked(area) && _grid.IsOpenArea(area, surfaceType, ignoreObject);
}

bool Island::HasOpenNeighbours(const IGridObject& gridObject, foundation::SurfaceType surfaceType) const {
  for (const GridIndex cell : _grid.GetEmptyNeighbours(gridObject.Area()))
    if (_expansions->IsIndexUnlocked(cell) && !_grid.ContainsGridObject(cell) &&
        _grid.IsBuildable(cell.u, cell.v, surfaceType))
      return true;
  return false;
}

bool Island::TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                     BuildingObtainSource obtainSource, GridTile*& tile) {
  tile = nullptr;
  if (!_grid.IsOpenArea(GridArea(index, properties.Size()), properties.SurfaceType(), nullptr)) return false;
  std::unique_ptr<GridTile> made =
      _services.gridTileFactory.DeserializeGridTile(StorageDictionary(), properties, index, obtainSource);
  if (!made) return false;
  // The grid may refuse it after all (an identifier already on the grid).
  std::unique_ptr<GridTile> refused;
  tile = PlaceGridTile(std::move(made), refused);
  if (!tile) LogRefused("TryBuildSpecialGridTile", properties.BaseKey(), GridArea(index, properties.Size()), "the tile is released");
  return tile != nullptr;
}

IslandBuilding* Island::PlaceNewBuilding(const app::TARNBuildingProperties& properties, GridIndex index,
                                         bool isFlipped, bool instant, BuildingObtainSource obtainSource) {
  std::unique_ptr<IslandBuilding> made =
      _services.gridTileFactory.DeserializeBuilding(StorageDictionary(), properties, index, obtainSource);
  if (!made) return nullptr;
  std::unique_ptr<GridTile> refused;
  auto* building = dynamic_cast<IslandBuilding*>(PlaceGridTile(std::move(made), refused));
  if (!building) {
    LogRefused("PlaceNewBuilding", properties.BaseKey(), GridArea(index, properties.Size()), "the tile is released");
    return nullptr;
  }
  building->Flip(isFlipped);
  building->StartConstructing(instant);
  BuildingAddedEvent.Raise(*building, IslandId());
  return building;
}

void Island::BuyBuilding(const app::TARNBuildingProperties& properties, GridIndex index, bool isFlipped,
                         const app::Currency& cost, bool instant, BuildingObtainSource obtainSource,
                         BuildingCallback callback) {
  auto finish = [this, &properties, index, isFlipped, cost, instant, obtainSource,
                 callback](const app::Currency& hireCost) {
    economy::GameState::SpendList spend;
    const bool shop = obtainSource == BuildingObtainSource::ShopPurchase;
    if (cost.IsValid() && cost.Value() >= 1) {
      const SpentReason reason = shop ? (instant ? SpentReason::CashBuildingInstant : SpentReason::CashBuilding)
                                      : (instant ? SpentReason::GoldBuildingInstant : SpentReason::GoldBuilding);
      spend.emplace_back(reason, app::Currencies{cost});
    }
    if (hireCost.IsValid() && hireCost.Value() >= 1) spend.emplace_back(SpentReason::CraneHire, app::Currencies{hireCost});
    const GridArea area(index, properties.Size());
    if (spend.empty()) {
      IslandBuilding* building = IsOpenArea(area, properties.SurfaceType(), nullptr)
                                     ? PlaceNewBuilding(properties, index, isFlipped, instant, obtainSource)
                                     : nullptr;
      if (!building) host::EngineLog::Error("BuyBuilding: " + properties.BaseKey() + " cannot stand at " + area.ToString());
      if (callback) callback(building);
      return;
    }
    app::Currencies total;
    for (const auto& [reason, set] : spend) total = total + set;
    // The game state answers a refusal without a popup only with its result: then the callback
    // is told here, and the builder keeps its mode for another try.
    const app::Currencies missing = _services.gameState.Balance().MissingCurrencies(total);
    const bool popupAnswers = missing.KeyCount() > 0 &&
                              (properties.GoldCostAtMax() > 0 || economy::GameState::CanShowMoreCashGold(missing)) &&
                              !total.Contains(app::Currency::InvalidCurrency) && !total.ContainsNegative();
    const bool spent = _services.gameState.SpendCurrencies(
        spend, properties.GoldCostAtMax(), true,
        [this, &properties, index, isFlipped, instant, obtainSource, callback, area](
            bool success, const std::optional<app::Currencies>& paid, const std::optional<app::StorePurchase>&) {
          if (!success) {
            if (callback) callback(nullptr);
            return;
          }
          IslandBuilding* building = nullptr;
          if (IsOpenArea(area, properties.SurfaceType(), nullptr))
            building = PlaceNewBuilding(properties, index, isFlipped, instant, obtainSource);
          if (!building) {
            // Paid while the place was taken (the get-more popup leaves the island open): the
            // player gets the money back rather than nothing for it.
            host::EngineLog::Error("BuyBuilding: " + properties.BaseKey() + " cannot stand at " + area.ToString() +
                                   " any more; the payment is given back.");
            if (paid) _services.gameState.EarnCurrencies(*paid, foundation::CurrenciesEarnedReason::Unknown);
          }
          if (callback) callback(building);
        });
    if (!spent && !popupAnswers && callback) callback(nullptr);
  };

  if (instant) {
    finish(app::Currency::Invalid());
    return;
  }
  _services.cranes.CheckCraneAvailable(finish, [callback] { if (callback) callback(nullptr); },
                                       properties.ConstructionCranes());
}

bool Island::PlaceBuilding(std::unique_ptr<IslandBuilding>& building, GridIndex index, bool isFlipped) {
  if (!building) return false;
  const GridArea area(index, building->Area().Size);
  if (!IsOpenArea(area, building->SurfaceType(), building.get())) {
    host::EngineLog::Error("PlaceBuilding: " + building->BaseKey() + " cannot stand at " + area.ToString());
    return false;
  }
  const GridIndex wasAt = building->Area().Index;
  const bool wasFlipped = building->IsFlipped();
  building->MoveTo(index);
  building->Flip(isFlipped);
  std::unique_ptr<GridTile> refused;
  auto* placed = dynamic_cast<IslandBuilding*>(PlaceGridTile(std::move(building), refused));
  if (!placed) {
    LogRefused("PlaceBuilding", refused ? refused->BaseKey() : std::string("the building"), area,
               refused ? "it stays with its holder" : "it left the grid again");
    // Refused, it goes back to its holder as it came.
    if (refused) {
      building.reset(static_cast<IslandBuilding*>(refused.release()));
      building->MoveTo(wasAt);
      building->Flip(wasFlipped);
    }
    return false;
  }
  BuildingAddedEvent.Raise(*placed, IslandId());
  return true;
}

bool Island::MoveBuilding(IslandBuilding& building, GridIndex newIndex, bool flipped) {
  const GridArea area(newIndex, building.Area().Size);
  if (!IsOpenArea(area, building.SurfaceType(), &building)) {
    host::EngineLog::Error("MoveBuilding: " + building.BaseKey() + " cannot move to " + area.ToString());
    return false;
  }
  building.MoveTo(newIndex);
  building.Flip(flipped);
  BuildingMovedEvent.Raise(building);
  return true;
}

IslandRoad* Island::PlaceRoad(const app::RoadProperties& properties, GridIndex index) {
  const GridArea area(index, properties.Size());
  // Locked land is closed to roads too, and a closed cell is not worth making a tile for.
  if (!IsOpenArea(area, properties.SurfaceType(), nullptr)) {
    host::EngineLog::Error("PlaceRoad: " + properties.BaseKey() + " cannot stand at " + area.ToString());
    return nullptr;
  }
  std::unique_ptr<GridTile> made =
      _services.gridTileFactory.DeserializeGridTile(StorageDictionary(), properties, index, BuildingObtainSource::RoadBuilder);
  if (!dynamic_cast<IslandRoad*>(made.get())) return nullptr;
  std::unique_ptr<GridTile> refused;
  auto* road = dynamic_cast<IslandRoad*>(PlaceGridTile(std::move(made), refused));
  if (!road) {
    LogRefused("PlaceRoad", properties.BaseKey(), area, "the tile is released");
    return nullptr;
  }
  _services.gameStats.Buildings().RoadAdded(*road);
  RoadAddedEvent.Raise(*road, IslandId());
  return road;
}

void Island::RemoveRoad(IslandRoad& road) { TakeGridTile(road); }

void Island::UpdateRoad(GridIndex index) {
  if (IslandRoadPreview* preview = GetPreviewRoad(index)) preview->TryEvaluateIsland();
  else if (IslandRoad* road = GetRoad(index)) road->TryEvaluateIsland();
}

std::vector<IslandBuilding*> Island::FindBuildings(const std::function<bool(const IslandBuilding&)>& predicate) const {
  std::vector<IslandBuilding*> found;
  for (const auto& tile : _buildings)
    if (IslandBuilding* building = tile->AsIslandBuilding(); building && (!predicate || predicate(*building)))
      found.push_back(building);
  return found;
}

int32_t Island::GetTotalBuildingCount() const { return static_cast<int32_t>(FindBuildings({}).size()); }

int32_t Island::GetTotalBuildingCount(std::string_view baseKey) const {
  // The key first: most tiles differ there, and it spares the cast.
  int32_t count = 0;
  for (const auto& tile : _buildings)
    if (tile->BaseKey() == baseKey && tile->AsIslandBuilding()) ++count;
  return count;
}

int32_t Island::GetObtainedBuildingCount(std::string_view baseKey, BuildingObtainSource source) const {
  return static_cast<int32_t>(
      FindBuildings([&](const IslandBuilding& b) { return b.BaseKey() == baseKey && b.ObtainSource() == source; })
          .size());
}

std::vector<IHabitatAnimalSlot*> Island::GetUnlockedAnimalSlots() const {
  std::vector<IHabitatAnimalSlot*> unlocked;
  for (const auto& tile : _buildings)
    if (const auto* habitat = dynamic_cast<const IHabitatBuilding*>(tile.get()))
      for (IHabitatAnimalSlot* slot : habitat->AnimalSlots())
        if (slot && slot->IsUnlocked()) unlocked.push_back(slot);
  return unlocked;
}

std::vector<NotificationData> Island::GetNotifications() {
  std::vector<NotificationData> notifications;
  if (!_services.notifications) return notifications;
  std::vector<const IHabitatBuilding*> habitats;
  for (const auto& tile : _buildings)
    if (const auto* habitat = dynamic_cast<const IHabitatBuilding*>(tile.get())) habitats.push_back(habitat);

  // Only the first of equal times is kept: the earlier habitat and slot wins a tie.
  if (_services.notifications->CanScheduleNotifications(NotificationChannelId::AnimalArrival)) {
    const app::UpspeedableProcessBase* soonest = nullptr;
    for (const IHabitatBuilding* habitat : habitats)
      for (const IHabitatAnimalSlot* slot : habitat->AnimalSlots()) {
        if (!slot || slot->CurrentState() != IHabitatAnimalSlot::State::Unlocking) continue;
        const app::UpspeedableProcessBase* process = slot->UnlockProcess().get();
        if (process && (!soonest || process->TimeLeft() < soonest->TimeLeft())) soonest = process;
      }
    if (soonest) {
      NotificationData data;
      data.Id = static_cast<int32_t>(NotificationId::AnimalArrival);
      data.Channel = NotificationChannelId::AnimalArrival;
      data.Seconds = WholeSeconds(soonest->TimeLeft());
      data.DescriptionKey = AnimalArrivalNotificationKey;
      data.DescriptionArgumentKeys = {std::string(AnimalArrivalNotificationArgumentKey)};
      notifications.push_back(std::move(data));
    }
  }
  if (_services.notifications->CanScheduleNotifications(NotificationChannelId::General)) {
    const app::UpspeedableProcessBase* soonest = nullptr;
    for (const IHabitatBuilding* habitat : habitats) {
      if (habitat->State() != BuildingState::Constructing) continue;
      const app::UpspeedableProcessBase* process = habitat->ConstructionUpspeedableProcess();
      if (process && (!soonest || process->TimeLeft() < soonest->TimeLeft())) soonest = process;
    }
    if (soonest) {
      NotificationData data;
      data.Id = static_cast<int32_t>(NotificationId::Habitat);
      data.Channel = NotificationChannelId::General;
      data.Seconds = WholeSeconds(soonest->TimeLeft());
      data.DescriptionKey = HabitatConstructedNotificationKey;
      notifications.push_back(std::move(data));
    }
  }
  return notifications;
}

void Island::Unlock() { _state->AddHappiness(_setup.BaseHappiness()); }

void Island::PlaceSpecialBuildingsAndScenery() {
  if (!_builder) return;
  const auto& records = _services.properties.BuildingPropertiesList();
  SpecialBuildingManager::PlaceBuildings(_setup.SpecialBuildings(), _grid, *_builder, records);
  SceneryManager::PlaceScenery(_grid, *_builder, *_expansions, records, _services.random);
}

StorageDictionary Island::Serialize() {
  _storage.Set(IslandStateKey, _state->Serialize());
  // The grid map of the last save (or of the load) is replaced below: its entries may be taken over.
  const auto last = _storage.InternalDictionary()->find(IsometricGridKey);
  StorageDictionary grid =
      _grid.Serialize(last == _storage.InternalDictionary()->end() ? nullptr : last->second.AsMap());
  auto& entries = *grid.InternalDictionary();
  for (const auto& [key, entry] : _keptEntries) {
    std::string at = key;
    if (entries.contains(at)) {
      // A placed object took the key since: the kept entry moves aside (its place is its "Index").
      for (int n = 1; entries.contains(at) || _keptEntries.contains(at); ++n) at = key + "#" + std::to_string(n);
      host::EngineLog::Error("Island " + GetIslandStorageKey(IslandId()) + ": kept grid entry '" + key +
                             "' is saved as '" + at + "'.");
    }
    entries[at] = entry;
  }
  _storage.Set(IsometricGridKey, grid);
  _storage.Set(ExpansionsKey, _expansions->Serialize());
  if (IIslandWalkerManager* walkers = WalkerManager()) _storage.Set(WalkerManagerKey, walkers->Serialize());
  if (_weatherManager) _storage.Set(WeatherManagerKey, _weatherManager->Serialize());
  if (_walkerBalloonSpawner) _storage.Set(WalkerBalloonSpawnerKey, _walkerBalloonSpawner->Serialize());
  if (_visitorQuests) _storage.Set(VisitorQuestKey, _visitorQuests->Serialize());
  return _storage;
}

void Island::ReleaseWalkerServices() {
  if (IIslandWalkerSituations* situations = WalkerSituationDirector()) situations->Release();
  for (IIslandSavedService* service : {_weatherManager.get(), _walkerBalloonSpawner.get(), _visitorQuests.get()})
    if (service) service->Release();
}

}  // namespace fernwake::island

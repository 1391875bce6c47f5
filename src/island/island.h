#pragma once
// The playable island of one setup: its grid restored from the island's save node, its counters,
// its land expansions, the fixed special tiles and scenery, and the operations that buy, place and
// move buildings and place and remove roads.
//
// The save node keeps what the island cannot restore: a grid entry whose balance key is gone, that
// the factory cannot make, or that the grid refuses (no index, an overlap, outside the grid) is
// logged and written back unchanged, so a renamed or removed balance key loses no building. The
// roads grid, the road agent manager and the distance fields, which save nothing, the walker
// manager ("WalkerManager"), the weather ("WeatherManager"), the walker balloons
// ("WalkerBalloonSpawner") and the visitor quests ("VisitorQuest") come from the walker services
// factory right after the grid; the node of a service not built stays as it is. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "economy/prices/modifiable_currency.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/collections/ordered_map.h"
#include "island/base_island.h"
#include "island/boost_grid.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/grid_tile_initialization_queue.h"
#include "island/island_state.h"
#include "island/ports/expansion_tiles.h"
#include "island/ports/habitats.h"
#include "island/ports/notifications.h"
#include "island/road_builder.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::island {

class Island;

// What an island is built with; everything must outlive it. The optional services may be none.
struct IslandServices {
  const app::Properties& properties;
  IGridTileFactory& gridTileFactory;
  economy::GameState& gameState;
  economy::GameStats& gameStats;
  CraneManager& cranes;
  ExpansionRequirementManager& expansionRequirements;
  app::GameEventSequenceManager& steps;
  app::PopupManager& popups;
  const foundation::Timing& timing;
  foundation::RoutineRunner& runner;
  ILocalNotificationManager* notifications = nullptr;
  foundation::EventQuerier* eventQuerier = nullptr;
  IExpansionChestRewards* chestRewards = nullptr;
  // Makes the island's build and move mode; without one no sign, chest, scenery or special tile
  // is placed.
  std::function<std::unique_ptr<IBuildingBuilder>(Island&)> makeBuildingBuilder;
  // Random numbers in [0, 1) for the scenery; the default engine's when empty.
  std::function<float()> random;
  // Builds the island's walker services (the roads grid, the distance fields); none builds none.
  IIslandServicesFactory* walkerServices = nullptr;
  // The islands' weather performance feature (the islands manager's); none: no weather.
  app::PerformanceListener* weatherListener = nullptr;
};

class Island final : public BaseIsland, public INotificationProvider {
 public:
  static constexpr std::string_view IsometricGridKey = "IsometricGrid";
  static constexpr std::string_view IslandStateKey = "IslandState";
  static constexpr std::string_view ExpansionsKey = "Expansions";
  static constexpr std::string_view WalkerManagerKey = "WalkerManager";
  static constexpr std::string_view WeatherManagerKey = "WeatherManager";
  static constexpr std::string_view WalkerBalloonSpawnerKey = "WalkerBalloonSpawner";
  static constexpr std::string_view VisitorQuestKey = "VisitorQuest";
  static constexpr std::string_view AnimalArrivalNotificationKey = "new_dinosaur_arrival_notification";
  static constexpr std::string_view AnimalArrivalNotificationArgumentKey = "habitat$1";
  static constexpr std::string_view HabitatConstructedNotificationKey = "notification_building_finished_construction";

  using BuildingCallback = std::function<void(IslandBuilding*)>;

  // `storage` is the island's node; `unlocked` whether the islands manager holds it as unlocked.
  Island(persistence::StorageDictionary storage, const IslandSetup& setup, IslandServices services, bool unlocked);
  ~Island() override;

  static std::string GetIslandStorageKey(foundation::IslandId islandId);

  IslandState& State() { return *_state; }
  ExpansionManager& Expansions() { return *_expansions; }
  IBuildingBuilder* BuildingBuilder() { return _builder.get(); }
  BoostGrid& Boosts() { return _boostGrid; }
  // The island's unlock price in cash and in gold, from its balance record (invalid without one).
  const economy::ModifiableCurrency& CashPrice() const { return _cashPrice; }
  const economy::ModifiableCurrency& GoldPrice() const { return _goldPrice; }
  // Grid entries written back as they were read, by key.
  const OrderedMap<std::string, persistence::SaveValue>& KeptEntries() const { return _keptEntries; }

  // Buys and places a new building; the callback gets it, or none when the purchase failed (also
  // after a declined crane hire, a refused spend, or when the area was taken meanwhile: then the
  // spent currencies are given back).
  void BuyBuilding(const app::TARNBuildingProperties& properties, foundation::GridIndex index, bool isFlipped,
                   const app::Currency& cost, bool instant, foundation::BuildingObtainSource obtainSource,
                   BuildingCallback callback);
  // Puts a building that is not on an island onto the grid; false (logged, the building stays with
  // the caller) when its area is not open.
  bool PlaceBuilding(std::unique_ptr<IslandBuilding>& building, foundation::GridIndex index, bool isFlipped);
  // Moves a building of this island; false (logged, nothing changes) when the new area is not open.
  bool MoveBuilding(IslandBuilding& building, foundation::GridIndex newIndex, bool flipped);
  // Lays a new road; none (logged once, nothing changes) on a cell that is taken, locked or off
  // the grid, or when the grid refuses it.
  IslandRoad* PlaceRoad(const app::RoadProperties& properties, foundation::GridIndex index);
  void RemoveRoad(IslandRoad& road);
  // The tile of a special record at the index (the grid's own open test, so locked land is fine).
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               foundation::BuildingObtainSource obtainSource, GridTile*& tile);

  // Inside unlocked blocks and open on the grid.
  bool IsOpenArea(const foundation::GridArea& area, foundation::SurfaceType surfaceType,
                  const IGridObject* ignoreObject) const override;
  bool HasOpenNeighbours(const IGridObject& gridObject, foundation::SurfaceType surfaceType) const;
  // The tile is on the island and joined with a batch whose evaluations have not begun: it will be
  // evaluated then, with the whole batch on the grid.
  bool IsPending(const GridTile& tile) const { return _queue.IsPending(tile); }
  IslandRoadPreview* GetPreviewRoad(foundation::GridIndex index) const override {
    return _roadBuilder ? _roadBuilder->GetPreviewRoad(index) : nullptr;
  }
  // Re-evaluates the preview shown at the cell, else the road there, else nothing.
  void UpdateRoad(foundation::GridIndex index);
  RoadBuilder& GetRoadBuilder() { return *_roadBuilder; }
  // The road trash of the island; none until built.
  IIslandService* TrashManager() const { return _trashManager.get(); }
  // The weather, the walker balloons and the visitor quests of the island; none until built.
  IIslandSavedService* WeatherManager() const { return _weatherManager.get(); }
  IIslandSavedService* WalkerBalloonSpawner() const { return _walkerBalloonSpawner.get(); }
  IIslandSavedService* VisitorQuests() const { return _visitorQuests.get(); }
  IVisitorQuestManager* VisitorQuestManager() const override {
    return dynamic_cast<IVisitorQuestManager*>(_visitorQuests.get());
  }
  // Stops the waits of the island's walker services (situations, weather, balloons, visitor
  // quests): the islands manager's release.
  void ReleaseWalkerServices();

  std::vector<IslandBuilding*> FindBuildings(const std::function<bool(const IslandBuilding&)>& predicate) const;
  // The first entry of type T the predicate accepts (an empty one accepts all), or none.
  template <class T>
  T* FindBuilding(const std::function<bool(const T&)>& predicate = {}) const {
    for (const auto& tile : _buildings)
      if (auto* typed = dynamic_cast<T*>(tile.get()); typed && (!predicate || predicate(*typed))) return typed;
    return nullptr;
  }
  int32_t GetTotalBuildingCount() const;
  int32_t GetTotalBuildingCount(std::string_view baseKey) const;
  int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource source) const;
  // The unlocked animal slots of every habitat, habitat by habitat in list order.
  std::vector<IHabitatAnimalSlot*> GetUnlockedAnimalSlots() const;

  void Unlock();
  // The soonest animal arrival and the soonest habitat construction, each while its channel may
  // schedule.
  std::vector<NotificationData> GetNotifications() override;
  // Writes the island's parts into its node and answers it.
  persistence::StorageDictionary Serialize();

  // Re-raises the upgraded event of every building on the island.
  host::Event<GridTile&> BuildingUpgradedEvent;

 private:
  struct LoadingEntry {
    std::string key;
    // The entry as saved, copied; none while the grid node's bytes hold it.
    persistence::SaveValue entry;
  };
  // A tile being placed at once and what became of it. Chained: a placement made while another
  // tile joins (from the handlers it wakes) keeps the outer one's answer.
  struct Placing {
    const GridTile* tile;
    Placing* outer;
    // Set once the grid took it; cleared again if it leaves before the placement ends.
    GridTile* placed = nullptr;
    std::unique_ptr<GridTile> refused;
  };

  void CreateStartingBuildings();
  void LoadGrid(const persistence::SaveValue& gridNode);
  // The entry as it was saved, taken out of its loading record.
  persistence::SaveValue SavedEntry(LoadingEntry& loading);
  void KeepEntry(const std::string& key, persistence::SaveValue entry, const std::string& reason);
  void AddGridTile(std::unique_ptr<GridTile> tile, bool instant);
  // Hands the tile to the grid at once and answers it while the grid holds it. A refused tile is
  // not released here but handed back through `refused` (unlogged: the caller says what failed
  // and whether the tile goes). The tile must never be read through an older pointer: a refused
  // one may be gone.
  GridTile* PlaceGridTile(std::unique_ptr<GridTile> tile, std::unique_ptr<GridTile>& refused);
  void HandleQueue();
  // Keeps the saved entry of a loaded tile that the grid refused.
  GridTile* AddQueuedTile(std::unique_ptr<GridTile> tile) override;
  IslandBuilding* PlaceNewBuilding(const app::TARNBuildingProperties& properties, foundation::GridIndex index,
                                   bool isFlipped, bool instant, foundation::BuildingObtainSource obtainSource);
  void OnGridObjectAdded(IGridObject& gridObject);
  void OnGridObjectRemoved(IGridObject& gridObject);
  void OnBoostChanged(foundation::GridIndex cell);
  void EvaluateNeighbours(const foundation::GridArea& area);
  void PlaceSpecialBuildingsAndScenery();

  persistence::StorageDictionary _storage;
  IslandServices _services;
  GridTileInitializationQueue _queue;
  BoostGrid _boostGrid;
  std::unique_ptr<IBuildingBuilder> _builder;
  std::unique_ptr<RoadBuilder> _roadBuilder;
  // After the walker populations, before the tiles.
  std::unique_ptr<IIslandSavedService> _weatherManager;
  std::unique_ptr<IIslandSavedService> _walkerBalloonSpawner;
  std::unique_ptr<IIslandSavedService> _visitorQuests;
  // Last of the walkers' services: it listens to the roads and buildings in place.
  std::unique_ptr<IIslandService> _trashManager;
  std::unique_ptr<IslandState> _state;
  std::unique_ptr<ExpansionManager> _expansions;
  economy::ModifiableCurrency _cashPrice;
  economy::ModifiableCurrency _goldPrice;
  // The entries of the grid node being loaded, by the tile made from each, until the grid took it.
  std::unordered_map<const GridTile*, LoadingEntry> _loading;
  // The grid node being loaded, in the save's own bytes while its tiles join: written once, and
  // read back only for the first tile the grid refuses.
  std::vector<uint8_t> _loadedGrid;
  persistence::SaveValue::MapPtr _loadedGridRead;
  OrderedMap<std::string, persistence::SaveValue> _keptEntries;
  Placing* _placing = nullptr;
  host::Event<IGridObject&>::Handler _addedHandler;
  host::Event<IGridObject&>::Handler _removedHandler;
  host::Event<foundation::GridIndex>::Handler _boostHandler;
  host::Event<GridTile&>::Handler _upgradedHandler;
  host::Event<int32_t, int32_t>::Handler _roadsAppliedHandler;
};

}  // namespace fernwake::island

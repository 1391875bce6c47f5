#pragma once
// The owner of every island of a running game: one Island per setup, built in setup order; which
// islands are unlocked and which one is open; the islands' building, road and expansion events
// forwarded to the rest of the game; and the questions that span all islands. The island nodes are
// the game root's children named by the island id, siblings of the manager's own node.
//
// Unknown ids in the saved unlocked list are kept and saved again; a saved value of the wrong kind
// is logged and read as its default. Opening an island brings its distance fields up to date at
// once (and logs them); releasing the manager disposes every island's fields. The walkers are not
// built yet, so opening spawns no road agents, and a walker unlock reaches no island. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "economy/boosts/boost_ports.h"
#include "economy/rewards/reward_ports.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "island/buildings_manager.h"
#include "island/island.h"
#include "island/island_setup.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

class IslandsManager final : public IIslandBuildingCounts,
                             public economy::IslandsWalkerUnlocks,
                             public economy::IIslandFacilities {
 public:
  static constexpr std::string_view StorageKey = "IslandsManager";
  static constexpr std::string_view UnlockedIslandsKey = "UnlockedIslands";
  static constexpr std::string_view WeatherSystemPerformanceListenerKey = "WeatherSystemPerformanceListener";
  static constexpr std::string_view LastOpenedIslandKey = "LastOpenedIsland";
  static constexpr foundation::IslandId InitiallyUnlockedIslands[] = {foundation::IslandId::Island01};

  // `storage` is the game root's "IslandsManager" node; the setups and services outlive the manager.
  IslandsManager(persistence::StorageDictionary storage, persistence::StorageDictionary gameRoot,
                 const std::vector<const IslandSetup*>& setups, const IslandServices& services,
                 app::PerformanceMonitor& performanceMonitor);
  ~IslandsManager() override;
  IslandsManager(const IslandsManager&) = delete;
  IslandsManager& operator=(const IslandsManager&) = delete;

  void UnlockIsland(foundation::IslandId islandId, bool instant);
  bool IsUnlocked(foundation::IslandId islandId) const;
  void OpenIsland(foundation::IslandId islandId);
  void CloseCurrentIsland();
  bool TryCloseCurrentIsland();
  Island* GetIsland(foundation::IslandId islandId) const;
  Island* CurrentIsland() const { return _current; }
  foundation::IslandId LastOpenedIsland() const { return _lastOpened; }
  const std::vector<std::unique_ptr<Island>>& Islands() const { return _islands; }
  app::PerformanceListener& WeatherSystemPerformanceListener() { return *_weatherListener; }

  int32_t IslandsUnlocked() const;
  int32_t IslandsLocked() const { return static_cast<int32_t>(_islands.size()) - IslandsUnlocked(); }
  bool AllIslandsUnlocked() const;
  bool HasUnlockedAllExpansions() const;
  int32_t GetTotalLockedExpansionCount() const;
  int32_t GetTotalBuildingCount() const;
  int32_t GetTotalBuildingCount(std::string_view baseKey) const override;
  int32_t GetObtainedBuildingCount(std::string_view baseKey, foundation::BuildingObtainSource source) const override;

  // Every island, locked ones included.
  template <class T>
  std::vector<T*> FindAllBuildingsOfType() const {
    std::vector<T*> found;
    for (const auto& island : _islands)
      for (T* building : island->FindBuildingsOfType<T>()) found.push_back(building);
    return found;
  }
  template <class T>
  std::vector<foundation::IslandId> GetIslandsWithBuilding() const {
    std::vector<foundation::IslandId> ids;
    for (const auto& island : _islands)
      if (island->HasBuildingOfType<T>()) ids.push_back(island->IslandId());
    return ids;
  }
  // The unlocked islands only.
  template <class T>
  T* FindBuilding(const std::function<bool(const T&)>& predicate) const {
    for (const auto& island : _islands) {
      if (!IsUnlocked(island->IslandId())) continue;
      for (T* building : island->FindBuildingsOfType<T>())
        if (!predicate || predicate(*building)) return building;
    }
    return nullptr;
  }
  Island* FindUnlockedIsland(const std::function<bool(const Island&)>& predicate = {}) const;
  bool HasUnlockedSurfaceType(foundation::SurfaceType surfaceType) const;

  void UnlockWalkerType(foundation::WalkerUnlockType unlockType) override;
  std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override;

  void Serialize();
  void Release();
  // Expires with the manager: the scene's islands view may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  host::Event<foundation::IslandId> IslandUnlockedEvent;
  // The new current island, or none.
  host::Event<Island*> IslandChangedEvent;
  host::Event<IslandBuilding&, foundation::IslandId> BuildingAddedEvent;
  host::Event<IslandBuilding&, foundation::IslandId> BuildingRemovedEvent;
  host::Event<IslandRoad&, foundation::IslandId> RoadAddedEvent;
  host::Event<IslandRoad&, foundation::IslandId> RoadRemovedEvent;
  host::Event<> AnyExpansionUnlockedEvent;

 private:
  struct Forwarding {
    host::Event<IslandBuilding&, foundation::IslandId>::Handler buildingAdded;
    host::Event<IslandBuilding&, foundation::IslandId>::Handler buildingRemoved;
    host::Event<IslandRoad&, foundation::IslandId>::Handler roadAdded;
    host::Event<IslandRoad&, foundation::IslandId>::Handler roadRemoved;
    host::Event<ExpansionBlock&>::Handler expansionUnlocked;
  };
  void ReadSave();
  void CorrectGlobalStats();

  persistence::StorageDictionary _storage;
  IslandServices _services;
  std::unique_ptr<app::PerformanceListener> _weatherListener;
  std::vector<std::unique_ptr<Island>> _islands;
  std::vector<Forwarding> _forwarding;
  // Kept as saved, unknown ids included.
  OrderedSet<int32_t> _unlocked;
  Island* _current = nullptr;
  foundation::IslandId _lastOpened = foundation::IslandId::Island01;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island

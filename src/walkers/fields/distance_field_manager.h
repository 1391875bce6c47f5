#pragma once
// The road distance fields of one island: for every tracked kind of building and every walker type,
// the number of steps along that walker type's road cells to the nearest entrance side of a building
// of the kind, up to 100. Agents that walk to a kind of building follow the field instead of
// searching paths.
//
// The manager learns of roads and buildings through its grid's events. A change marks the affected
// fields dirty; they are recomputed in jobs scheduled when a frame's rendering begins and completed
// when it ends (host/jobs/jobs.h), one job per dirty field and walker type, or at once by
// ForceImmediateUpdate (opening the island). Until then a dirty field answers with its old values.
// Fields are never deleted: a kind whose last building went keeps an empty field. Main thread only,
// outside a frame's rendering; the jobs touch only the native containers handed to them.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event_subscription.h"
#include "host/jobs/jobs.h"
#include "host/jobs/native_containers.h"
#include "island/grid_object.h"
#include "island/isometric_grid.h"
#include "island/ports/island_services.h"

namespace fernwake::walkers {

using RoadCellSet = host::NativeSet<foundation::GridIndex>;
using DistanceMap = host::NativeMap<foundation::GridIndex, int32_t>;
using AreaList = host::NativeList<foundation::GridArea>;

// One field's values for one walker type.
class DistanceValues {
 public:
  static constexpr size_t InitialCapacity = 100;

  DistanceValues(foundation::WalkerType walkerType, std::string name)
      : _walkerType(walkerType), _distanceValues(std::move(name), InitialCapacity) {}

  foundation::WalkerType WalkerType() const { return _walkerType; }
  bool Contains(foundation::GridIndex cell) const { return _distanceValues.ContainsKey(cell); }
  bool TryGetValue(foundation::GridIndex cell, int32_t& value) const { return _distanceValues.TryGetValue(cell, value); }
  size_t Count() const { return _distanceValues.Count(); }
  DistanceMap& Map() { return _distanceValues; }

 private:
  foundation::WalkerType _walkerType;
  DistanceMap _distanceValues;
};

// The field of one building kind.
class DistanceField {
 public:
  DistanceField(const app::GridTileProperties& properties, const std::vector<foundation::WalkerType>& walkerTypes);

  const app::GridTileProperties& GridTileProperties() const { return _gridTileProperties; }
  const std::vector<const void*>& GridTiles() const { return _gridTiles; }
  AreaList& GridAreas() { return _gridAreas; }
  DistanceValues& Values(foundation::WalkerType walkerType);
  const DistanceValues& Values(foundation::WalkerType walkerType) const;

 private:
  friend class DistanceFieldManager;
  const app::GridTileProperties& _gridTileProperties;
  std::vector<foundation::WalkerType> _supportedWalkerTypes;
  std::vector<const void*> _gridTiles;
  AreaList _gridAreas;
  std::vector<std::unique_ptr<DistanceValues>> _distanceValuesPerWalkerType;
  // In the order marked, without repeats.
  std::vector<DistanceValues*> _dirtyDistanceValues;
};

// Fills one field's values for one walker type: a breadth-first flood over the road cells from the
// seed cells of every area (the middle cells of its four edges), so each road cell gets its smallest
// step count, up to MaxDistance. Reads the areas and the road cells, writes only the values.
struct CalculateDistancesJob {
  static constexpr int32_t MaxDistance = 100;

  const AreaList* _gridAreas = nullptr;
  const RoadCellSet* _availableRoadTiles = nullptr;
  DistanceMap* _distanceValues = nullptr;

  // The seed cells of one area, in order: the edge rows' middles along u, then the edge columns'
  // middles along v (a cell may repeat).
  static void Seeds(const foundation::GridArea& area, std::vector<foundation::GridIndex>& seeds);
  void Execute() const;
};

class DistanceFieldManager final : public island::IIslandDistanceFields {
 public:
  // The road types whose removal takes a cell out of the road-cell sets.
  static const std::vector<foundation::RoadType>& SupportedRoadTypes();
  static const std::vector<foundation::WalkerType>& WalkerTypes();
  // Exactly one of these classes (not a subclass) is tracked: habitats, lounges, breeding centers,
  // facilities (food storages among them), special decorations and the zoo entrance.
  static bool IsTracked(const island::IGridObject& gridObject);

  // Follows the grid's events from now on; the grid must outlive the manager, or Dispose must come
  // first.
  explicit DistanceFieldManager(island::IsometricGrid& isometricGrid);
  // A manager made without a grid, fed through the road and building calls below (tools, tests).
  explicit DistanceFieldManager(foundation::GridSize gridSize);
  ~DistanceFieldManager() override;
  DistanceFieldManager(const DistanceFieldManager&) = delete;
  DistanceFieldManager& operator=(const DistanceFieldManager&) = delete;

  // Completes a running job first, then frees every native container and stops following the grid
  // and the frames. Nothing works after; a second call does nothing.
  void Dispose() override;
  bool IsDisposed() const { return _disposed; }
  // Computes every waiting field now, unless a job is running (the frame's end completes it).
  void ForceImmediateUpdate() override;
  std::string Describe() const override;

  // False and -1 without a field for the kind or a value at the cell.
  bool TryGetDistanceValue(const app::GridTileProperties& targetDestination, foundation::WalkerType walkerType,
                           foundation::GridIndex gridIndex, int32_t& distance) const;
  // The side to leave the cell by: towards the smallest neighbour value of at most the cell's own,
  // ties in the order NE, NW, SE, SW. False and None without one.
  bool TryGetFieldDirection(foundation::WalkerType walkerType, const app::GridTileProperties& targetDestination,
                            foundation::GridIndex gridIndex, foundation::Direction& direction) const;
  // The kinds, in order of their fields' creation, that `isOfType` accepts, whose field for the
  // walker type has a value in [minDistance, maxDistance] at the cell, and whose base key is the
  // given one (any when empty).
  std::vector<const app::GridTileProperties*> GetReachableGridItems(
      const std::function<bool(const app::GridTileProperties&)>& isOfType, foundation::WalkerType walkerType,
      foundation::GridIndex currentGridIndex, int32_t minDistance, int32_t maxDistance,
      const std::string& targetBaseKey = {}) const;
  // The same into a list the caller keeps (cleared first), so that a repeated query allocates nothing.
  void GetReachableGridItems(const std::function<bool(const app::GridTileProperties&)>& isOfType,
                             foundation::WalkerType walkerType, foundation::GridIndex currentGridIndex,
                             int32_t minDistance, int32_t maxDistance, const std::string& targetBaseKey,
                             std::vector<const app::GridTileProperties*>& reachable) const;
  template <class T>
  std::vector<const app::GridTileProperties*> GetReachableGridItems(foundation::WalkerType walkerType,
                                                                   foundation::GridIndex currentGridIndex,
                                                                   int32_t minDistance, int32_t maxDistance,
                                                                   const std::string& targetBaseKey = {}) const {
    return GetReachableGridItems([](const app::GridTileProperties& p) { return dynamic_cast<const T*>(&p) != nullptr; },
                                 walkerType, currentGridIndex, minDistance, maxDistance, targetBaseKey);
  }
  // The smallest value at the cell over every field for the walker type; the largest int without one.
  int32_t GetClosestDistance(foundation::GridIndex gridIndex, foundation::WalkerType walkerType) const;

  // What the grid events do; callable directly when the manager has no grid. A building is known by
  // its address.
  void AddRoad(foundation::RoadType roadType, foundation::GridIndex cell);
  void RemoveRoad(foundation::RoadType roadType, foundation::GridIndex cell);
  void AddTrackedBuilding(const void* building, const app::GridTileProperties& properties, foundation::GridArea area);
  void RemoveTrackedBuilding(const void* building, const app::GridTileProperties& properties);
  void MoveTrackedBuilding(const void* building, const app::GridTileProperties& properties, foundation::GridArea area);

  // The render pipeline's two moments; called by the frame loop's notifications.
  void OnFrameRenderingBegins();
  void OnFrameRenderingEnds();

  bool IsJobRunning() const { return !_runningJob.Empty(); }
  bool IsDirty() const { return _setDirty; }
  const std::vector<std::unique_ptr<DistanceField>>& Fields() const { return _distanceFieldCollection; }
  // The field of the kind, or none.
  const DistanceField* FindField(const app::GridTileProperties& properties) const;
  DistanceField* FindField(const app::GridTileProperties& properties) {
    return const_cast<DistanceField*>(static_cast<const DistanceFieldManager&>(*this).FindField(properties));
  }
  size_t RoadCellCount(foundation::WalkerType walkerType) const;
  // The last computation: its jobs and the time from scheduling to completion.
  int32_t LastJobCount() const { return _lastJobCount; }
  double LastJobMilliseconds() const { return _lastJobMilliseconds; }
  int64_t LastValuedCells() const;

 private:
  DistanceField& GetOrCreateField(const app::GridTileProperties& properties);
  void MarkWalkerTypeDirty(foundation::WalkerType walkerType);
  void MarkFieldDirty(DistanceField& field);
  void Schedule();
  void CompleteRunningJob();
  void OnGridObjectAdded(island::IGridObject& gridObject);
  void OnGridObjectRemoved(island::IGridObject& gridObject);
  void OnGridObjectMoved(island::IGridObject& gridObject, foundation::GridArea fromArea);

  island::IsometricGrid* _isometricGrid = nullptr;
  size_t _cacheSize = 0;
  std::vector<std::unique_ptr<DistanceField>> _distanceFieldCollection;
  // The kind of each field, in the same order: an agent's every lookup searches these, side by side
  // instead of one field object each.
  std::vector<const app::GridTileProperties*> _fieldKinds;
  std::array<std::unique_ptr<RoadCellSet>, 3> _availableRoadTiles;
  std::vector<DistanceField*> _dirtyDistanceFields;
  bool _setDirty = false;
  host::JobHandle _runningJob;
  std::chrono::steady_clock::time_point _scheduledAt;
  int32_t _lastJobCount = 0;
  double _lastJobMilliseconds = 0;
  bool _disposed = false;

  host::EventSubscription<island::IGridObject&> _addedSubscription;
  host::EventSubscription<island::IGridObject&> _removedSubscription;
  host::EventSubscription<island::IGridObject&, foundation::GridArea> _movedSubscription;
  host::EventSubscription<> _beginsSubscription;
  host::EventSubscription<> _endsSubscription;
};

}  // namespace fernwake::walkers

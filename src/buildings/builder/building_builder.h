#pragma once
// Build and move mode of one island. A request (a shop purchase, a building out of the warehouse,
// a placed building to move) starts the mode; the builder picks the start cell, shows the ghost
// preview that the placement views drag, and on confirmation moves, places or buys the building
// through the island. Placing a shop decoration or the next stored building of the same kind goes
// on with a new preview; everything else ends the mode. It also places the island's special tiles.
//
// A confirmation that buys waits for the island's purchase (crane hire, get-more popup); another
// confirmation meanwhile is refused, so one press never buys twice. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/records/grid_tile_properties.h"
#include "buildings/builder/building_builder_request.h"
#include "buildings/ports/placement_views.h"
#include "buildings/tarn_building_preview.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/ports/building_builder.h"
#include "island/ports/expansion_tiles.h"

namespace fernwake::buildings {

class BuildingWarehouseManager;

enum class BuilderMode : int32_t { Idle = 0, Building = 1, Moving = 2 };

class BuildingBuilder final : public island::IBuildingBuilder, public island::IBuildModeBuilder, public IPlacementMode {
 public:
  using FinishCallback = std::function<void(TARNBuilding*)>;

  // The island and the warehouse outlive the builder.
  BuildingBuilder(island::Island& island, BuildingWarehouseManager& warehouse);
  ~BuildingBuilder() override;
  BuildingBuilder(const BuildingBuilder&) = delete;
  BuildingBuilder& operator=(const BuildingBuilder&) = delete;

  BuilderMode Mode() const { return _mode; }
  TARNBuildingPreview* BuildingPreview() const { return _preview.get(); }
  // The current request's record; none without a request.
  const app::TARNBuildingProperties* BuildingProperties() const;
  BuildingBuilderRequest* Request() const { return _builderRequest; }
  island::Island& Island() const { return _island; }
  BuildingWarehouseManager& Warehouse() const { return _warehouse; }
  // A purchase waits for the island's answer.
  bool IsPurchasePending() const { return _purchasePending; }

  // Both are ignored unless the mode is Idle. A warehouse request starts exactly at the hint.
  void StartBuilding(const std::shared_ptr<island::BuildingBuilderRequest>& request, foundation::GridIndex hintIndex,
                     bool moveCameraToTarget) override;
  void StartMoving(const std::shared_ptr<island::MoveBuildingBuilderRequest>& request,
                   bool moveCameraToTarget) override;
  // The callback gets the placed building, or none when nothing was placed.
  void FinishProcess(FinishCallback callback);
  void FinishProcess(std::function<void()> callback) override;
  void CancelProcess() override;
  void FlipPreviewBuilding() override;
  // Stores the request's building in the warehouse; the mode goes on until it is cancelled.
  void StoreBuildingInWarehouse() override;
  void StoreBuildingInWarehouse(TARNBuilding* building);

  // The tile of a special record at the index, of class T; a tile of another class is logged and
  // destroyed.
  template <class T>
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               T*& tile);
  bool TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                               bool flipped, island::IGridObject*& tile) override;

  // The start cell for a footprint near the hint: free unlocked land first, then locked land, then
  // any cell of the right surface; the hint itself when nothing fits.
  foundation::GridIndex FindOpenIndex(foundation::GridIndex hintIndex, foundation::GridSize size,
                                      foundation::SurfaceType surfaceType) const;
  bool TryFindSpaceOnGrid(foundation::GridIndex hintIndex, foundation::GridSize size,
                          foundation::SurfaceType surfaceType, bool allowLocked, bool allowOccupied,
                          foundation::GridIndex& found) const;
  bool CanBuildTile(foundation::GridIndex index, foundation::GridSize size, foundation::SurfaceType surfaceType,
                    bool allowLocked, bool allowOccupied) const;

  // (building) a building was placed, moved or bought.
  host::Event<TARNBuilding&> FinishBuildingEvent;

  // The message of a special tile of the wrong class.
  static std::string WrongTileMessage(const std::type_info& made, const std::type_info& wanted);

 private:
  // What CanBuildTile reads of the grid, taken once for a whole search: summed counts of occupied
  // cells, cells of another surface and locked cells, so that each area answers in constant time.
  class PlacementMap {
   public:
    PlacementMap(island::Island& island, foundation::SurfaceType surfaceType);
    // Summed counts of the cells that fail for these rules; built once per rule set.
    void Prepare(bool allowLocked, bool allowOccupied);
    // After Prepare with the same rules.
    bool CanBuild(foundation::GridIndex index, foundation::GridSize size) const;
    // Whether any area of that footprint passes, after Prepare.
    bool AnyFits(foundation::GridSize size) const;

   private:
    static constexpr uint8_t Occupied = 1;
    static constexpr uint8_t WrongSurface = 2;
    static constexpr uint8_t Locked = 4;

    foundation::GridSize _size;
    std::vector<uint8_t> _cells;
    uint8_t _preparedMask = 0;
    std::vector<int32_t> _failing;
  };

  bool TryFindSpaceOnGrid(foundation::GridIndex hintIndex, foundation::GridSize size, bool allowLocked,
                          bool allowOccupied, PlacementMap& map, foundation::GridIndex& found) const;
  void Start(foundation::GridIndex hintIndex, bool moveCameraToTarget, bool search);
  void Complete(const std::shared_ptr<island::BuildingBuilderRequest>& request, TARNBuilding* building,
                const FinishCallback& callback);
  // Puts the warehouse request's stored building on the island; it goes back to its slot when the
  // island refuses it.
  // One line per building the mode puts on the island, for a played session's log.
  void LogPlaced(const TARNBuilding& building, const char* how) const;
  bool PlaceStored(TARNBuilding& building, foundation::GridIndex index, bool flipped);
  void RaiseStart(TARNBuildingPreview& preview, bool moveCameraToTarget);
  void RaiseStop(TARNBuildingPreview& preview);
  bool TryBuildSpecialTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index,
                           island::GridTile*& tile);

  island::Island& _island;
  BuildingWarehouseManager& _warehouse;
  BuilderMode _mode = BuilderMode::Idle;
  std::shared_ptr<island::BuildingBuilderRequest> _request;
  BuildingBuilderRequest* _builderRequest = nullptr;
  std::unique_ptr<TARNBuildingPreview> _preview;
  bool _purchasePending = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <class T>
bool BuildingBuilder::TryBuildSpecialGridTile(const app::SpecialGridTileProperties& properties,
                                              foundation::GridIndex index, T*& tile) {
  tile = nullptr;
  island::GridTile* built = nullptr;
  if (!TryBuildSpecialTile(properties, index, built) || built == nullptr) return false;
  if (T* typed = dynamic_cast<T*>(built)) {
    typed->Flip(properties.IsFlipped());
    tile = typed;
    return true;
  }
  host::EngineLog::Error(WrongTileMessage(typeid(*built), typeid(T)));
  built->Destroy();
  return false;
}

}  // namespace fernwake::buildings

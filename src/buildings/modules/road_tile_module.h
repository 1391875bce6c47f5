#pragma once
// The road side of a road cell: which road types its four neighbours hold, once counting the road
// previews shown while roads are edited (Tile, which the drawing follows) and once without them
// (the path tile, which the walkers follow). A placed road rewrites the walker paths of its cell
// whenever either changes, and takes them away when it leaves its island; a preview never touches
// them. A road's first tile always counts as a change.
//
// The preview module (on a RoadPreview) also carries the road record being previewed: its road
// type and interaction mask stand in for the road's own, and none (or a type of 0) previews the
// road's removal.

#include <cstdint>
#include <optional>

#include "app/records/grid_tile_properties.h"
#include "buildings/ports/road_walker_paths.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "island/road_tile.h"

namespace fernwake::island {
class GridTile;
class Island;
}  // namespace fernwake::island

namespace fernwake::buildings {

class RoadTileModule : public island::IBuildingIslandModule, public island::IBuildingAreaModule {
 public:
  // The record must outlive the module, and so must the walker paths when given. Without them the
  // module writes to its island's roads grid, when the island has one.
  explicit RoadTileModule(const app::RoadProperties& roadProperties, IRoadWalkerPaths* walkerPaths = nullptr)
      : RoadTileModule(roadProperties, false, walkerPaths) {}
  ~RoadTileModule() override = default;
  RoadTileModule(const RoadTileModule&) = delete;
  RoadTileModule& operator=(const RoadTileModule&) = delete;

  // With previews; none before the first island.
  const std::optional<island::RoadTile>& Tile() const { return _tile; }
  // Without previews.
  const std::optional<island::RoadTile>& PathTile() const { return _pathTile; }
  const app::RoadProperties& RoadProperties() const { return _roadProperties; }
  bool IsPreview() const { return _isPreview; }
  virtual foundation::RoadType RoadType() const { return _roadProperties.RoadType(); }
  virtual foundation::RoadType InteractionMask() const { return _roadProperties.InteractionMask(); }
  // More than one layer: a path over a canal, say.
  bool IsCrossing() const;

  foundation::GridArea AreaOfEffect() const override { return _areaOfEffect; }
  void UpdateBuildingArea(foundation::GridArea area) override;
  void EvaluateArea() override { UpdateTile(); }

  void AddToIsland(island::BaseIsland& island) override;
  void RemoveFromIsland(island::BaseIsland& island) override;
  void EvaluateIsland() override { UpdateTile(); }

  // Works both tiles out again; on a change, rewrites the cell's walker paths and raises
  // DirectionsChangedEvent. Nothing off an island.
  void UpdateTile();
  // The road the module belongs to, when it is one: while its island holds the road back for its
  // batch's evaluation, the walker paths wait for that evaluation. Must outlive the module.
  void SetOwner(const island::GridTile& owner) { _owner = &owner; }

  host::Event<> DirectionsChangedEvent;

 protected:
  RoadTileModule(const app::RoadProperties& roadProperties, bool isPreview, IRoadWalkerPaths* walkerPaths)
      : _roadProperties(roadProperties), _isPreview(isPreview), _walkerPaths(walkerPaths) {}

 private:
  void UpdateRoadAgentPaths();
  bool IsWaiting() const;
  // Lays the paths that waited, in the spawn place they kept.
  void LayWaitingPaths();

  const app::RoadProperties& _roadProperties;
  bool _isPreview;
  IRoadWalkerPaths* WalkerPaths() const { return _walkerPaths ? _walkerPaths : _islandWalkerPaths; }

  IRoadWalkerPaths* _walkerPaths;
  // The roads grid of the island the road stands on, while it does.
  IRoadWalkerPaths* _islandWalkerPaths = nullptr;
  island::BaseIsland* _island = nullptr;
  // The same island when it is the game's, which holds joining tiles back for their batch.
  const island::Island* _batchingIsland = nullptr;
  foundation::GridArea _areaOfEffect;
  std::optional<island::RoadTile> _tile;
  std::optional<island::RoadTile> _pathTile;
  const island::GridTile* _owner = nullptr;
  // Set while the walker paths wait.
  std::optional<uint64_t> _spawnPlace;
};

class PreviewRoadTileModule final : public RoadTileModule {
 public:
  explicit PreviewRoadTileModule(const app::RoadProperties& roadProperties)
      : RoadTileModule(roadProperties, true, nullptr) {}

  const app::RoadProperties* PreviewRoadProperties() const { return _previewRoadProperties; }
  foundation::RoadType RoadType() const override;
  foundation::RoadType InteractionMask() const override;
  // The previewed type; None when nothing is previewed.
  foundation::RoadType PreviewRoadType() const;
  // The preview takes the road away.
  bool IsDestroyPreview() const { return PreviewRoadType() == foundation::RoadType::None; }

  // Stores the record (none previews a removal), updates the tile, then raises
  // RoadTypeChangedEvent, also when the record did not change.
  void SetPreviewRoadProperties(const app::RoadProperties* previewRoadProperties);

  host::Event<> RoadTypeChangedEvent;

 private:
  const app::RoadProperties* _previewRoadProperties = nullptr;
};

}  // namespace fernwake::buildings

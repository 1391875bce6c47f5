#pragma once
// Which road types lie beside a road cell: `Tile` counts the previews shown while roads are edited
// (the drawing follows it), the path tile only placed roads (the walker paths follow it). Both are
// worked out again whenever the island, the cell or its neighbours change; a change raises
// DirectionsChangedEvent. A road has no tiles before its first island, so its first update always
// counts as a change.
//
// The preview form also carries the road type being previewed.
//
// It takes no area role on its tile: its area of effect is the road's own cell, which only the road
// itself covers, and the island already evaluates a road whenever a neighbouring cell changes. A
// role would subscribe every road of a park to every grid change for nothing. The road hands it its
// cell once; roads never move.

#include <optional>

#include "app/records/grid_tile_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/building_module_interfaces.h"
#include "island/road_tile.h"

namespace fernwake::buildings {

class RoadTileModule : public island::IBuildingIslandModule {
 public:
  // The record must outlive the module.
  explicit RoadTileModule(const app::RoadProperties& roadProperties, bool isPreview = false);

  const app::RoadProperties& RoadProperties() const { return _roadProperties; }
  bool IsPreview() const { return _isPreview; }
  virtual foundation::RoadType RoadType() const { return _roadProperties.RoadType(); }
  virtual foundation::RoadType InteractionMask() const { return _roadProperties.InteractionMask(); }
  // More than one road type flag.
  bool IsCrossing() const;
  // Empty before the first island.
  island::RoadTile Tile() const { return _tile.value_or(island::RoadTile::Empty()); }
  island::RoadTile PathTile() const { return _pathTile.value_or(island::RoadTile::Empty()); }
  island::BaseIsland* Island() const { return _island; }

  foundation::GridArea AreaOfEffect() const { return _areaOfEffect; }
  void UpdateBuildingArea(foundation::GridArea area);
  void EvaluateArea() { UpdateTile(); }

  void AddToIsland(island::BaseIsland& island) override;
  void RemoveFromIsland(island::BaseIsland& island) override;
  void EvaluateIsland() override { UpdateTile(); }

  // Recomputes both tiles; nothing off an island.
  void UpdateTile();

  host::Event<> DirectionsChangedEvent;

 private:
  const app::RoadProperties& _roadProperties;
  bool _isPreview;
  island::BaseIsland* _island = nullptr;
  foundation::GridArea _areaOfEffect;
  std::optional<island::RoadTile> _tile;
  std::optional<island::RoadTile> _pathTile;
};

// The tile module of a road preview: its type is the previewed record's while one is set.
class PreviewRoadTileModule final : public RoadTileModule {
 public:
  explicit PreviewRoadTileModule(const app::RoadProperties& roadProperties) : RoadTileModule(roadProperties, true) {}

  foundation::RoadType RoadType() const override {
    return _previewRoadProperties ? _previewRoadProperties->RoadType() : RoadTileModule::RoadType();
  }
  foundation::RoadType InteractionMask() const override {
    return _previewRoadProperties ? _previewRoadProperties->InteractionMask() : RoadTileModule::InteractionMask();
  }
  const app::RoadProperties* PreviewRoadProperties() const { return _previewRoadProperties; }
  // None while no record is set.
  foundation::RoadType PreviewRoadType() const {
    return _previewRoadProperties ? _previewRoadProperties->RoadType() : foundation::RoadType::None;
  }
  // No record, or one of no road type: the preview removes the road.
  bool IsDestroyPreview() const { return PreviewRoadType() == foundation::RoadType::None; }

  // The record must outlive the module; none removes the road.
  void SetPreviewRoadProperties(const app::RoadProperties* properties);

  host::Event<> RoadTypeChangedEvent;

 private:
  const app::RoadProperties* _previewRoadProperties = nullptr;
};

}  // namespace fernwake::buildings

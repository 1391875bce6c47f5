#pragma once
// The ghost of a park building that build and move mode drags over the grid before it is placed:
// a grid object that is never entered into the grid nor saved. It answers whether it could be
// placed where it stands, ignoring the building it moves.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/records/building_properties.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/base_island.h"
#include "island/grid_object.h"
#include "island/ports/building_builder.h"
#include "buildings/ports/placement_views.h"

namespace fernwake::buildings {

class TARNBuilding;

// Where a building that flies came from.
enum class BuildingAnimationSource : int32_t { Shop = 0, Warehouse = 1, Moving = 2 };

// What the currency flights read of the building being placed.
class ITARNBuildingPreview {
 public:
  virtual ~ITARNBuildingPreview() = default;
  virtual BuildingAnimationSource BuildingSource() const = 0;
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
};

class TARNBuildingPreview final : public island::IGridObject,
                                  public island::TARNBuildingPreview,
                                  public ITARNBuildingPreview,
                                  public IPlacementPreview {
 public:
  static constexpr const char* PreviewIdentifier = "Preview";
  static constexpr const char* SerializeMessage = "A TARNBuildingPreview should not be serialized!";

  // The record, the building being moved (none for a new one) and the island must outlive it.
  TARNBuildingPreview(const app::TARNBuildingProperties& buildingProperties, TARNBuilding* originalBuilding,
                      foundation::GridArea area, bool isFlipped, island::BaseIsland& island,
                      BuildingAnimationSource buildingSource)
      : _island(island),
        _isFlipped(isFlipped),
        _buildingProperties(buildingProperties),
        _originalBuilding(originalBuilding),
        _area(area),
        _buildingSource(buildingSource) {}

  TARNBuilding* OriginalBuilding() const { return _originalBuilding; }
  BuildingAnimationSource BuildingSource() const override { return _buildingSource; }
  const app::TARNBuildingProperties& BuildingProperties() const override { return _buildingProperties; }
  island::BaseIsland& Island() const { return _island; }

  // Open on the island for the record's surface, the moved building not counting.
  bool CanPlace() const;
  // Same footprint at the index; nothing when it already stands there.
  void MoveTo(foundation::GridIndex index);
  // Turns the mirrored flag over.
  void Flip() { SetIsFlipped(!_isFlipped); }
  // Raises FlippedEvent only on a change.
  void SetIsFlipped(bool isFlipped);

  foundation::IslandId IslandId() const override { return _island.IslandId(); }
  foundation::GridArea Area() const override { return _area; }
  bool IsFlipped() const override { return _isFlipped; }
  foundation::SurfaceType SurfaceType() const override { return _buildingProperties.SurfaceType(); }
  const std::string& UniqueIdentifier() const override { return _uniqueIdentifier; }
  const std::string& BaseKey() const override { return _buildingProperties.BaseKey(); }
  island::grid_events::MovedEvent& MovedEvent() override { return _movedEvent; }
  island::grid_events::FlippedEvent& FlippedEvent() override { return _flippedEvent; }
  // A preview is never saved: throws std::logic_error.
  persistence::StorageDictionary Serialize() const override;

 private:
  island::BaseIsland& _island;
  bool _isFlipped;
  const app::TARNBuildingProperties& _buildingProperties;
  TARNBuilding* _originalBuilding;
  foundation::GridArea _area;
  BuildingAnimationSource _buildingSource;
  std::string _uniqueIdentifier = PreviewIdentifier;
  island::grid_events::MovedEvent _movedEvent;
  island::grid_events::FlippedEvent _flippedEvent;
};

}  // namespace fernwake::buildings

namespace fernwake::foundation {
template <>
struct EnumInfo<buildings::BuildingAnimationSource> {
  using E = buildings::BuildingAnimationSource;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Shop", E::Shop}, {"Warehouse", E::Warehouse}, {"Moving", E::Moving}};
};
}  // namespace fernwake::foundation

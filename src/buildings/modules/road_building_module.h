#pragma once
// Whether a placed road runs along a park building. A building without one is suspended, and a tap
// on it opens the missing-path popup (before the building popup, which comes later in the input
// order). Only the cells directly beside the four sides count, corners not; the area of effect is
// one cell wider all round, so a road laid or removed at a corner re-runs the check too. Road
// previews are not on the grid and never count.
//
// Saved on its own node (the building's child "RoadModule"): "HasRoad", trusted until the first
// check, which the island's evaluation brings once the building is on its island.

#include "app/popups/popup_manager.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "island/grid_tile.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {
class IsometricGrid;
class RoadBuilder;
}  // namespace fernwake::island

namespace fernwake::buildings {

class RoadBuildingModule final : public island::IBuildingInputModule,
                                 public island::IBuildingSuspensionModule,
                                 public island::IBuildingAreaModule,
                                 public island::IBuildingIslandModule,
                                 public persistence::IStorable {
 public:
  static constexpr const char* HasRoadKey = "HasRoad";
  static constexpr const char* MissingPathScreenName = "missing_path_connection";

  // The popup manager must outlive the module.
  RoadBuildingModule(persistence::StorageDictionary storage, app::PopupManager& popupManager);

  bool HasRoad() const { return _hasRoad; }

  island::BuildingInputPriority Priority() const override { return island::BuildingInputPriority::RoadModule; }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // Without a road: the missing-path popup, and the press is taken.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  bool IsSuspended() const override { return !_hasRoad; }
  bool CanMoveBuilding() const override { return true; }

  foundation::GridArea AreaOfEffect() const override { return _areaOfEffect; }
  void UpdateBuildingArea(foundation::GridArea area) override;
  void EvaluateArea() override { CheckForRoad(); }

  void AddToIsland(island::BaseIsland& island) override;
  void RemoveFromIsland(island::BaseIsland& island) override;
  void EvaluateIsland() override { CheckForRoad(); }

  // The missing-path popup, whose button opens the road selection of the building's island. Asked
  // only of a building on an island; off one it opens nothing (logged).
  void RequestMissingRoadPopup();

  persistence::StorageDictionary Serialize() const override;

 private:
  void CheckForRoad();

  persistence::StorageDictionary _storage;
  app::PopupManager& _popupManager;
  island::IsometricGrid* _grid = nullptr;
  island::RoadBuilder* _roadBuilder = nullptr;
  foundation::GridArea _buildingArea;
  foundation::GridArea _areaOfEffect;
  bool _hasRoad = false;
  host::Event<> _suspensionChangedEvent;
};

}  // namespace fernwake::buildings

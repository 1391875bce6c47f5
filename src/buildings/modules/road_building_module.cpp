/*
 * Keeps one flag, whether a road touches the building, and derives both the suspension and the
 * reaction to a tap from it. CheckForRoad works the flag out from the grid, which AddToIsland
 * supplies, and the area, which UpdateBuildingArea supplies, so both calls must come before an
 * evaluation that is to find a road. Until then the saved flag stands.
 */
#include "buildings/modules/road_building_module.h"

#include <memory>

#include "app/device/record_reads.h"
#include "app/popups/generic_popup_request.h"
#include "foundation/text/localization.h"
#include "host/core/fast_cast.h"
#include "host/core/log.h"
#include "island/island.h"
#include "island/isometric_grid.h"
#include "island/ports/island_tiles.h"
#include "island/requests/road_selection_popup_request.h"
#include "island/road_builder.h"

namespace fernwake::buildings {
namespace {
constexpr const char* kOwner = "RoadBuildingModule";
}

RoadBuildingModule::RoadBuildingModule(persistence::StorageDictionary storage, app::PopupManager& popupManager)
    : _storage(std::move(storage)), _popupManager(popupManager) {
  _hasRoad = app::records::Read<bool>(_storage, HasRoadKey, false, kOwner);
}

bool RoadBuildingModule::OnPressed() {
  if (_hasRoad) return false;
  RequestMissingRoadPopup();
  return true;
}

void RoadBuildingModule::UpdateBuildingArea(foundation::GridArea area) {
  _buildingArea = area;
  // For a 2 by 2 building this covers 4 by 4 cells. It only decides when to check again; the check
  // itself uses _buildingArea.
  _areaOfEffect = area.AddRange(1);
}

void RoadBuildingModule::AddToIsland(island::BaseIsland& island) {
  _grid = &island.Grid();
  // Only a playable island edits roads.
  auto* playable = host::FastCast<island::Island>(&island);
  _roadBuilder = playable ? &playable->GetRoadBuilder() : nullptr;
}

void RoadBuildingModule::RemoveFromIsland(island::BaseIsland&) {
  _grid = nullptr;
  _roadBuilder = nullptr;
  // With the grid already cleared the check finds no road, so a building that had one becomes
  // suspended and its listeners are told.
  CheckForRoad();
}

void RoadBuildingModule::CheckForRoad() {
  const bool hadRoad = _hasRoad;
  // Asked of every building's neighbours on each evaluation of a restored park: remembered casts.
  _hasRoad = _grid && _grid->ContainsDirectNeighbour(_buildingArea, [](const island::IGridObject& object) {
    return object.AsIslandRoad() != nullptr &&
           host::FastCast<const island::IslandRoadPreview>(&object) == nullptr;
  });
  // Area and island evaluations both end up here, so comparing first keeps repeated checks from
  // raising the event without a change.
  if (_hasRoad != hadRoad) _suspensionChangedEvent.Raise();
}

void RoadBuildingModule::RequestMissingRoadPopup() {
  if (!_roadBuilder) {
    host::EngineLog::Error(std::string("[") + kOwner + "] The missing-path popup needs the building's island.");
    return;
  }
  // The button's callback captures these two pointers instead of the module, so it still works if
  // the module is destroyed while the popup is open.
  island::RoadBuilder* roadBuilder = _roadBuilder;
  app::PopupManager* popupManager = &_popupManager;
  auto request = std::make_shared<app::GenericPopupRequest>(MissingPathScreenName, false);
  request->SetTexts(foundation::Localization::Key("missing_path"),
                    foundation::Localization::Key("missing_path_description"), nullptr, nullptr);
  // The island's road builder lives as long as the island, which outlives its popups.
  request->SetGreenButton(foundation::Localization::Key("build_paths"), nullptr, [popupManager, roadBuilder] {
    popupManager->RequestInActiveSequence(std::make_shared<island::RoadSelectionPopupRequest>(*roadBuilder));
  });
  _popupManager.RequestInActiveSequence(std::move(request));
}

persistence::StorageDictionary RoadBuildingModule::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(HasRoadKey, _hasRoad);
  return storage;
}

}  // namespace fernwake::buildings

/*
 * Offers the theater's popup and its video pin, both depending on an optional manager. The
 * manager's change event is passed on as the building's own and carries no value, so listeners
 * query CanShowVideoAvailablePin. Taps that cannot open the popup fall through to the base
 * building.
 */
#include "buildings/movie_theater_building.h"

#include <memory>
#include <utility>

#include "buildings/movie_theater_popup_request.h"

namespace fernwake::buildings {

MovieTheaterBuilding::MovieTheaterBuilding(persistence::StorageDictionary storage,
                                           const app::MovieTheaterBuildingProperties& properties,
                                           const GridTileDependencies& dependencies, foundation::GridIndex index,
                                           foundation::BuildingObtainSource obtainSource)
    : TARNBuilding(std::move(storage), properties, dependencies, index, obtainSource) {
  if (auto* manager = dependencies.MovieTheaterManager) {
    _canWatchVideoSubscription = host::EventSubscription<>(manager->CanWatchVideoChangedEvent(),
                                                           [this] { CanShowVideoAvailablePinChangedEvent.Raise(); });
  }
}

bool MovieTheaterBuilding::CanShowVideoAvailablePin() const {
  const auto* manager = Dependencies().MovieTheaterManager;
  return manager && manager->CanWatchVideo();
}

bool MovieTheaterBuilding::OnPressed() {
  // A building without a road module counts as connected; one with a module needs HasRoad.
  const bool connected = !RoadModule() || RoadModule()->HasRoad();
  if (State() == BuildingState::Normal && connected && Dependencies().MovieTheaterManager) {
    Dependencies().PopupManager.RequestSinglePopup(std::make_shared<MovieTheaterPopupRequest>());
    return true;
  }
  return TARNBuilding::OnPressed();
}

void MovieTheaterBuilding::Release() {
  // The callback captures this, so it is detached before the base building is released and cannot
  // raise the pin event afterwards.
  _canWatchVideoSubscription = {};
  TARNBuilding::Release();
}

}  // namespace fernwake::buildings

#pragma once
// The movie theater: a park building with no modules of its own, where the player watches
// rewarded videos. Its pin shows while the theater's manager has a video; a tap in Normal with a
// road (or no road needed) opens the theater's popup. Without the manager (the rewarded videos are
// not part of the game yet) no video is offered and a tap is the park building's tap.

#include "app/records/building_properties.h"
#include "buildings/tarn_building.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::buildings {

class MovieTheaterBuilding final : public TARNBuilding {
 public:
  // The dependencies must outlive the building.
  MovieTheaterBuilding(persistence::StorageDictionary storage, const app::MovieTheaterBuildingProperties& properties,
                       const GridTileDependencies& dependencies, foundation::GridIndex index,
                       foundation::BuildingObtainSource obtainSource);
  ~MovieTheaterBuilding() override { MovieTheaterBuilding::Release(); }

  bool CanShowVideoAvailablePin() const;
  bool OnPressed() override;
  // The view's pin: the same as a tap.
  bool OnPinPressed() { return OnPressed(); }
  // Leaves the manager's change event.
  void Release() override;

  host::Event<> CanShowVideoAvailablePinChangedEvent;

 private:
  host::EventSubscription<> _canWatchVideoSubscription;
};

}  // namespace fernwake::buildings

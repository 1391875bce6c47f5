/*
 * Ties one module's suspension event and its building's state event to handlers that last no
 * longer than the building's lifetime token.
 */
#include "views/buildings/modules/building_module_watch.h"

#include <utility>

#include "buildings/tarn_building.h"

namespace fernwake::views {

void BuildingModuleWatch::Subscribe(
    const std::weak_ptr<const void>& lifetime, host::Event<>& suspensionChanged, buildings::TARNBuilding& building,
    host::EventSubscription<>::Handler onSuspension,
    host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::Handler onState) {
  // Assigning over the old subscription replaces it, so watching again needs no Reset first.
  _suspensionSubscription = host::EventSubscription<>::WhileAlive(lifetime, suspensionChanged, std::move(onSuspension));
  _stateSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      lifetime, building.StateChangedEvent, std::move(onState));
}

void BuildingModuleWatch::Reset() {
  _suspensionSubscription.Reset();
  _stateSubscription.Reset();
}

}  // namespace fernwake::views

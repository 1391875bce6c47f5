#include "views/buildings/modules/building_module_watch.h"

#include "buildings/tarn_building.h"

namespace fernwake::views {

void BuildingModuleWatch::Watch(const std::weak_ptr<const void>& lifetime, host::Event<>& suspensionChanged,
                                buildings::TARNBuilding& building, const std::function<void()>& changed) {
  _suspensionSubscription = host::EventSubscription<>::WhileAlive(lifetime, suspensionChanged, [changed] { changed(); });
  _stateSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      lifetime, building.StateChangedEvent, [changed](buildings::TARNBuilding&, buildings::BuildingState) { changed(); });
}

void BuildingModuleWatch::Reset() {
  _suspensionSubscription.Reset();
  _stateSubscription.Reset();
}

}  // namespace fernwake::views

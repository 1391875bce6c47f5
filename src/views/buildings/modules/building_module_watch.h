#pragma once
// What the icon-only module views watch: the module's suspension and the building's state, both
// for as long as the building lives (it owns the module and may go before the view).

#include <functional>
#include <memory>

#include "buildings/building_state.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class BuildingModuleWatch {
 public:
  // Calls `changed` on either change; drops what it watched before.
  void Watch(const std::weak_ptr<const void>& lifetime, host::Event<>& suspensionChanged,
             buildings::TARNBuilding& building, const std::function<void()>& changed);
  void Reset();

 private:
  host::EventSubscription<> _suspensionSubscription;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _stateSubscription;
};

}  // namespace fernwake::views

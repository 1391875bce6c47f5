#pragma once
// What the icon-only module views watch: the module's suspension and the building's state, both
// for as long as the building lives (it owns the module and may go before the view).

#include <memory>
#include <type_traits>

#include "buildings/building_state.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class BuildingModuleWatch {
 public:
  // Calls `changed` on either change; drops what it watched before. Each handler holds its own
  // copy of the callable as it is (the views pass a lambda of one pointer), with no function
  // wrapper around it, so that thousands of buildings watching allocate less.
  template <class F>
    requires std::is_invocable_v<F&>
  void Watch(const std::weak_ptr<const void>& lifetime, host::Event<>& suspensionChanged,
             buildings::TARNBuilding& building, F changed) {
    using StateHandler = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::Handler;
    Subscribe(lifetime, suspensionChanged, building, host::EventSubscription<>::Handler(changed),
              StateHandler([changed](buildings::TARNBuilding&, buildings::BuildingState) mutable { changed(); }));
  }
  void Reset();

 private:
  void Subscribe(const std::weak_ptr<const void>& lifetime, host::Event<>& suspensionChanged,
                 buildings::TARNBuilding& building, host::EventSubscription<>::Handler onSuspension,
                 host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::Handler onState);

  host::EventSubscription<> _suspensionSubscription;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _stateSubscription;
};

}  // namespace fernwake::views

#pragma once
// One named region of the HUD and the elements placed in it. The updater shows and hides regions;
// a region passes its state to each element and then tells its listeners, also when nothing
// changed.

#include <vector>

#include "app/popups/hud_region.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "popups/hud/hud_region_element.h"

namespace fernwake::popups {

class HUDRegion : public host::Behaviour {
 public:
  // Authored.
  app::HUDRegionType _hudRegion = app::HUDRegionType::None;
  std::vector<host::Ref<HUDRegionElement>> _hudRegionElements;

  app::HUDRegionType HudRegion() const { return _hudRegion; }

  void SetShowing(bool isShowing, bool fastDisappear);
  void Hide(bool fastDisappear) { SetShowing(false, fastDisappear); }
  // Showing always animates.
  void Show() { SetShowing(true, false); }

  // Raised with the new state after every SetShowing.
  host::Event<bool> VisibilityChangedEvent;
};

}  // namespace fernwake::popups

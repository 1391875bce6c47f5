#pragma once
// The one HUD region updater of the game scene. Anything may ask for a set of regions to be
// hidden by placing a hide request; a region shows exactly while no active request covers it, so
// only the set of active requests matters, never the order in which they come and go. Holders keep
// their request and pass the same one to both calls, as often as they like.

#include <unordered_set>
#include <vector>

#include "app/popups/hud_region.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "popups/hud/hud_region.h"

namespace fernwake::popups {

class HUDRegionUpdater : public host::Behaviour {
 public:
  // Authored; walked in this order. The HUD places its regions here; until then there are none.
  std::vector<host::Ref<HUDRegion>> _hudRegions;

  // Hides every region the active requests cover (also those hidden before), fast or animated.
  void RequestHide(const app::HUDRegionHideRequest& request, bool fastDisappear);
  // Withdraws the request (one never placed changes nothing) and shows, animated, every region no
  // request left covers.
  void RequestShow(const app::HUDRegionHideRequest& request);

  // The union of the active requests' regions.
  app::HUDRegionFlags CurrentFlags() const { return _currentFlags; }
  bool IsActive(const app::HUDRegionHideRequest& request) const { return _requests.contains(request); }
  size_t ActiveRequestCount() const { return _requests.size(); }
  // The active requests of one kind of holder.
  size_t ActiveRequestCount(app::HUDRegionHideRequestSource source) const {
    size_t count = 0;
    for (const app::HUDRegionHideRequest& request : _requests) count += request.Source() == source ? 1 : 0;
    return count;
  }

 private:
  void DetermineCurrentFlags();

  // The union does not depend on the order, so a plain hash set serves.
  std::unordered_set<app::HUDRegionHideRequest> _requests;
  app::HUDRegionFlags _currentFlags;
};

}  // namespace fernwake::popups

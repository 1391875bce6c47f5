/*
 * Keeps the set of active hide requests and a cached union of their flags, and drives the regions
 * from that union. Placing a request can only widen the union; withdrawing one rebuilds it.
 */
#include "popups/hud/hud_region_updater.h"

namespace fernwake::popups {

void HUDRegionUpdater::RequestHide(const app::HUDRegionHideRequest& request, bool fastDisappear) {
  _requests.insert(request);
  _currentFlags.AddFlags(request.Flags());
  // A copy, and the flags read again per region: a region's listeners may place or withdraw
  // requests meanwhile.
  const std::vector<host::Ref<HUDRegion>> regions = _hudRegions;
  for (const host::Ref<HUDRegion>& ref : regions) {
    HUDRegion* region = ref.get();
    if (region != nullptr && _currentFlags.Contains(region->HudRegion())) region->SetShowing(false, fastDisappear);
  }
}

void HUDRegionUpdater::RequestShow(const app::HUDRegionHideRequest& request) {
  _requests.erase(request);
  // Rebuilt, not subtracted, because requests may overlap: if two cover the same region,
  // withdrawing one must leave it hidden.
  DetermineCurrentFlags();
  const std::vector<host::Ref<HUDRegion>> regions = _hudRegions;
  for (const host::Ref<HUDRegion>& ref : regions) {
    HUDRegion* region = ref.get();
    if (region != nullptr && !_currentFlags.Contains(region->HudRegion())) region->SetShowing(true, false);
  }
}

void HUDRegionUpdater::DetermineCurrentFlags() {
  _currentFlags = app::HUDRegionFlags();
  for (const app::HUDRegionHideRequest& request : _requests) _currentFlags.AddFlags(request.Flags());
}

}  // namespace fernwake::popups

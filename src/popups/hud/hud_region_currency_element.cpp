/*
 * Joins two reasons for being visible, the region's flag and the bar's flyer count, and weighs
 * them again when either side reports a change.
 */
#include "popups/hud/hud_region_currency_element.h"

namespace fernwake::popups {

void HUDRegionCurrencyElement::OnCreate() {
  HUDRegionElement::OnCreate();
  if (HUDCurrencyTweenHelper* bar = _hudCurrencyTweenHelper.get()) {
    _flyingCurrencyPlayingChanged = host::EventSubscription<bool>::WhileAlive(
        *bar, bar->FlyingCurrencyPlayingChangedEvent, {this, &HUDRegionCurrencyElement::OnFlyingCurrencyPlayingChanged});
  }
}

void HUDRegionCurrencyElement::OnFlyingCurrencyPlayingChanged(bool) { UpdateVisibility(false); }

void HUDRegionCurrencyElement::UpdateVisibility(bool fastDisappear) {
  // The count is read afresh, so a region change in mid-flight is judged by the same rule; without
  // a bar the region alone decides.
  const HUDCurrencyTweenHelper* bar = _hudCurrencyTweenHelper.get();
  const bool flyersCounted = bar != nullptr && bar->FlyingCurrencyIsPlaying();
  SetVisibility(flyersCounted || RegionShowing(), fastDisappear);
}

void HUDRegionCurrencyElement::OnDestroy() {
  _flyingCurrencyPlayingChanged.Reset();
  HUDRegionElement::OnDestroy();
}

}  // namespace fernwake::popups

#pragma once
// The region element of a currency bar: it stays visible while flyers count towards its bar, even
// when its region is hidden, so that coins land in a visible bar; when the last one has landed it
// follows its region again (an animated hide).

#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "popups/hud/hud_currency_tween_helper.h"
#include "popups/hud/hud_region_element.h"

namespace fernwake::popups {

class HUDRegionCurrencyElement : public HUDRegionElement {
 public:
  // Authored.
  host::Ref<HUDCurrencyTweenHelper> _hudCurrencyTweenHelper;

  void UpdateVisibility(bool fastDisappear) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnFlyingCurrencyPlayingChanged(bool isPlaying);

  host::EventSubscription<bool> _flyingCurrencyPlayingChanged;
};

}  // namespace fernwake::popups

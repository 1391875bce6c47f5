#pragma once
// The base of the HUD elements that flying currencies land in (the cash and gold bars, the level
// views, the shop and warehouse buttons): it counts the flyers on their way to it and plays the
// icon's punch when one lands. A flyer counts from its start until the punch of its landing ends
// or is cut short by the next landing; while any counts, the element's region element keeps it
// visible over a hidden region.
//
// Flyers are held by weak handle: one destroyed before it lands (its animator or scene gone
// mid-flight) stops counting at once, wherever the count is read, and the element hears it within
// the frame, so the count cannot stay above 0 for good.

#include <cstdint>
#include <vector>

#include "app/currency/currency.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/flying_currency.h"
#include "ui/tweening/tween_helper.h"
#include "ui/tweening/tweener.h"

namespace fernwake::popups {

class HUDCurrencyTweenHelper : public ui::tweening::TweenHelper, public ui::ICurrencyAnimationTarget {
 public:
  // Authored: the destination the flyers aim at; the element listens to it from Initialize on.
  host::Ref<ui::CurrencyAnimationTarget> _animationTarget;

  // Flyers started towards the element that still count.
  int32_t FlyingCurrenciesPlaying() const;
  bool FlyingCurrencyIsPlaying() const { return FlyingCurrenciesPlaying() > 0; }
  // Raised with the new state when the count goes from 0 to more, or back to 0.
  host::Event<bool> FlyingCurrencyPlayingChangedEvent;

  void FlyingCurrencyStartedPlaying(ui::FlyingCurrency& flyingCurrency) override;
  // The punch and the count; subclasses run it after (or before) their own work.
  void FlyingCurrencyFinishedPlaying(ui::FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                     bool animateHudElement) override;

 protected:
  explicit HUDCurrencyTweenHelper(ui::tweening::TweenHelperSettings settings = {})
      : TweenHelper(std::move(settings)) {}

  // Once: the icon's punch, and the target's listener from now on.
  void Initialize(ui::tweening::Tweener* activeTweener);
  // Forgets the flyers destroyed in the air; when that ends the count, raises the change and calls
  // OnFlyersLost.
  void ForgetLostFlyers();
  // The count ended because flyers were lost on the way: what they carried never arrived.
  virtual void OnFlyersLost() {}

  void OnFrame() override;
  void OnDestroy() override;

 private:
  void OnActiveTweenerFinished(ui::tweening::Tweener& tweener);
  // Raises the change when the state differs from the one last told.
  void NotifyCount();

  host::Ref<ui::tweening::Tweener> _activeTweener;
  host::EventSubscription<ui::tweening::Tweener&> _activeTweenerFinished;
  std::vector<host::Ref<ui::FlyingCurrency>> _flyersInTheAir;
  // A landed flyer counts while its punch plays.
  bool _punchCounted = false;
  bool _toldPlaying = false;
};

}  // namespace fernwake::popups

#pragma once
// A HUD button, bar or toggle placed in a region. It follows its region's shown flag: shown, it is
// active and its tween rests or plays forwards; hiding, its tween plays backwards (it already counts
// as not visible); hidden, its object is inactive. Both directions start from the pose the tween
// stands at, so an element caught half-way reverses without a jump. Without a tween it shows and
// hides at once.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/event_subscription.h"
#include "ui/tweening/tweener.h"

namespace fernwake::popups {

class HUDRegionElement : public host::Behaviour {
 public:
  // Authored: forward play shows, backward play hides. May be none.
  host::Ref<ui::tweening::Tweener> _buttonTweener;

  // The object is active and the element is not hiding.
  bool IsVisible() const;
  // A tween is set and plays backwards.
  bool IsHiding() const;
  // Whether the element's region is shown; true until the region says otherwise.
  bool RegionShowing() const { return _regionShowing; }

  void SetRegionShowing(bool isShowing, bool fastDisappear);
  // Shows the element exactly while its region shows; elements that stay visible for other reasons
  // (a currency bar receiving flyers) decide here.
  virtual void UpdateVisibility(bool fastDisappear);
  // Nothing when the element already is as asked; a fast hide skips the animation.
  void SetVisibility(bool visible, bool fastDisappear);
  void Show();
  void Hide(bool animate);

 protected:
  void OnDestroy() override;

 private:
  void OnHideFinished(ui::tweening::Tweener& tweener);

  bool _regionShowing = true;
  // Held only while a hide animation runs.
  host::EventSubscription<ui::tweening::Tweener&> _hideFinished;
};

}  // namespace fernwake::popups

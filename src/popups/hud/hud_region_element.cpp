/*
 * Turns a wanted visibility into object activation and tween playback. Requests pass through
 * UpdateVisibility, which subclasses may override, to SetVisibility, which drops those already
 * met. Showing activates the object before playing; an animated hide deactivates it only when the
 * tween reports its end.
 */
#include "popups/hud/hud_region_element.h"

#include "host/core/game_object.h"

namespace fernwake::popups {

bool HUDRegionElement::IsVisible() const { return gameObject().activeSelf() && !IsHiding(); }

bool HUDRegionElement::IsHiding() const {
  const ui::tweening::Tweener* tween = _buttonTweener.get();
  return tween != nullptr && tween->IsPlaying() && tween->IsPlaybackReversed();
}

void HUDRegionElement::SetRegionShowing(bool isShowing, bool fastDisappear) {
  _regionShowing = isShowing;
  UpdateVisibility(fastDisappear);
}

void HUDRegionElement::UpdateVisibility(bool fastDisappear) { SetVisibility(_regionShowing, fastDisappear); }

void HUDRegionElement::SetVisibility(bool visible, bool fastDisappear) {
  // A hiding element counts as not visible, so a show gets through and turns it round, while a
  // repeated hide lets the running one go on.
  if (visible == IsVisible()) return;
  if (visible) {
    Show();
  } else {
    Hide(!fastDisappear);
  }
}

void HUDRegionElement::Show() {
  if (IsDestroyed() || IsBeingDestroyed()) return;
  gameObject().SetActive(true);
  ui::tweening::Tweener* tween = _buttonTweener.get();
  if (tween == nullptr) return;
  // Dropped before the tween is stopped or replayed, so that no finish from here on deactivates
  // the object being shown.
  _hideFinished.Reset();
  const bool wasReversed = tween->IsPlaybackReversed();
  tween->StopIfPlaying();
  // From the pose it stands at; the tween clamps the offset to its length.
  tween->PlayWithOffset(wasReversed ? tween->AnimationTime() - tween->Time() : tween->Time());
}

void HUDRegionElement::Hide(bool animate) {
  ui::tweening::Tweener* tween = _buttonTweener.get();
  if (!animate || tween == nullptr) {
    _hideFinished.Reset();
    gameObject().SetActive(false);
    return;
  }
  // Direction and time give the mirrored offset: a show 0.1 into a tween of length 0.3 starts its
  // hide at 0.2.
  const bool wasReversed = tween->IsPlaybackReversed();
  tween->StopIfPlaying();
  tween->PlayReverseWithOffset(wasReversed ? tween->Time() : tween->AnimationTime() - tween->Time());
  _hideFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
      *tween, tween->FinishedPlaying, {this, &HUDRegionElement::OnHideFinished});
}

void HUDRegionElement::OnHideFinished(ui::tweening::Tweener&) {
  _hideFinished.Reset();
  gameObject().SetActive(false);
}

void HUDRegionElement::OnDestroy() { _hideFinished.Reset(); }

}  // namespace fernwake::popups

/*
 * Picks one of two sprite lists for an animated image from a boolean that the manager reports.
 * ShowInternal applies the current value and then follows the change event; HideInternal and
 * OnDestroy end the subscription, so a hidden view reads the state afresh when it is next shown.
 */
#include "ui/widgets/vip_animation.h"

namespace fernwake::ui::widgets {

void VIPAnimation::Initialize(VIPGameManager& vipGameManager) {
  if (_vipGameManager.get() == &vipGameManager) return;
  // ShowInternal subscribes only when no subscription is active, so one left over here would keep
  // the view on the old manager.
  Unsubscribe();
  _vipGameManager = host::LifetimePtr<VIPGameManager>(vipGameManager);
  // A view already up follows the new manager.
  if (IsShowing() && isActiveAndEnabled()) ShowInternal();
}

void VIPAnimation::ShowInternal() {
  VIPGameManager* manager = _vipGameManager.get();
  if (manager == nullptr) return;
  ApplyState(manager->IsVIP());
  // A repeated show applies the state again but keeps the live subscription.
  if (!_isVIPChanged.Active()) {
    _isVIPChanged = host::EventSubscription<bool>::WhileAlive(manager->Lifetime(), manager->IsVIPChangedEvent,
                                                              {this, &VIPAnimation::ApplyState});
  }
}

void VIPAnimation::HideInternal() { Unsubscribe(); }

void VIPAnimation::OnDestroy() {
  Unsubscribe();
  _vipGameManager.reset();
}

void VIPAnimation::ApplyState(bool isVIP) {
  // Only the frames change; the rate and the mode stay as authored.
  if (_s.animatedSpriteImage) _s.animatedSpriteImage->ReplaceSprites(isVIP ? _s.vipAnimation : _s.noVIPAnimation);
}

void VIPAnimation::Unsubscribe() { _isVIPChanged.Reset(); }

}  // namespace fernwake::ui::widgets

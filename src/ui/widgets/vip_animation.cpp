#include "ui/widgets/vip_animation.h"

namespace fernwake::ui::widgets {

void VIPAnimation::Initialize(VIPGameManager& vipGameManager) {
  if (_vipGameManager == &vipGameManager) return;
  Unsubscribe();
  _vipGameManager = &vipGameManager;
  // A view already up follows the new manager.
  if (IsShowing() && isActiveAndEnabled()) ShowInternal();
}

void VIPAnimation::ShowInternal() {
  if (_vipGameManager == nullptr) return;
  ApplyState(_vipGameManager->IsVIP());
  if (!_subscribed) {
    _vipGameManager->IsVIPChangedEvent.Subscribe({this, &VIPAnimation::ApplyState});
    _subscribed = true;
  }
}

void VIPAnimation::HideInternal() { Unsubscribe(); }

void VIPAnimation::OnDestroy() {
  Unsubscribe();
  _vipGameManager = nullptr;
}

void VIPAnimation::ApplyState(bool isVIP) {
  // Only the frames change; the rate and the mode stay as authored.
  if (_s.animatedSpriteImage) _s.animatedSpriteImage->ReplaceSprites(isVIP ? _s.vipAnimation : _s.noVIPAnimation);
}

void VIPAnimation::Unsubscribe() {
  if (_subscribed && _vipGameManager != nullptr) {
    _vipGameManager->IsVIPChangedEvent.Unsubscribe({this, &VIPAnimation::ApplyState});
  }
  _subscribed = false;
}

}  // namespace fernwake::ui::widgets

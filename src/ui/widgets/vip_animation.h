#pragma once
// The VIP badge: a frame animation that shows the VIP frames while the perk is active and the
// others while it is not, following changes while shown.

#include "foundation/anim/animated_sprite.h"
#include "foundation/anim/sprite_animator.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "ui/ports/shop.h"
#include "ui/widgets/activatable_view.h"

namespace fernwake::ui::widgets {

struct VIPAnimationSettings {
  host::Ref<foundation::AnimatedSpriteBase> animatedSpriteImage{};
  foundation::SharedSpriteList vipAnimation{};
  foundation::SharedSpriteList noVIPAnimation{};
};

class VIPAnimation : public ActivatableView {
 public:
  explicit VIPAnimation(VIPAnimationSettings settings = {}) : _s(std::move(settings)) {}

  // The manager belongs to the game, which may go first: the view then lets go of it unseen.
  void Initialize(VIPGameManager& vipGameManager);

 protected:
  void ShowInternal() override;
  void HideInternal() override;
  void OnDestroy() override;

 private:
  void ApplyState(bool isVIP);
  void Unsubscribe();

  VIPAnimationSettings _s;
  host::LifetimePtr<VIPGameManager> _vipGameManager;
  host::EventSubscription<bool> _isVIPChanged;
};

}  // namespace fernwake::ui::widgets

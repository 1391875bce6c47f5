#pragma once
// The VIP badge: a frame animation that shows the VIP frames while the perk is active and the
// others while it is not, following changes while shown.

#include "foundation/anim/animated_sprite.h"
#include "foundation/anim/sprite_animator.h"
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

  // The manager must outlive the view, or be replaced first.
  void Initialize(VIPGameManager& vipGameManager);

 protected:
  void ShowInternal() override;
  void HideInternal() override;
  void OnDestroy() override;

 private:
  void ApplyState(bool isVIP);
  void Unsubscribe();

  VIPAnimationSettings _s;
  VIPGameManager* _vipGameManager = nullptr;
  bool _subscribed = false;
};

}  // namespace fernwake::ui::widgets

#pragma once
// The advisor standing on an island cell: idle by default, a wave or a jump played once and back to
// idle, and a fade when it moves to another cell, after which the caller's callback runs. It
// listens to the fade for its whole life (subscribed once), so the callback runs once per fade
// however often the character moved.

#include <cstdint>
#include <functional>

#include "foundation/anim/animated_sprite.h"
#include "foundation/anim/animated_sprite_definition.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "ui/tweening/tweener.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

enum class TutorialCharacterAnimationType : int32_t { Idle = 0, Wave = 1, Jump = 2 };

class TutorialCharacterView final : public GridObjectBaseView {
 public:
  using Action = std::function<void()>;

  // Set in the scene.
  host::Ref<foundation::AnimatedSprite> _animatedSprite;
  host::Ref<ui::tweening::Tweener> _fadeTweener;
  foundation::AnimatedSpriteDefinition _idleAnimationDefinition;
  foundation::AnimatedSpriteDefinition _waveAnimationDefinition;
  foundation::AnimatedSpriteDefinition _jumpAnimationDefinition;

  // On the cell, one cell large, idle.
  void Initialize(foundation::GridIndex cell);
  void PlayAnimation(TutorialCharacterAnimationType type);
  // Moves to the cell and plays the fade; the callback is kept and runs when the fade ends.
  void UpdatePosition(foundation::GridIndex cell, Action fadeCompleteCallback);

 protected:
  void OnDestroy() override;

 private:
  void OnAnimationCompleted(bool);
  void OnFadeFinished(ui::tweening::Tweener&);

  Action _fadeTweenerFinishedCallback;
  host::EventSubscription<bool> _animationCompleted;
  host::EventSubscription<ui::tweening::Tweener&> _fadeFinished;
};

}  // namespace fernwake::views

#pragma once
// One flying icon: it carries a currency from a start point to the destination of its first target,
// following the destination if it moves, with a woosh at take-off. Its target listeners hear when it
// starts and when it lands; then it removes itself (after its particles, when it has any).

#include <cstdint>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/anim/animated_sprite.h"
#include "foundation/anim/sprite_animator.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/buildings.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

class FlyingCurrency : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _currencyImage;
  host::Ref<tweening::Tweener> _tweener;
  host::Ref<host::ParticleSystem> _particleSystem;  // optional
  host::Ref<tweening::RectTransformPositionXTweenerTrack> _rectTransformPositionXTweenerTrack;
  host::Ref<tweening::RectTransformPositionYTweenerTrack> _rectTransformPositionYTweenerTrack;
  host::Ref<foundation::AnimatedSpriteBase> _animatedSprite;  // optional
  host::Ref<ui::IBuildingImage> _buildingImage;                 // optional

  // Takes off from `startPosition` (a world position of the UI) towards the first live target.
  void PlayAnimation(const app::Currency& currency, host::Vector3 startPosition, float multiplier, int32_t index,
                     const CurrencyAnimationTargets& targets);
  // One sprite is shown by the image (the frame animation off); several play as the frame animation.
  void ReplaceSprites(const foundation::SharedSpriteList& sprites);

  host::Image* CurrencyImage() const { return _currencyImage.get(); }
  ui::IBuildingImage* BuildingImage() const { return _buildingImage.get(); }
  const app::Currency& Currency() const { return _currency; }
  float Multiplier() const { return _multiplier; }
  // Position in its burst, 0 first.
  int32_t Index() const { return _index; }
  // The listeners still alive.
  std::vector<ICurrencyAnimationTarget*> Targets() const;

 protected:
  void OnDestroy() override;

 private:
  void OnTweenerFinished(tweening::Tweener& tweener);
  void Land();

  app::Currency _currency;
  std::vector<InterfaceRef<ICurrencyAnimationTarget>> _targets;
  float _multiplier = 1;
  int32_t _index = 0;
  bool _subscribed = false;
};

}  // namespace fernwake::ui

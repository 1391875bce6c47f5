/*
 * Runs one flyer from take-off to removal. PlayAnimation stores the flight's data, gathers the
 * listeners of all live targets and starts the tweener, whose finish event leads to Land. Land
 * tells the listeners and destroys the game object. The _subscribed flag keeps the finish handler
 * attached at most once across take-off, landing and destruction.
 */
#include "ui/flying/flying_currency.h"

#include "host/core/delegate.h"
#include "host/core/game_object.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

void FlyingCurrency::PlayAnimation(const app::Currency& currency, host::Vector3 startPosition, float multiplier,
                                   int32_t index, const CurrencyAnimationTargets& targets) {
  _currency = currency;
  _multiplier = multiplier;
  _index = index;
  _targets.clear();
  CurrencyAnimationTarget* first = nullptr;
  for (const auto& handle : targets) {
    CurrencyAnimationTarget* target = handle.get();
    if (target == nullptr) continue;
    // Only the first live target steers the flight, but the listeners of every live target are
    // collected, so one landing can update several displays.
    if (first == nullptr) first = target;
    for (ICurrencyAnimationTarget* listener : target->Targets()) _targets.emplace_back(listener);
  }
  if (first != nullptr) {
    if (auto* x = _rectTransformPositionXTweenerTrack.get()) x->SetTarget(first->Destination());
    if (auto* y = _rectTransformPositionYTweenerTrack.get()) y->SetTarget(first->Destination());
  }
  gameObject().transform().SetPosition(startPosition);
  AudioManager::PlayClip(Clip::Woosh, false, 1.0f, 0.0f);

  tweening::Tweener* tweener = _tweener.get();
  if (tweener != nullptr) {
    // Playing again before landing must not attach the handler twice, or one finish would run Land
    // twice.
    if (!_subscribed) {
      tweener->FinishedPlaying.Subscribe(host::Delegate<void(tweening::Tweener&)>(this, &FlyingCurrency::OnTweenerFinished));
      _subscribed = true;
    }
    tweener->PlayFromStart();
  }
  // A listener may destroy another: each is checked just before its call.
  const auto listeners = _targets;
  for (const auto& listener : listeners) {
    if (ICurrencyAnimationTarget* l = listener.get()) l->FlyingCurrencyStartedPlaying(*this);
  }
  // A flyer without a tweener lands where it took off.
  if (tweener == nullptr) Land();
}

void FlyingCurrency::OnTweenerFinished(tweening::Tweener&) { Land(); }

void FlyingCurrency::Land() {
  if (tweening::Tweener* tweener = _tweener.get(); tweener != nullptr && _subscribed) {
    tweener->FinishedPlaying.Unsubscribe(host::Delegate<void(tweening::Tweener&)>(this, &FlyingCurrency::OnTweenerFinished));
  }
  _subscribed = false;
  // Looping over a copy keeps the iteration valid if a listener starts this flyer again, which
  // clears and refills _targets.
  const auto listeners = _targets;
  for (const auto& listener : listeners) {
    if (ICurrencyAnimationTarget* l = listener.get()) l->FlyingCurrencyFinishedPlaying(this, _currency, true);
  }
  if (host::ParticleSystem* particles = _particleSystem.get()) {
    // The particles finish on their own before the flyer goes.
    if (host::Image* image = _currencyImage.get()) image->SetEnabled(false);
    if (foundation::AnimatedSpriteBase* animated = _animatedSprite.get()) animated->SetEnabled(false);
    // Destruction waits for the particle system's main duration, with the icon already hidden, so
    // only the effect remains visible meanwhile.
    host::Destroy(gameObject(), particles->main.duration);
  } else {
    host::Destroy(gameObject());
  }
}

void FlyingCurrency::ReplaceSprites(const foundation::SharedSpriteList& sprites) {
  host::Image* image = _currencyImage.get();
  foundation::AnimatedSpriteBase* animated = _animatedSprite.get();
  // Exactly one sprite takes this path. A null or empty list falls through to the frame animation,
  // with the image's sprite cleared.
  if (sprites && sprites->size() == 1) {
    if (image != nullptr) image->SetSprite(sprites->front());
    if (animated != nullptr) animated->SetEnabled(false);
    return;
  }
  if (image != nullptr) image->SetSprite(nullptr);
  if (animated != nullptr) {
    animated->ReplaceSprites(sprites);
    animated->SetEnabled(true);
  }
}

std::vector<ICurrencyAnimationTarget*> FlyingCurrency::Targets() const {
  std::vector<ICurrencyAnimationTarget*> live;
  for (const auto& listener : _targets) {
    if (ICurrencyAnimationTarget* l = listener.get()) live.push_back(l);
  }
  return live;
}

// A flyer destroyed in mid-air only detaches from its tweener; its listeners get no finish call.
void FlyingCurrency::OnDestroy() {
  if (tweening::Tweener* tweener = _tweener.get(); tweener != nullptr && _subscribed) {
    tweener->FinishedPlaying.Unsubscribe(host::Delegate<void(tweening::Tweener&)>(this, &FlyingCurrency::OnTweenerFinished));
  }
  _subscribed = false;
}

}  // namespace fernwake::ui

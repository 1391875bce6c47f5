/*
 * Binds sources and targets of flying currencies to the scene's singletons. A source registers
 * itself with the spawner and leaves it again on destruction, while a finder registers with the
 * animator. Each registration is skipped silently when the singleton is absent, so nothing retries
 * it later.
 */
#include "ui/flying/currency_animation_target.h"

#include "host/core/game_object.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animator.h"

namespace fernwake::ui {

void CurrencyAnimationSource::Initialize(const void* animationSource) {
  _animationSource = animationSource;
  if (CurrencyAnimationSpawner* spawner = CurrencyAnimationSpawner::Instance()) spawner->RegisterCurrencySource(*this);
}

void CurrencyAnimationSource::Deinitialize() {
  _animationSource = nullptr;
  if (CurrencyAnimationSpawner::IsAvailable()) CurrencyAnimationSpawner::Instance()->UnregisterCurrencySource(*this);
}

host::Vector3 CurrencyAnimationSource::Position() const { return gameObject().transform().position(); }

void CurrencyAnimationSource::OnDestroy() { Deinitialize(); }

std::vector<ICurrencyAnimationTarget*> CurrencyAnimationTarget::Targets() const {
  std::vector<ICurrencyAnimationTarget*> live;
  live.reserve(_targets.size());
  for (const auto& target : _targets) {
    // The handle reads null once a listener that is a scene object is destroyed, so the result can
    // be shorter than the list.
    if (ICurrencyAnimationTarget* t = target.get()) live.push_back(t);
  }
  return live;
}

void CurrencyAnimatorTargetFinderBase::Initialize() {
  if (CurrencyAnimator* animator = CurrencyAnimator::Instance()) animator->RegisterCurrencyAnimationTargetFinder(*this);
}

}  // namespace fernwake::ui

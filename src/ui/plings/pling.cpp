/*
 * Runs a pling from hidden to destroyed. Initialize fills and hides it; Show activates it, spawns
 * its particles and starts the intro and move tweens. The end of the move plays the intro
 * backwards, and the end of that destroys the object. Two flags record which end handlers are
 * subscribed, so that a restart or destruction can remove them. The currency variants fill their
 * own widgets first and then hand the amount to the base Initialize.
 */
#include "ui/plings/pling.h"

#include "foundation/text/localization.h"
#include "host/core/delegate.h"
#include "host/core/log.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::ui {

namespace {
using Handler = host::Delegate<void(tweening::Tweener&)>;
}  // namespace

// ---- Pling

void Pling::Initialize(foundation::LocalizedString text, TextStyleType textStyle,
                       std::optional<ParticleType> particleType, host::Transform* particleParent) {
  // Both particle arguments replace the stored values, defaults included: a call that leaves them
  // out makes Show spawn no effect.
  _particleType = particleType;
  _particleParent = particleParent;
  if (VRNText* label = _valueLabel.get()) {
    label->SetLocalizedString(std::move(text));
    label->ApplyStyle(textStyle);
  }
  gameObject().SetActive(false);
}

void Pling::Show() {
  gameObject().SetActive(true);
  if (_particleType) {
    if (ParticlesTemplatePtr particles = ParticlesAssetCollection::GetAsset(*_particleType)) {
      host::Transform* parent = _particleParent.get();
      SpawnedParticles& effect = host::Instantiate(*particles, parent);
      // The effect starts at the pling's own position, whichever parent it was given.
      effect.gameObject().transform().SetPosition(gameObject().transform().position());
      effect.Play();
    }
  }
  if (tweening::Tweener* intro = _introTweener.get()) {
    // A playing intro may be the backwards run of an earlier Show. Its handler goes before Stop,
    // so that an end reported by Stop cannot destroy the pling being shown again.
    if (intro->IsPlaying()) {
      DetachOutro();
      intro->Stop();
    }
    intro->Play();
  }
  tweening::Tweener* move = _moveTweener.get();
  if (move == nullptr) {
    PlayOutro();
    return;
  }
  if (move->IsPlaying()) {
    // Detached first for the same reason: stopping the old move must not start the disappearance.
    DetachMove();
    move->Stop();
  }
  // Subscribed before Play, so that a move ending at once is still noticed.
  move->FinishedPlaying.Subscribe(Handler(this, &Pling::OnMoveFinished));
  _moveAttached = true;
  move->Play();
}

void Pling::OnMoveFinished(tweening::Tweener&) {
  DetachMove();
  PlayOutro();
}

void Pling::PlayOutro() {
  tweening::Tweener* intro = _introTweener.get();
  if (intro == nullptr) {
    host::Destroy(gameObject());
    return;
  }
  // The move can end before the intro does. Stopping the forward run before subscribing keeps its
  // end from being taken for the end of the disappearance.
  if (intro->IsPlaying()) intro->Stop();
  intro->FinishedPlaying.Subscribe(Handler(this, &Pling::OnOutroFinished));
  _outroAttached = true;
  intro->PlayReverse();
}

void Pling::OnOutroFinished(tweening::Tweener&) {
  // Clears the flag before destruction, so the detach in OnDestroy has nothing left to do.
  DetachOutro();
  host::Destroy(gameObject());
}

void Pling::DetachMove() {
  // The flag is cleared below even when the tweener is already gone, since there is then nothing
  // to unsubscribe from.
  if (tweening::Tweener* move = _moveTweener.get(); move != nullptr && _moveAttached) {
    move->FinishedPlaying.Unsubscribe(Handler(this, &Pling::OnMoveFinished));
  }
  _moveAttached = false;
}

void Pling::DetachOutro() {
  if (tweening::Tweener* intro = _introTweener.get(); intro != nullptr && _outroAttached) {
    intro->FinishedPlaying.Unsubscribe(Handler(this, &Pling::OnOutroFinished));
  }
  _outroAttached = false;
}

void Pling::OnDestroy() {
  // The handlers point at this pling, so they must not stay subscribed on tweeners that live
  // longer.
  DetachMove();
  DetachOutro();
}

// ---- CurrencyPling

void CurrencyPling::Initialize(foundation::CurrencyType currencyType, const app::Currency& currency,
                               const foundation::decimal& multiplier) {
  using foundation::Localization;
  foundation::decimal m = multiplier;
  if (m <= foundation::decimal::Zero()) {
    // Dividing by it would fail or show a negative amount.
    host::EngineLog::Warning("[CurrencyPling] A multiplier of " + m.ToString() + " for " + currency.ToString() +
                             " is taken as 1.");
    m = foundation::decimal::One();
  }
  if (CurrencySpritesPtr sprites = CurrencySpriteAssetCollection::GetAsset(currencyType)) {
    for (const auto& handle : _animatedSpriteImages) {
      if (foundation::AnimatedSpriteBase* image = handle.get()) {
        image->ReplaceSprites(sprites->AnimatedSprites(), sprites->AnimatedFramesPerSecond());
      }
    }
  }
  // Splits the amount, which already includes the multiplier: 150 at 1.5 gives a base of 100 and
  // an extra of 100 * 0.5 = 50. At exactly 1 the extra is 0 and the badge stays hidden.
  const app::Currency base = currency / m;
  const int64_t extra = app::Currency::Multiply(base.Value(), m - foundation::decimal::One(),
                                                foundation::RoundingMethod::Nearest);
  const bool multiplied = m > foundation::decimal::One();
  if (host::GameObject* image = _currencyImage.get()) image->SetActive(!multiplied);
  if (host::GameObject* badge = _starBadge.get()) badge->SetActive(multiplied);
  if (host::GameObject* extraText = _extraXpText.get()) extraText->SetActive(multiplied);
  if (multiplied) {
    if (VRNText* label = _extraValueLabel.get()) {
      label->SetLocalizedString(Localization::Format(Localization::Key("plus"), {Localization::Integer(extra)}));
    }
  }
  // Comes last because it also deactivates the object; the label gets the base, not the full
  // amount.
  Pling::Initialize(Localization::Integer(base.Value()), TextStyleType::None);
}

// ---- EventCurrencyPling

void EventCurrencyPling::Initialize(const app::Currency& currency, RequestableAsset* requestableAsset) {
  if (widgets::EventImage* image = _eventImage.get()) {
    image->Initialize(requestableAsset,
                      RequestableAssetEventUtilities::GetCurrencyIconKey(currency.Name(), CurrencySpriteSize::Medium));
  }
  Pling::Initialize(foundation::Localization::Integer(currency.Value()), TextStyleType::None);
}

void EventCurrencyPling::OnDestroy() {
  if (widgets::EventImage* image = _eventImage.get()) image->Deinitialize();
  // The base call must stay, as it removes the tween handlers.
  Pling::OnDestroy();
}

}  // namespace fernwake::ui

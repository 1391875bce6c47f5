/*
 * Creates plings at the position a subclass supplies and shows them through routines. The public
 * calls build and initialize hidden plings, then either show one directly or pass handles to
 * ShowDelayed or ShowOneByOne. Both routines take their waits from AnimationSeconds, which needs
 * the timing set by Initialize to follow the Animation clock. Currency amounts of 0 or below are
 * dropped before a pling is made for them.
 */
#include "ui/plings/pling_manager.h"

#include <memory>
#include <string>

#include "foundation/routines/clock_waits.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/math/quaternion.h"
#include "host/scenes/template.h"
#include "host/ui/rect_transform.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

Pling* PlingManager::Instantiate(PlingType type, host::Transform* parent, host::Vector3 offset) {
  PlingTemplatePtr source = PlingAssetCollection::GetAsset(type);
  if (!source) return nullptr;
  Pling& pling = host::Instantiate(*source, parent);
  host::Transform& transform = pling.gameObject().transform();
  // Set after parenting and in world space, so the parent's own placement does not shift the
  // starting point.
  transform.SetPosition(PlingPosition() + offset);
  transform.SetRotation(host::Quaternion::Identity());
  return &pling;
}

void PlingManager::ShowPling(PlingType type, host::Transform* parent, foundation::LocalizedString text,
                             TextStyleType textStyle) {
  if (Pling* pling = CreatePling<Pling>(type, parent, {})) {
    pling->Initialize(std::move(text), textStyle);
    pling->Show();
  }
}

void PlingManager::ShowPlingDelayed(PlingType type, host::Transform* parent, foundation::LocalizedString text,
                                    TextStyleType textStyle, float seconds) {
  // Text and starting position are fixed at the call, not when the delay ends.
  Pling* pling = CreatePling<Pling>(type, parent, {});
  if (pling == nullptr) return;
  pling->Initialize(std::move(text), textStyle);
  StartRoutine(ShowDelayed(host::Ref<Pling>(pling), seconds));
}

void PlingManager::ShowCurrencyPlings(host::Transform* parent, const app::Currencies& currencies,
                                      const foundation::decimal& xpMultiplier,
                                      const foundation::decimal& profitMultiplier, std::optional<Clip> sound) {
  std::vector<host::Ref<Pling>> plings;
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    const app::Currency currency = currencies[i];
    if (currency.Value() <= 0) continue;
    // Counts plings made, not the loop index, so skipped currencies leave no gap: amounts 5, 0 and
    // 7 give offsets 0 and -30.
    const host::Vector3 offset{0, -PlingOffset * static_cast<float>(plings.size()), 0};
    CurrencyPling* pling = CreatePling<CurrencyPling>(PlingType::Currency, parent, offset);
    // A currency without a usable template is passed over, and the others still show.
    if (pling == nullptr) continue;
    const bool xp = currency.IsMatchingName(foundation::CurrencyType::XP);
    pling->Initialize(currency.ToCurrencyType(), currency, xp ? xpMultiplier : profitMultiplier);
    plings.emplace_back(pling);
  }
  ShowCurrencyPlings(plings, sound);
}

void PlingManager::ShowCurrencyPlings(host::Transform* parent, const app::Currency& currency,
                                      const foundation::decimal& xpMultiplier,
                                      const foundation::decimal& profitMultiplier, std::optional<Clip> sound) {
  // Wrapping the amount in a set of one applies the same filter and choice of multiplier as for a
  // group.
  ShowCurrencyPlings(parent, app::Currencies{currency}, xpMultiplier, profitMultiplier, sound);
}

void PlingManager::ShowEventCurrencyPling(host::Transform* parent, const app::Currency& currency,
                                          RequestableAsset* requestableAsset, std::optional<Clip> sound) {
  if (currency.Value() <= 0) return;
  EventCurrencyPling* pling = CreatePling<EventCurrencyPling>(PlingType::EventCurrency, parent, {});
  if (pling == nullptr) return;
  pling->Initialize(currency, requestableAsset);
  ShowCurrencyPling(*pling, sound);
}

void PlingManager::ShowCurrencyPling(Pling& pling, std::optional<Clip> sound) {
  // A list of one shares the group's path, so the sound is handled in a single place.
  ShowCurrencyPlings(std::vector<host::Ref<Pling>>{host::Ref<Pling>(&pling)}, sound);
}

void PlingManager::ShowCurrencyPlings(const std::vector<host::Ref<Pling>>& plings, std::optional<Clip> sound) {
  // ShowOneByOne plays the sound before looking at the list, so an empty list has to stop here to
  // stay silent.
  if (plings.empty()) return;
  StartRoutine(ShowOneByOne(plings, sound));
}

host::Routine PlingManager::ShowDelayed(host::Ref<Pling> pling, float seconds) {
  co_yield AnimationSeconds(seconds);
  // The pling may have been destroyed during the wait, for instance with its parent; the handle
  // then yields null.
  if (Pling* p = pling.get()) p->Show();
}

// The list is taken by value because the routine outlives the call that started it, and with it
// the caller's local vector.
host::Routine PlingManager::ShowOneByOne(std::vector<host::Ref<Pling>> plings, std::optional<Clip> sound) {
  if (sound) AudioManager::PlayClip(*sound, false, 1.0f, 0.0f);
  for (const host::Ref<Pling>& handle : plings) {
    if (Pling* pling = handle.get()) pling->Show();
    // Three plings appear at 0, 0.5 and 1 second. A destroyed one is skipped but still takes its
    // half second, so the later ones keep their times.
    co_yield AnimationSeconds(DelayBetweenPlings);
  }
}

host::Yield PlingManager::AnimationSeconds(double seconds) const {
  // Without timing the plings still appear, but their waits no longer follow the Animation clock.
  if (_timing != nullptr) {
    return std::shared_ptr<host::WaitObject>(std::make_shared<foundation::WaitForAnimationTimeSeconds>(*_timing, seconds));
  }
  host::EngineLog::Error("[PlingManager] Initialize was not called on " + gameObject().name +
                         ": its plings wait on the engine's clock.");
  return host::Seconds{seconds};
}

host::Vector3 ImagePlingManager::PlingPosition() const {
  const host::Image* image = _image.get();
  // Without an image the manager's own position serves instead.
  if (image == nullptr) return gameObject().transform().position();
  host::Vector3 position = image->gameObject().transform().position();
  // Adds the rectangle's centre to the position: a centre of (50, 20) moves it by 50 in x and 20
  // in y. A transform of another kind adds nothing.
  if (auto* rect = dynamic_cast<const host::RectTransform*>(&image->gameObject().transform())) {
    const host::Vector2 centre = rect->rect().center();
    position = position + host::Vector3(centre.x, centre.y, 0);
  }
  return position;
}

host::Vector3 SpriteRendererPlingManager::PlingPosition() const {
  const host::SpriteRendererComponent* renderer = _renderer.get();
  if (renderer == nullptr) return gameObject().transform().position();
  const host::Bounds bounds = renderer->bounds();
  // Extents are half sizes, so a centre y of 2 with an extent of 1.5 puts plings at 3.5, the upper
  // edge.
  return {bounds.center.x, bounds.center.y + bounds.extents.y, bounds.center.z};
}

}  // namespace fernwake::ui

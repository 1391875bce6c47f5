#pragma once
// Shows plings over the object it sits on: one at once, one after a delay, or a group one after
// another (each 30 units below the one before, half a second of the Animation clock apart, with one
// sound for the group). Its sequences stop with it; plings not yet shown then stay hidden.

#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/text/localized_string.h"
#include "foundation/time/timing.h"
#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/math/vector.h"
#include "host/render/sprite_renderer.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "ui/audio/audio_types.h"
#include "ui/plings/pling.h"
#include "ui/ports/content.h"

namespace fernwake::ui {

class PlingManager : public host::Behaviour {
 public:
  static constexpr float PlingOffset = 30;
  static constexpr double DelayBetweenPlings = 0.5;

  // The game's timing; it outlives the manager.
  void Initialize(const foundation::Timing& timing) { _timing = &timing; }
  // Where plings appear, in world space.
  virtual host::Vector3 PlingPosition() const = 0;

  void ShowPling(PlingType type, host::Transform* parent, foundation::LocalizedString text, TextStyleType textStyle);
  // Made now and hidden; shown after `seconds` of the Animation clock.
  void ShowPlingDelayed(PlingType type, host::Transform* parent, foundation::LocalizedString text,
                        TextStyleType textStyle, float seconds);
  // One currency pling per positive amount, in the set's order; XP with the XP multiplier, every
  // other currency with the profit multiplier.
  void ShowCurrencyPlings(host::Transform* parent, const app::Currencies& currencies,
                          const foundation::decimal& xpMultiplier, const foundation::decimal& profitMultiplier,
                          std::optional<Clip> sound = std::nullopt);
  void ShowCurrencyPlings(host::Transform* parent, const app::Currency& currency,
                          const foundation::decimal& xpMultiplier, const foundation::decimal& profitMultiplier,
                          std::optional<Clip> sound = std::nullopt);
  // Only for an amount above 0. The asset must stay alive while the pling shows.
  void ShowEventCurrencyPling(host::Transform* parent, const app::Currency& currency,
                              RequestableAsset* requestableAsset, std::optional<Clip> sound = std::nullopt);
  void ShowCurrencyPling(Pling& pling, std::optional<Clip> sound = std::nullopt);
  // Nothing for an empty list; else the sound, then the plings one by one.
  void ShowCurrencyPlings(const std::vector<host::Ref<Pling>>& plings, std::optional<Clip> sound = std::nullopt);

  // A pling of the type's template at the pling position plus `offset`, without rotation, under
  // `parent`; none when there is no template or it is not a T.
  template <class T>
  T* CreatePling(PlingType type, host::Transform* parent, host::Vector3 offset) {
    Pling* pling = Instantiate(type, parent, offset);
    if (pling == nullptr) return nullptr;
    if (T* kind = dynamic_cast<T*>(pling)) return kind;
    host::DestroyNow(pling->gameObject());
    return nullptr;
  }

 private:
  Pling* Instantiate(PlingType type, host::Transform* parent, host::Vector3 offset);
  host::Routine ShowDelayed(host::Ref<Pling> pling, float seconds);
  host::Routine ShowOneByOne(std::vector<host::Ref<Pling>> plings, std::optional<Clip> sound);
  // A wait of the Animation clock (the engine's clock, logged, before Initialize).
  host::Yield AnimationSeconds(double seconds) const;

  const foundation::Timing* _timing = nullptr;
};

// Plings over a UI image: the image's world position plus the centre of its rectangle.
class ImagePlingManager : public PlingManager {
 public:
  host::Ref<host::Image> _image;
  host::Vector3 PlingPosition() const override;
};

// Plings over a sprite: the top centre of its bounds.
class SpriteRendererPlingManager : public PlingManager {
 public:
  host::Ref<host::SpriteRendererComponent> _renderer;
  host::Vector3 PlingPosition() const override;
};

}  // namespace fernwake::ui

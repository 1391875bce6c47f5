#pragma once
// A pling: the short floating label over an island object. It appears (intro forwards), floats
// (move), disappears (intro backwards) and removes itself. A currency pling also shows the part of
// the amount that a multiplier added; an event currency pling shows the event's own icon.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/anim/animated_sprite.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/scenes/template.h"
#include "ui/collections/asset_collection.h"
#include "ui/particles/particles_asset_collection.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"

namespace fernwake::ui {

enum class PlingType : int32_t {
  Currency = 0, Worker = 1, Citizen = 2, ExtraXP = 3, TrashCollected = 4, Text = 5, Power = 6, EventCurrency = 7,
};

class Pling : public host::Behaviour {
 public:
  // Authored.
  host::Ref<VRNText> _valueLabel;
  host::Ref<tweening::Tweener> _introTweener;  // forwards to appear, backwards to disappear
  host::Ref<tweening::Tweener> _moveTweener;   // its end starts the disappearance
  std::optional<ParticleType> _particleType;
  host::Ref<host::Transform> _particleParent;

  // Sets the text and its style (None keeps the authored one) and hides the pling until shown.
  void Initialize(foundation::LocalizedString text, TextStyleType textStyle,
                  std::optional<ParticleType> particleType = std::nullopt, host::Transform* particleParent = nullptr);
  // Shows it with its particles and plays it; showing it again while it plays restarts it.
  void Show();

 protected:
  void OnDestroy() override;

 private:
  void OnMoveFinished(tweening::Tweener& tweener);
  void OnOutroFinished(tweening::Tweener& tweener);
  void PlayOutro();
  void DetachMove();
  void DetachOutro();

  bool _moveAttached = false;
  bool _outroAttached = false;
};

class CurrencyPling : public Pling {
 public:
  // Authored.
  host::Ref<VRNText> _extraValueLabel;
  host::Ref<host::GameObject> _starBadge;
  host::Ref<host::GameObject> _currencyImage;
  host::Ref<host::GameObject> _extraXpText;
  std::vector<host::Ref<foundation::AnimatedSpriteBase>> _animatedSpriteImages;

  // The label shows the amount without the multiplier's part; above 1 the badge shows that part.
  // A multiplier of 0 or below is taken as 1.
  void Initialize(foundation::CurrencyType currencyType, const app::Currency& currency,
                  const foundation::decimal& multiplier);
};

// The amount of an event currency beside its downloaded icon.
class EventCurrencyPling : public Pling {
 public:
  // Authored.
  host::Ref<widgets::EventImage> _eventImage;

  // The asset must stay alive while the pling is bound to it (until the pling's end).
  void Initialize(const app::Currency& currency, RequestableAsset* requestableAsset);

 protected:
  void OnDestroy() override;
};

using PlingTemplatePtr = std::shared_ptr<const host::Template<Pling>>;

namespace entries {
struct Plings : SerializableDictionary<PlingType, PlingTemplatePtr> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

// The pling templates by type.
class PlingAssetCollection
    : public DictionaryAssetCollection<entries::Plings, PlingType, PlingTemplatePtr, PlingAssetCollection> {
 public:
  using Plings = entries::Plings;
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
template <>
struct EnumInfo<ui::PlingType> {
  using E = ui::PlingType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Currency", E::Currency}, {"Worker", E::Worker}, {"Citizen", E::Citizen},
      {"ExtraXP", E::ExtraXP},   {"TrashCollected", E::TrashCollected}, {"Text", E::Text},
      {"Power", E::Power},       {"EventCurrency", E::EventCurrency}};
};
}  // namespace fernwake::foundation

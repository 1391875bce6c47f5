#pragma once
// The park's small HUD buttons and widgets: the cards button (openable packs plus new cards), the
// quest button (achieved ongoing quests), and the widgets other popups embed: an animal portrait in
// its rarity frame, an amount of one animal's cards, a currency with its amount, a habitat object's
// picture and a slider's on/off picture.
//
// Counts and sprites come from the save and the servers through the ports: a count of 0 shows no
// badge and a missing sprite leaves the picture empty.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/animal_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/graphic.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "popups/card_frame_view.h"
#include "ui/buttons/badge_view.h"
#include "ui/collections/presentation_collections.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/cards.h"
#include "ui/ports/habitats.h"
#include "ui/ports/quests.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class HUDCardsButton : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _availableCardPackAmountBadge;

  // All three must outlive the view's use of them (the managers are let go of once gone).
  void Initialize(app::PopupManager& popupManager, ui::ICardPackManager& cardPackManager,
                  ui::ICardsManager& cardsManager);
  void OnCardsButtonClicked();
  // Openable packs plus new cards; 0 without managers.
  int32_t BadgeAmount() const;

  static host::Template<HUDCardsButton> Template();

 protected:
  void OnDestroy() override;

 private:
  void UpdateBadge();
  void OnCardPackOpenableChanged(foundation::CardPackType) { UpdateBadge(); }

  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  host::LifetimePtr<ui::ICardPackManager> _cardPackManager;
  host::LifetimePtr<ui::ICardsManager> _cardsManager;
  host::EventSubscription<foundation::CardPackType> _openableChanged;
  host::EventSubscription<> _cardStatusChanged;
};

class HUDQuestButton : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::buttons::BadgeView> _achievedQuestAmountBadge;

  void Initialize(app::PopupManager& popupManager, ui::IQuestsManager& questsManager);
  void OnQuestsButtonClicked();
  // Achieved ongoing quests not yet collected; 0 without a manager.
  int32_t BadgeAmount() const;

  static host::Template<HUDQuestButton> Template();

 protected:
  void OnDestroy() override;

 private:
  void UpdateBadge();
  void OnAchievedQuestCountChanged(int32_t) { UpdateBadge(); }

  app::PopupManager* _popupManager = nullptr;
  std::weak_ptr<const void> _popupManagerLifetime;
  host::LifetimePtr<ui::IQuestsManager> _questsManager;
  host::EventSubscription<int32_t> _achievedCountChanged;
};

// An animal portrait in a rarity frame, with gender icon, border and a locked silhouette.
class AnimalFrameView : public host::Behaviour {
 public:
  // Authored; those marked optional may be none.
  host::Ref<ui::FrameGradient> _portraitFrameGradient;
  host::Ref<host::Image> _animalSprite;
  host::Ref<host::Image> _borderSprite;       // optional
  host::Ref<host::GameObject> _questionMark;  // optional
  host::Ref<host::Image> _genderImage;        // optional
  host::Ref<ui::FrameGradient> _greyedOutGradient;  // optional
  // By default only babies show their gender.
  bool _onlyShowBabyGender = true;
  // They take the chosen material.
  std::vector<host::Ref<host::Graphic>> _graphics;

  // A gender and age without a portrait leaves the portrait empty (the collection logs it).
  void Initialize(foundation::AnimalType animalType, foundation::AnimalGender gender, foundation::AnimalAge age,
                  foundation::AnimalRarity rarity, bool showBorder, bool smallFrame, ui::MaterialType materialType,
                  bool useRectanglePortrait, bool isLocked);
};

// An amount of one animal's cards with a small card preview.
class CardCurrencyView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _amountText;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;

  void Initialize(const app::Currency& cardCurrency, foundation::AnimalType animalType,
                  foundation::AnimalRarity rarity);
  void ToggleChildren(bool show);
};

// A currency's smallest icon and its amount.
class CurrencyButton : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _currencyIconImage;
  host::Ref<ui::VRNText> _localizedAmountText;

  void Initialize(const app::Currency& currency);
};

// The picture of a habitat object.
class HabitatObjectView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _objectImage;
  host::Ref<host::Image> _floorImage;  // not written here

  // The sprite of the element view registered under the object's base key; a key without one
  // leaves the picture empty.
  void Initialize(const app::HabitatObjectProperties& objectProperties, const ui::IHabitatElementViews& elementViews);
  const std::optional<app::HabitatObjectProperties>& ObjectProperties() const { return _objectProperties; }

 protected:
  void OnDestroy() override;

 private:
  std::optional<app::HabitatObjectProperties> _objectProperties;
};

// The on-picture while a slider is above zero, the off-picture at zero or below.
class SliderIcon : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Slider> _slider;
  host::Ref<host::GameObject> _enabledImage;
  host::Ref<host::GameObject> _disabledImage;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(float value);

  host::EventSubscription<float> _valueChanged;
};

}  // namespace fernwake::views

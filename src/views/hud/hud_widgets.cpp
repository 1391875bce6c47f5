/*
 * Fills the small HUD and card widgets with game data and keeps the changing ones up to date. The
 * cards and quest buttons share one course: Initialize stores the managers, fills the badge and
 * then subscribes to changes, a tap requests a popup, and OnDestroy lets go of it all. The frame,
 * currency and habitat views are simply filled by each Initialize call, while the slider icon
 * follows its slider for as long as it is enabled. Widget references are tested before use, so a
 * template may leave some unbound. The builder at the end makes the object tree for the two badge
 * buttons.
 */
#include "views/hud/hud_widgets.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "app/popups/feature_popup_requests.h"
#include "foundation/text/localization.h"
#include "host/math/color.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/ui_sprite_collection.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

namespace {

// A count read from a manager, as a badge can show it.
int32_t BadgeCount(int64_t count) {
  // The clamp works in 64 bits before the cast, so a large count cannot wrap round to a negative
  // one: 3000000000 becomes 2147483647, and -2 becomes 0.
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

// Does nothing for an unset reference, so callers need no test of their own.
void SetObjectActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// ---- cards button ----

void HUDCardsButton::Initialize(app::PopupManager& popupManager, ui::ICardPackManager& cardPackManager,
                                ui::ICardsManager& cardsManager) {
  // The popup manager is kept as a plain pointer, which cannot tell whether its object still
  // exists. The lifetime stored beside it answers that and has to be set together with it.
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
  _cardPackManager = host::LifetimePtr<ui::ICardPackManager>(cardPackManager);
  _cardsManager = host::LifetimePtr<ui::ICardsManager>(cardsManager);
  // The events report later changes only, so the badge has to be filled once by hand.
  UpdateBadge();
  // Each subscription is bound to the lifetime of the manager that raises the event. This event
  // carries a pack type and so needs its own handler, while the card status event has no argument
  // and can call UpdateBadge directly.
  _openableChanged = host::EventSubscription<foundation::CardPackType>::WhileAlive(
      cardPackManager.Lifetime(), cardPackManager.CardPackOpenableChangedEvent,
      {this, &HUDCardsButton::OnCardPackOpenableChanged});
  _cardStatusChanged = host::EventSubscription<>::WhileAlive(cardsManager.Lifetime(), cardsManager.CardStatusChangedEvent,
                                                             {this, &HUDCardsButton::UpdateBadge});
}

// A manager that is gone counts as zero, so the other half still shows: 3 openable packs and 2 new
// cards give 5, and without the cards manager 3. The sum is made in 64 bits and cut to the badge's
// range last.
int32_t HUDCardsButton::BadgeAmount() const {
  const ui::ICardPackManager* packs = _cardPackManager.get();
  const ui::ICardsManager* cards = _cardsManager.get();
  const int64_t openable = packs != nullptr ? packs->TotalOpenableCardPacks() : 0;
  const int64_t newCards = cards != nullptr ? cards->NewCards() : 0;
  return BadgeCount(openable + newCards);
}

// Reads the full amount afresh instead of adding or subtracting, so it gives the right number
// whichever event calls it and however often.
void HUDCardsButton::UpdateBadge() {
  if (_availableCardPackAmountBadge) _availableCardPackAmountBadge->SetAmount(BadgeAmount());
}

void HUDCardsButton::OnCardsButtonClicked() {
  // The lifetime is tested before the pointer is used, so a tap after the popup manager has gone
  // is ignored.
  if (_popupManagerLifetime.expired() || _popupManager == nullptr) return;
  _popupManager->RequestInActiveSequence(std::make_shared<app::CardsPopupRequest>());
}

void HUDCardsButton::OnDestroy() {
  // The subscriptions go first, so that no event can call into the button while its managers are
  // being dropped.
  _openableChanged.Reset();
  _cardStatusChanged.Reset();
  _cardPackManager.reset();
  _cardsManager.reset();
  _popupManager = nullptr;
}

// ---- quest button ----

void HUDQuestButton::Initialize(app::PopupManager& popupManager, ui::IQuestsManager& questsManager) {
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
  _questsManager = host::LifetimePtr<ui::IQuestsManager>(questsManager);
  UpdateBadge();
  // The count belongs to the nested manager of ongoing quests, so the subscription follows that
  // object's lifetime and not the one of the quests manager.
  ui::IOngoingQuestsManager& ongoing = questsManager.OngoingQuestsManager();
  _achievedCountChanged = host::EventSubscription<int32_t>::WhileAlive(
      ongoing.Lifetime(), ongoing.AchievedQuestCountChangedEvent, {this, &HUDQuestButton::OnAchievedQuestCountChanged});
}

int32_t HUDQuestButton::BadgeAmount() const {
  ui::IQuestsManager* manager = _questsManager.get();
  return manager != nullptr ? BadgeCount(manager->OngoingQuestsManager().OngoingQuestsAchievedCount()) : 0;
}

void HUDQuestButton::UpdateBadge() {
  if (_achievedQuestAmountBadge) _achievedQuestAmountBadge->SetAmount(BadgeAmount());
}

void HUDQuestButton::OnQuestsButtonClicked() {
  if (_popupManagerLifetime.expired() || _popupManager == nullptr) return;
  _popupManager->RequestInActiveSequence(std::make_shared<app::QuestPopupRequest>());
}

void HUDQuestButton::OnDestroy() {
  _achievedCountChanged.Reset();
  _questsManager.reset();
  _popupManager = nullptr;
}

// ---- animal frame ----

void AnimalFrameView::Initialize(foundation::AnimalType animalType, foundation::AnimalGender gender,
                                 foundation::AnimalAge age, foundation::AnimalRarity rarity, bool showBorder,
                                 bool smallFrame, ui::MaterialType materialType, bool useRectanglePortrait,
                                 bool isLocked) {
  if (_portraitFrameGradient) _portraitFrameGradient->ApplyStyle(popups::CardFrameView::AnimalRarityFrameGradient(rarity));

  if (_animalSprite) {
    // The rectangle portrait depends on the animal type alone; gender and age matter only for the
    // other kind.
    _animalSprite->SetSprite(useRectanglePortrait
                                 ? ui::AnimalPortraitSpritesAssetCollection::GetRectanglePortrait(animalType)
                                 : ui::AnimalPortraitSpritesAssetCollection::GetAsset(animalType, gender, age));
    // Black at full alpha turns the picture into a silhouette, and white shows it unchanged.
    // Setting both cases lets a reused frame go back from locked to unlocked.
    _animalSprite->SetColor(isLocked ? host::Color{0, 0, 0, 1} : host::Color{1, 1, 1, 1});
  }

  if (_genderImage) {
    // The icon is hidden in one case only: the baby-only flag is set and the animal is an adult.
    // The sprite is set even then, which does no harm to a hidden object.
    _genderImage->gameObject().SetActive(!(_onlyShowBabyGender && age == foundation::AnimalAge::Adult));
    _genderImage->SetSprite(ui::AnimalGenderIconAssetCollection::GetAsset(gender, age));
  }

  if (_greyedOutGradient) _greyedOutGradient->SetEnabled(isLocked);
  SetObjectActive(_questionMark, isLocked);

  if (_borderSprite) {
    std::shared_ptr<host::Sprite> border = ui::UISpriteAssetCollection::GetAnimalFrameBorder(rarity, smallFrame);
    // The null test has to come before the move on the next line, which empties the pointer. A
    // rarity without a border sprite hides the border even when showBorder is set.
    _borderSprite->gameObject().SetActive(showBorder && border != nullptr);
    _borderSprite->SetSprite(std::move(border));
  }

  // For None the material is null and is still applied below, so a frame used again does not keep
  // the material of its last use.
  const ui::MaterialPtr material =
      materialType != ui::MaterialType::None ? ui::MaterialAssetCollection::GetAsset(materialType) : nullptr;
  for (const auto& graphic : _graphics) {
    if (graphic) graphic->SetMaterial(material);
  }
}

// ---- card currency ----

void CardCurrencyView::Initialize(const app::Currency& cardCurrency, foundation::AnimalType animalType,
                                  foundation::AnimalRarity rarity) {
  if (_amountText) _amountText->SetLocalizedString(foundation::Localization::Integer(cardCurrency.Value()));
  if (_animalCardPreview) {
    _animalCardPreview->Initialize(animalType, rarity, false, popups::CardFrameSize::Small,
                                   ui::MaterialType::UITransparent, popups::CardFrameView::LockedState::None);
  }
}

// Switches the two children and leaves the view's own object active.
void CardCurrencyView::ToggleChildren(bool show) {
  if (_amountText) _amountText->gameObject().SetActive(show);
  if (_animalCardPreview) _animalCardPreview->gameObject().SetActive(show);
}

// ---- currency button ----

void CurrencyButton::Initialize(const app::Currency& currency) {
  if (_currencyIconImage) {
    _currencyIconImage->SetSprite(
        ui::CurrencySpriteAssetCollection::GetCurrencySprite(currency, ui::CurrencySpriteSize::Smallest));
  }
  if (_localizedAmountText) _localizedAmountText->SetLocalizedString(foundation::Localization::Integer(currency.Value()));
}

// ---- habitat object ----

void HabitatObjectView::Initialize(const app::HabitatObjectProperties& objectProperties,
                                   const ui::IHabitatElementViews& elementViews) {
  // Stored even when no image is bound; the sprite is chosen by the base key alone.
  _objectProperties = objectProperties;
  if (_objectImage) _objectImage->SetSprite(elementViews.ObjectSprite(objectProperties.BaseKey()));
}

void HabitatObjectView::OnDestroy() { _objectProperties.reset(); }

// ---- slider icon ----

void SliderIcon::OnEnable() {
  if (!_slider) return;
  _valueChanged = host::EventSubscription<float>::WhileAlive(*_slider, _slider->onValueChanged, {this, &SliderIcon::Show});
  // The slider may have moved while this icon was disabled and not subscribed, so its present
  // value is shown at once.
  Show(_slider->value());
}

void SliderIcon::OnDisable() { _valueChanged.Reset(); }

void SliderIcon::Show(float value) {
  // The two tests exclude each other, so one image replaces the other: 0 shows the disabled one,
  // 0.01 already the enabled one.
  SetObjectActive(_enabledImage, value > 0);
  SetObjectActive(_disabledImage, value <= 0);
}

// ---- templates ----

namespace {

// The two member pointers say which badge field to fill and which method a tap calls, so one
// builder serves both button classes.
template <class T>
T& BadgeButton(const char* name, host::Ref<ui::buttons::BadgeView> T::*badge, void (T::*onClick)()) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root).SetSizeDelta({140, 140});
  T& view = root.Add<T>();
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& button = parts::Button("Button", root, label, {140, 140});
  button.onClick.Subscribe({&view, onClick});
  host::GameObject& badgeObject = parts::Element("Badge", root, {50, 50}, {50, 50});
  badgeObject.Add<host::Image>();
  ui::VRNText& amount = parts::Label("Amount", badgeObject, {50, 50});
  view.*badge = &badgeObject.Add<ui::buttons::BadgeView>(&amount);
  // Switched off once it is bound; the amount follows when Initialize calls UpdateBadge.
  badgeObject.SetActive(false);
  return view;
}

}  // namespace

host::Template<HUDCardsButton> HUDCardsButton::Template() {
  return host::Template<HUDCardsButton>("HUDCardsButton", []() -> HUDCardsButton& {
    // The member pointers are formed inside the class's own function, so the builder needs no
    // access to the badge field by name.
    return BadgeButton<HUDCardsButton>("HUDCardsButton", &HUDCardsButton::_availableCardPackAmountBadge,
                                       &HUDCardsButton::OnCardsButtonClicked);
  });
}

host::Template<HUDQuestButton> HUDQuestButton::Template() {
  return host::Template<HUDQuestButton>("HUDQuestButton", []() -> HUDQuestButton& {
    return BadgeButton<HUDQuestButton>("HUDQuestButton", &HUDQuestButton::_achievedQuestAmountBadge,
                                       &HUDQuestButton::OnQuestsButtonClicked);
  });
}

}  // namespace fernwake::views

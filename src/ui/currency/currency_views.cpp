/*
 * Puts currency amounts, prices and icons on the widgets bound to each view. The base path stores
 * the currency type, turns the amount into text and object visibility, then picks the sprite; the
 * animated and discounted views run that path first and add their own texts after it. Threshold
 * and format both depend on the stored type, so it has to be set before an amount is.
 */
#include "ui/currency/currency_views.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/values/vrn_utilities.h"
#include "host/core/log.h"
#include "ui/collections/currency_sprite_collections.h"

namespace fernwake::ui {

using foundation::CurrencyType;
using foundation::Localization;
using foundation::LocalizedString;

namespace {

void ShowIcon(host::Image* icon, CurrencyType type, CurrencySpriteSize size) {
  if (icon != nullptr) icon->SetSprite(CurrencySpriteAssetCollection::GetCurrencySprite(type, size));
}

void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (host::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// ---- CurrencyView

LocalizedString CurrencyView::LevelsText(int64_t count) {
  return Localization::Format(Localization::PluralKey("iap.title.levels", count), {Localization::Integer(count)});
}

LocalizedString CurrencyView::FormattedAmount(CurrencyType currencyType, int64_t amount,
                                              CurrencyAmountFormatting formatting) {
  // Level-ups read as words, so the count picks the plural form and the requested formatting is
  // ignored.
  if (currencyType == CurrencyType::LevelUp) return LevelsText(amount);
  const LocalizedString number = Localization::Integer(amount);
  switch (formatting) {
    case CurrencyAmountFormatting::XAmount: return Localization::Format(Localization::Key("Xtimes"), {number});
    case CurrencyAmountFormatting::PlusAmount: return Localization::Format(Localization::Key("plus"), {number});
    case CurrencyAmountFormatting::Amount:
    default: return number;
  }
}

void CurrencyView::Initialize(CurrencyType currencyType, int64_t value) {
  _currencyType = currencyType;
  SetAmount(value);
  ShowIcon(_icon.get(), currencyType, _size);
}

int64_t CurrencyView::Threshold() {
  // The authored list is turned into a map on the first call and kept, so overrides edited later
  // have no effect on this view.
  if (!_showThresholdOverridesDictionary) {
    auto& table = _showThresholdOverridesDictionary.emplace();
    for (const ShouldShowAmountOverride& entry : _showThresholdOverrides) {
      // emplace leaves an existing key alone, so with duplicates the first entry wins: 5 and then
      // 10 for one currency gives 5 and a warning.
      if (!table.emplace(entry._currencyType, entry._showThreshold).second) {
        host::EngineLog::Warning("[CurrencyView]: Hey! There is a duplicate show threshold override for currency type " +
                                 foundation::EnumExtensions::EnumName(entry._currencyType) + " on object " +
                                 gameObject().name + "!");
      }
    }
  }
  auto it = _showThresholdOverridesDictionary->find(_currencyType);
  return it != _showThresholdOverridesDictionary->end() ? it->second : _showThreshold;
}

void CurrencyView::SetAmount(int64_t amount) {
  // Below the threshold the text is emptied, while the objects further down follow only whether
  // the amount is 0: with a threshold of 5, an amount of 3 shows no number but keeps the currency
  // objects active.
  _isShowThresholdMet = amount >= Threshold();
  if (VRNText* text = _amountText.get()) {
    text->SetLocalizedString(_isShowThresholdMet ? FormattedAmount(_currencyType, amount, _currencyAmountFormatting)
                                                 : Localization::EmptyLocalizedString());
  }
  for (const auto& object : _currencyObjects) SetActive(object, amount != 0);
  SetActive(_freeTextObject, amount == 0);
}

void CurrencyView::SetMaterial(MaterialType materialType) {
  MaterialPtr material = MaterialAssetCollection::GetAsset(materialType);
  if (host::Image* icon = _icon.get()) icon->SetMaterial(material);
  if (VRNText* text = _amountText.get()) text->SetMaterial(material);
}

// ---- AnimatedCurrencyView

void AnimatedCurrencyView::Initialize(CurrencyType currencyType, int64_t value) {
  // The base sets the type, threshold state, objects and icon; ShowValue then takes over the
  // amount text, so it must run second.
  CurrencyView::Initialize(currencyType, value);
  ShowValue(value);
}

void AnimatedCurrencyView::Initialize(CurrencyType currencyType, int64_t value, bool instant) {
  // The tween starts from _currentValue, so moving it to the target first leaves no distance to
  // count: with 50 shown and 80 given, it runs from 80 to 80.
  if (instant) _currentValue = value;
  Initialize(currencyType, value);
}

void AnimatedCurrencyView::ShowValue(int64_t value) {
  // The tween helper writes bare numbers, so the plural phrase of a level-up is set directly.
  if (_currencyType == CurrencyType::LevelUp) {
    if (VRNText* text = _amountText.get()) text->SetLocalizedString(LevelsText(value));
    return;
  }
  if (NumberTweenHelper* helper = _numberTweenHelper.get()) {
    helper->TweenTo(foundation::decimal(static_cast<long long>(_currentValue)),
                    foundation::decimal(static_cast<long long>(value)));
  } else if (VRNText* text = _amountText.get()) {
    text->SetLocalizedString(Localization::Integer(value));
  }
  _currentValue = value;
}

// ---- DiscountedCurrencyView

void DiscountedCurrencyView::Initialize(const app::Currency& cost, const app::Currency& originalCost,
                                        bool forceBadgeDisabled) {
  CurrencyView::Initialize(cost);
  if (VRNText* full = _discountedAmountText.get()) full->SetLocalizedString(Localization::Integer(originalCost.Value()));
  host::GameObject* badge = _discountPercentageBadge.get();
  VRNText* label = _discountPercentageLabel.get();
  if (badge == nullptr || label == nullptr) return;
  // Leaving here also keeps a zero divisor out of the division below.
  if (forceBadgeDisabled || originalCost.Value() == 0) {
    badge->SetActive(false);
    return;
  }
  // Cost as a share of the full price: 75 of 100 gives 0.75, so Discount shows 1 - 0.75 = 0.25 as
  // a percentage, while MoreValue at 150 of 100 shows 1.5 - 1 = 0.5.
  const foundation::decimal ratio = foundation::decimal(static_cast<long long>(cost.Value())) /
                                    foundation::decimal(static_cast<long long>(originalCost.Value()));
  const float r = static_cast<float>(ratio.ToDouble());
  LocalizedString word = Localization::EmptyLocalizedString();
  LocalizedString percentage = Localization::EmptyLocalizedString();
  switch (_badgeType) {
    case DiscountBadgeType::Discount:
      word = Localization::Literal("Off");
      percentage = Localization::Percentage(1 - r, 0);
      break;
    case DiscountBadgeType::MoreValue:
      word = Localization::Literal("More");
      percentage = Localization::Percentage(r - 1, 0);
      break;
  }
  // A cost of 0 makes the ratio 0 and hides the badge, so a free item carries no discount label.
  badge->SetActive(!ratio.IsZero());
  label->SetLocalizedString(Localization::Concat({percentage, Localization::LiteralNewLineString(), word}));
}

// ---- MissingCurrencyView

void MissingCurrencyView::Initialize(CurrencyType currencyType, const foundation::decimal& value,
                                     const foundation::decimal& required) {
  // Both numbers go through one formatter so they read alike; the plural needs an integer count,
  // hence the cast for level-ups.
  auto text = [currencyType](const foundation::decimal& n) {
    if (currencyType == CurrencyType::LevelUp) return CurrencyView::LevelsText(foundation::VRNUtilities::SafeCast(n));
    return Localization::Integer(n);
  };
  if (VRNText* amount = _amountText.get()) amount->SetLocalizedString(text(value));
  if (VRNText* requiredText = _requiredText.get()) requiredText->SetLocalizedString(text(required));
  ShowIcon(_icon.get(), currencyType, _size);
}

// ---- EventCurrencyView

void EventCurrencyView::Initialize(const app::Currency& currency, RequestableAsset* requestableAsset) {
  // The icon is requested by a key made from the currency's name, not taken from the sprite
  // collection as in the other views.
  if (widgets::EventImage* image = _eventImage.get()) {
    image->Initialize(requestableAsset,
                      RequestableAssetEventUtilities::GetCurrencyIconKey(currency.Name(), CurrencySpriteSize::Medium));
  }
  UpdateValue(currency);
}

void EventCurrencyView::UpdateValue(const app::Currency& currency) {
  if (VRNText* label = _valueLabel.get()) label->SetLocalizedString(Localization::Integer(currency.Value()));
}

// OnDestroy calls this too, so it can run a second time after an explicit call.
void EventCurrencyView::Deinitialize() {
  if (widgets::EventImage* image = _eventImage.get()) image->Deinitialize();
}

// ---- CurrencyIconView

void CurrencyIconView::Initialize(CurrencyType currencyType) { ShowIcon(_icon.get(), currencyType, _size); }

}  // namespace fernwake::ui

#pragma once
// The small views that show an amount of a currency: icon and amount with display thresholds, a
// free state and amount formats (CurrencyView); the same counting up (AnimatedCurrencyView); a price
// beside its full price with a discount badge (DiscountedCurrencyView); what the player has beside
// what is required (MissingCurrencyView); an event currency with its downloaded icon
// (EventCurrencyView); the icon alone (CurrencyIconView).

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "ui/collections/currency_sprite_types.h"
#include "ui/collections/presentation_collections.h"
#include "ui/currency/number_tween_helper.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/event_image.h"

namespace fernwake::ui {

enum class CurrencyAmountFormatting : int32_t { Amount = 0, XAmount = 1, PlusAmount = 2 };
enum class DiscountBadgeType : int32_t { Discount = 0, MoreValue = 1 };

// An authored per-currency threshold.
struct ShouldShowAmountOverride {
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;
  int64_t _showThreshold = 0;
};

class CurrencyView : public host::Behaviour, public IObjectPoolElement {
 public:
  // Authored.
  host::Ref<VRNText> _amountText;  // optional
  host::Ref<host::Image> _icon;
  CurrencySpriteSize _size = CurrencySpriteSize::Smallest;
  CurrencyAmountFormatting _currencyAmountFormatting = CurrencyAmountFormatting::Amount;
  int32_t _showThreshold = 0;
  std::vector<ShouldShowAmountOverride> _showThresholdOverrides;
  std::vector<host::Ref<host::GameObject>> _currencyObjects;  // shown while the amount is not 0
  host::Ref<host::GameObject> _freeTextObject;                // optional, shown while it is 0
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;

  // Virtual operations in slot order.
  void Deinitialize() override {}
  virtual void Initialize(foundation::CurrencyType currencyType, int64_t value);

  void Initialize(const app::Currency& currency) { Initialize(currency.ToCurrencyType(), currency.Value()); }
  void SetAmount(int64_t amount);
  // The collection's material on the icon and the amount text.
  void SetMaterial(MaterialType materialType);

  VRNText* AmountText() const { return _amountText.get(); }
  host::Image* Icon() const { return _icon.get(); }
  bool IsShowThresholdMet() const { return _isShowThresholdMet; }
  const std::vector<ShouldShowAmountOverride>& ShowThresholdOverrides() const { return _showThresholdOverrides; }

  // An amount as the view frames it: the grouped number, "Xtimes" or "plus" around it, or the
  // plural of "iap.title.levels" for level-ups.
  static foundation::LocalizedString FormattedAmount(foundation::CurrencyType currencyType, int64_t amount,
                                                     CurrencyAmountFormatting formatting);
  // The plural of "iap.title.levels" for the count, filled with it.
  static foundation::LocalizedString LevelsText(int64_t count);

 private:
  int64_t Threshold();

  std::optional<std::map<foundation::CurrencyType, int64_t>> _showThresholdOverridesDictionary;
  bool _isShowThresholdMet = false;
};

class AnimatedCurrencyView : public CurrencyView {
 public:
  // Authored.
  host::Ref<NumberTweenHelper> _numberTweenHelper;  // optional

  using CurrencyView::Initialize;
  // Counts from the value shown before to the new one.
  void Initialize(foundation::CurrencyType currencyType, int64_t value) override;
  // With `instant` the value shows at once, without counting.
  void Initialize(foundation::CurrencyType currencyType, int64_t value, bool instant);
  void UpdateValue(int64_t value) { ShowValue(value); }
  int64_t CurrentValue() const { return _currentValue; }

 private:
  void ShowValue(int64_t value);

  int64_t _currentValue = 0;
};

class DiscountedCurrencyView : public CurrencyView {
 public:
  // Authored.
  host::Ref<VRNText> _discountedAmountText;  // the full price
  host::Ref<host::GameObject> _discountPercentageBadge;
  host::Ref<VRNText> _discountPercentageLabel;
  DiscountBadgeType _badgeType = DiscountBadgeType::Discount;

  using CurrencyView::Initialize;
  // A full price of 0 has no ratio to show: the badge stays hidden.
  void Initialize(const app::Currency& cost, const app::Currency& originalCost, bool forceBadgeDisabled);
};

class MissingCurrencyView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<VRNText> _amountText;
  host::Ref<VRNText> _requiredText;
  host::Ref<host::Image> _icon;
  CurrencySpriteSize _size = CurrencySpriteSize::Smallest;

  void Initialize(foundation::CurrencyType currencyType, const foundation::decimal& value,
                  const foundation::decimal& required);
};

// An event currency: its icon comes from the event's downloadable content.
class EventCurrencyView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<widgets::EventImage> _eventImage;
  host::Ref<VRNText> _valueLabel;

  // The asset must stay alive while bound (until Deinitialize or the view's end).
  void Initialize(const app::Currency& currency, RequestableAsset* requestableAsset);
  // The amount only.
  void UpdateValue(const app::Currency& currency);
  void Deinitialize();

 protected:
  void OnDestroy() override { Deinitialize(); }
};

class CurrencyIconView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _icon;
  CurrencySpriteSize _size = CurrencySpriteSize::Smallest;

  void Initialize(const app::Currency& currency) { Initialize(currency.ToCurrencyType()); }
  void Initialize(foundation::CurrencyType currencyType);
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
template <>
struct EnumInfo<ui::CurrencyAmountFormatting> {
  using E = ui::CurrencyAmountFormatting;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Amount", E::Amount}, {"XAmount", E::XAmount}, {"PlusAmount", E::PlusAmount}};
};
template <>
struct EnumInfo<ui::DiscountBadgeType> {
  using E = ui::DiscountBadgeType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Discount", E::Discount}, {"MoreValue", E::MoreValue}};
};
}  // namespace fernwake::foundation

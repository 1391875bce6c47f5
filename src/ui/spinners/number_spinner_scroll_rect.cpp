/*
 * Joins a row of digit wheels into one code string and sets them from one. When a wheel's focus
 * changes, its spinner passes the event on, and the component reads every spinner again and raises
 * the joined code. In the other direction a string is split into UTF-16 units, and each spinner
 * focuses the item whose text equals its unit. Changes are reported after Initialize of the
 * component, which makes the subscriptions at both levels; OnDestroy removes them.
 */
#include "ui/spinners/number_spinner_scroll_rect.h"

#include <algorithm>

#include "foundation/text/localization.h"
#include "foundation/values/utf.h"

namespace fernwake::ui {

void NumberSpinnerScrollRectItem::OnCreate() {
  if (_text) _text->SetLocalizedString(foundation::Localization::Integer(static_cast<int32_t>(_value)));
}

void NumberSpinnerScrollRect::Initialize() { FocusRewardsScrollRectBase::Initialize(_scrollItems); }

host::Routine NumberSpinnerScrollRect::AnimationRoutine() { co_yield host::NextFrame{}; }

void ValueSpinner::Initialize() {
  if (!_numberSpinnerScrollRect) return;
  _numberSpinnerScrollRect->Initialize();
  _numberSpinnerScrollRect->FocusedItemChangedEvent.Subscribe({this, &ValueSpinner::OnFocusedItemChanged});
}

void ValueSpinner::Deinitialize() {
  if (!_numberSpinnerScrollRect) return;
  _numberSpinnerScrollRect->Deinitialize();
  _numberSpinnerScrollRect->FocusedItemChangedEvent.Unsubscribe({this, &ValueSpinner::OnFocusedItemChanged});
}

std::optional<std::string> ValueSpinner::Value() const {
  const NumberSpinnerScrollRectItem* item = _numberSpinnerScrollRect ? _numberSpinnerScrollRect->FocusedItem() : nullptr;
  if (item == nullptr) return std::nullopt;
  return item->Value();
}

void ValueSpinner::SetValue(const std::string& value) {
  if (!_numberSpinnerScrollRect) return;
  for (const auto& item : _numberSpinnerScrollRect->Items()) {
    // Compares text, not numbers. The component passes a single unit, so an item whose _value is
    // 10 or negative cannot be reached from there.
    if (item && item->Value() == value) {
      _numberSpinnerScrollRect->SetFocusedItem(*item);
      return;
    }
  }
}

void ValueSpinner::ResetScrollPosition() {
  if (_numberSpinnerScrollRect) _numberSpinnerScrollRect->ResetScrollPosition();
}

void ValueSpinner::OnFocusedItemChanged() { SpinnerValueChangedEvent.Raise(); }

void ValueSpinnersComponent::Initialize() {
  for (const auto& spinner : _valueSpinners) {
    if (!spinner) continue;
    spinner->Initialize();
    spinner->SpinnerValueChangedEvent.Subscribe({this, &ValueSpinnersComponent::OnSpinnerValueChanged});
  }
}

void ValueSpinnersComponent::OnDestroy() {
  for (const auto& spinner : _valueSpinners) {
    if (!spinner) continue;
    spinner->Deinitialize();
    spinner->SpinnerValueChangedEvent.Unsubscribe({this, &ValueSpinnersComponent::OnSpinnerValueChanged});
  }
}

void ValueSpinnersComponent::SetValue(const std::string& value) {
  if (_valueSpinners.empty() || value.empty()) return;
  std::u16string units = foundation::Utf8ToUtf16(value);
  // Pads at the front so that the last unit lands on the last spinner: "42" on four spinners
  // becomes "0042" with the default u'0'. It also makes units[i] valid for every spinner index in
  // the loop below.
  if (units.size() < _valueSpinners.size()) units.insert(units.begin(), _valueSpinners.size() - units.size(), _defaultValue);
  for (size_t i = 0; i < _valueSpinners.size(); ++i) {
    if (_valueSpinners[i]) _valueSpinners[i]->SetValue(foundation::Utf16ToUtf8(std::u16string_view(&units[i], 1)));
  }
}

void ValueSpinnersComponent::ResetSpinners() {
  for (const auto& spinner : _valueSpinners) {
    if (spinner) spinner->ResetScrollPosition();
  }
}

void ValueSpinnersComponent::OnSpinnerValueChanged() {
  std::string code;
  for (const auto& spinner : _valueSpinners) {
    if (!spinner) continue;
    // Wheels at 1, no focus and 3 give "13", so a character's place in the code need not be its
    // spinner's index.
    if (const auto value = spinner->Value()) code += *value;
  }
  ValueSpinnersValueChangedEvent.Raise(code);
}

}  // namespace fernwake::ui

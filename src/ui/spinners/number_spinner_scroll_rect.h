#pragma once
// Digit wheels: a snapping list of number items (the focus list of the reward lists, without an
// entrance animation), a spinner that reads and sets the digit nearest to its centre, and a
// component that joins several spinners, left to right, into one code string.

#include <optional>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/rewardlists/rewards_scroll_rect.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui {

class NumberSpinnerScrollRectItem : public RewardScrollRectItemBase {
 public:
  // Authored.
  host::Ref<VRNText> _text;
  int _value = 0;

  // The number in invariant digits, as codes are compared.
  std::string Value() const { return std::to_string(_value); }

 protected:
  void OnCreate() override;
};

class NumberSpinnerScrollRect : public FocusRewardsScrollRectBase<NumberSpinnerScrollRectItem> {
 public:
  // Authored: the wheel's items, in order.
  std::vector<host::Ref<NumberSpinnerScrollRectItem>> _scrollItems;

  void Initialize();

 protected:
  host::Routine AnimationRoutine() override;
};

class ValueSpinner : public host::Behaviour {
 public:
  // Authored.
  host::Ref<NumberSpinnerScrollRect> _numberSpinnerScrollRect;

  void Initialize();
  void Deinitialize();
  // The focused item's value, or none without one.
  std::optional<std::string> Value() const;
  // Snaps to the first item of that value; nothing when none has it.
  void SetValue(const std::string& value);
  void ResetScrollPosition();

  // Raised when a drag ended and the wheel snaps to an item.
  host::Event<> SpinnerValueChangedEvent;

 private:
  void OnFocusedItemChanged();
};

class ValueSpinnersComponent : public host::Behaviour {
 public:
  // Authored: left to right.
  std::vector<host::Ref<ValueSpinner>> _valueSpinners;
  // Pads values shorter than the number of spinners on the left.
  char16_t _defaultValue = u'0';

  void Initialize();
  // One character (a UTF-16 unit) per spinner, after padding; characters beyond the spinners are
  // ignored. Nothing for an empty value or without spinners.
  void SetValue(const std::string& value);
  void ResetSpinners();

  // The new code: every spinner's value, left to right (a spinner without one adds nothing).
  host::Event<const std::string&> ValueSpinnersValueChangedEvent;

 protected:
  void OnDestroy() override;

 private:
  void OnSpinnerValueChanged();
};

}  // namespace fernwake::ui

#pragma once
// The small counter badge on buttons: the amount (smaller digits from 100 on), or "!".

#include "host/core/component.h"
#include "host/core/object.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

class BadgeView : public host::Behaviour {
 public:
  explicit BadgeView(host::Ref<VRNText> text = {}, bool showExclamation = false)
      : _text(text), _showExclamation(showExclamation) {}

  // Shown for a positive amount.
  void SetAmount(int amount) { SetAmount(amount > 0, amount); }
  void SetAmount(bool active, int amount);

 private:
  host::Ref<VRNText> _text;
  bool _showExclamation;
};

}  // namespace fernwake::ui::buttons

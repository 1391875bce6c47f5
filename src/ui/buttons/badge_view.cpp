/*
 * Shows or hides a button's badge and fills in its text.
 */
#include "ui/buttons/badge_view.h"

#include <cstdint>

#include "foundation/text/localization.h"

namespace fernwake::ui::buttons {

using foundation::Localization;

void BadgeView::SetAmount(bool active, int amount) {
  gameObject().SetActive(active);
  if (!_text) return;
  // The exclamation mark replaces any amount, which then only matters to the overload that derives
  // `active` from it. The text is updated even when the badge is hidden.
  if (_showExclamation) {
    _text->SetLocalizedString(Localization::Literal("!"));
    _text->ApplyFontSize(FontSize::Size22);
    return;
  }
  _text->SetLocalizedString(Localization::Integer(static_cast<int32_t>(amount)));
  _text->ApplyFontSize(amount <= 99 ? FontSize::Size22 : FontSize::Size18);
}

}  // namespace fernwake::ui::buttons

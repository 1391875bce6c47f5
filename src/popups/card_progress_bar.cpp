/*
 * Shows one current/target pair as a fill fraction and as a localized text, skipping a part that
 * is not wired.
 */
#include "popups/card_progress_bar.h"

#include "foundation/text/localization.h"

namespace fernwake::popups {

void CardProgressBar::UpdateProgress(int64_t current, int64_t target) {
  using foundation::Localization;
  if (_fillImage) {
    // Both values become float before dividing: 3 of 4 fills 0.75, where integer division would
    // give 0.
    _fillImage->SetFillAmount(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 0.0f);
  }
  if (_progressText) {
    _progressText->SetLocalizedString(Localization::Format(
        Localization::Key(ProgressTextKey), {Localization::Integer(current), Localization::Integer(target)}));
  }
}

}  // namespace fernwake::popups

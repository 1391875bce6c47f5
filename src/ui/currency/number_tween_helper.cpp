/*
 * Writes each tween value to the text and keeps its rounded form for comparison with the next one.
 */
#include "ui/currency/number_tween_helper.h"

#include "foundation/text/localization.h"
#include "foundation/values/vrn_utilities.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

void NumberTweenHelper::UpdateValue(const foundation::decimal& value) {
  if (VRNText* text = _text.get()) text->SetLocalizedString(foundation::Localization::Integer(value));
  // Comparing whole numbers keeps fractional steps silent: 3.6 and then 4.3 both round to 4, so no
  // click.
  const foundation::decimal rounded =
      foundation::VRNUtilities::Round(value, foundation::RoundingMethod::Nearest, 0);
  if ((_playIncrementSound && rounded > _previousValue) || (_playReduceSound && rounded < _previousValue)) {
    AudioManager::PlayClip(Clip::Click, false, 1.0f, 0.0f);
  }
  _previousValue = rounded;
}

}  // namespace fernwake::ui

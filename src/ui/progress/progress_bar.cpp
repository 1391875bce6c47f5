/*
 * Drives a bar's fill either at once or through a per-frame routine, and reports each fraction it
 * sets through an event. Both ways pass through SetFillAmount, and starting either one first stops
 * the routine already running.
 */
#include "ui/progress/progress_bar.h"

#include <cmath>
#include <utility>

#include "foundation/text/localization.h"
#include "host/loop/host.h"
#include "host/math/scalar.h"
#include "ui/collections/ui_sprite_collection.h"

namespace fernwake::ui {

using foundation::Localization;

void ProgressBar::SetProgress(float progress, std::optional<float> background) {
  // Stopped first, since a routine left running would overwrite the new fill on its next frame.
  StopAnimation();
  if (_backgroundMask) _backgroundMask->SetFillAmount(background.value_or(progress));
  SetFillAmount(progress);
}

void ProgressBar::AnimateProgress(float from, float to, std::optional<float> background) {
  SetProgress(from, background.value_or(to));
  host::Routine routine = AnimationRoutine(from, to);
  // Kept before the start: a zero distance ends inside it.
  _animationRoutine = routine;
  StartRoutine(std::move(routine));
}

host::Routine ProgressBar::AnimationRoutine(float from, float to) {
  // At speed 5, going from 0.2 to 0.6 takes 2 seconds, and after 1 second the fill is 0.4.
  const float duration = _animationSpeed * std::fabs(from - to);
  float t = 0;
  while (t < duration) {
    SetFillAmount(from + (to - from) * host::Clamp01(t / duration));
    t += host::Host::Get().clocks().deltaTime;
    co_yield host::NextFrame{};
  }
  // The loop ends without drawing t at duration, so this lands the bar exactly on the target.
  SetFillAmount(to);
}

void ProgressBar::StopAnimation() {
  // The handle stays set after a routine ends by itself, which is why IsAnimating also asks
  // whether it runs.
  if (_animationRoutine) StopRoutine(*_animationRoutine);
  _animationRoutine.reset();
}

void ProgressBar::SetFillAmount(float progress) {
  if (_mask) _mask->SetFillAmount(progress);
  AnimationPercentageShownEvent.Raise(progress);
}

void ProgressBar::SetFillSprite(const std::shared_ptr<host::Sprite>& sprite) {
  if (_fill) _fill->SetSprite(sprite);
  if (_backgroundFill) _backgroundFill->SetSprite(sprite);
}

void ProgressBar::SetFillBarRarity(foundation::AnimalRarity rarity) {
  if (_fillBar) _fillBar->SetSprite(UISpriteAssetCollection::GetFillBarRarity(rarity));
}

float ProgressBarWithText::UpdateProgress(int64_t current, int64_t maximum) {
  // Both values are cast before dividing, so 3 of 4 gives 0.75 and not 0; a current above the
  // maximum gives more than 1.
  const float fraction = maximum == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(maximum);
  ProgressBar::SetProgress(fraction);
  if (_label)
    _label->SetLocalizedString(
        Localization::Format("{0}/{1}", {Localization::Integer(current), Localization::Integer(maximum)}));
  return fraction;
}

void ProgressBarWithText::AnimateProgress(float from, int64_t current, int64_t maximum,
                                          std::optional<float> background) {
  const float fraction = UpdateProgress(current, maximum);
  ProgressBar::AnimateProgress(from, fraction, background);
}

}  // namespace fernwake::ui

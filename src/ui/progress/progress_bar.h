#pragma once
// A fraction shown as the fill of a masked image, optionally with a second fill behind it that
// previews where the bar will end. An animation runs from one fraction to another in
// `_animationSpeed` seconds per full sweep (so a longer way takes longer), on the game's frame time.
// ProgressBarWithText adds a label of the current value over the maximum.

#include <cstdint>
#include <optional>

#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui {

class ProgressBar : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _mask;
  host::Ref<host::Image> _fill;
  // Optional: its fill shows the background progress.
  host::Ref<host::Image> _backgroundMask;
  host::Ref<host::Image> _backgroundFill;
  // Seconds for a full 0 to 1 sweep.
  float _animationSpeed = 5;
  // Carries the fill-bar sprite of a rarity.
  host::Ref<host::Image> _fillBar;

  // Stops a running animation; the background shows `background` when given, else the progress.
  void SetProgress(float progress, std::optional<float> background = std::nullopt);
  // Shows `from` at once (the background at `background` when given, else at `to`) and animates
  // towards `to`.
  void AnimateProgress(float from, float to, std::optional<float> background = std::nullopt);
  void SetFillSprite(const std::shared_ptr<host::Sprite>& sprite);
  void SetFillBarRarity(foundation::AnimalRarity rarity);

  bool IsAnimating() const { return _animationRoutine && IsRunningRoutine(*_animationRoutine); }

  // The fraction shown, every time it changes.
  host::Event<float> AnimationPercentageShownEvent;

 private:
  void SetFillAmount(float progress);
  void StopAnimation();
  host::Routine AnimationRoutine(float from, float to);

  std::optional<host::Routine> _animationRoutine;
};

class ProgressBarWithText : public ProgressBar {
 public:
  // Authored.
  host::Ref<VRNText> _label;

  using ProgressBar::AnimateProgress;
  using ProgressBar::SetProgress;
  // The label jumps to "current/maximum" at once while the bar animates from `from`.
  void SetProgress(int64_t current, int64_t maximum) { UpdateProgress(current, maximum); }
  void AnimateProgress(float from, int64_t current, int64_t maximum, std::optional<float> background = std::nullopt);
  // Shows current over maximum and answers the fraction: 0 (an empty bar) for a maximum of 0,
  // which has no fraction.
  float UpdateProgress(int64_t current, int64_t maximum);
};

}  // namespace fernwake::ui

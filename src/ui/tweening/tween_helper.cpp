/*
 * Moves a decimal from a start to a goal by evaluating a curve at elapsed time over duration.
 * TweenTo sets the two ends and the clock, then OnFrame advances the clock and hands CurrentValue
 * to the subclass's UpdateValue. There is no running flag: a tween runs while its clock is below
 * the finish time.
 */
#include "ui/tweening/tween_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/text/format.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/scalar.h"

namespace fernwake::ui::tweening {

namespace {

// A float as the decimal of its seven significant digits, as much as a float holds, without trailing
// zeros: a curve value of 0.1f counts as 0.1, not as the 0.100000001490116 of its binary form.
foundation::decimal FromSingle(float value) {
  // Zero and non-finite values have no finite logarithm, and casting that to int would be
  // undefined.
  if (value == 0.0f || !std::isfinite(value)) return foundation::decimal::FromDouble(value);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // 0.1f has magnitude -1, so seven decimals print 0.1000000, trimmed below to 0.1.
  const int decimals = std::clamp(6 - magnitude, 0, foundation::decimal::MaxScale);
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  std::string_view text(buffer, length > 0 ? static_cast<size_t>(std::min<int>(length, sizeof buffer - 1)) : 0);
  // Without a point the zeros are significant: 1000000 must not shrink to 1.
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  // Beyond the decimal range the conversion fails as it would for the double.
  if (std::optional<foundation::decimal> parsed = foundation::decimal::Parse(text)) return *parsed;
  return foundation::decimal::FromDouble(value);
}

}  // namespace

// Clock and finish time start equal, so nothing runs until TweenTo.
TweenHelper::TweenHelper(TweenHelperSettings settings)
    : _curve(std::move(settings.curve)),
      _tweenTime(settings.tweenTime),
      _finishTime(settings.tweenTime),
      _currentTime(settings.tweenTime) {}

foundation::decimal TweenHelper::CurrentValue() const {
  if (host::Approximately(_finishTime, 0.0f)) return _goalValue;
  const float c = _curve.Evaluate(_currentTime / _finishTime);
  if (!std::isfinite(c)) {
    host::EngineLog::Error("TweenHelper CurveResult is NaN after evaluating " +
                           foundation::formatting::ShortestText(_currentTime) + " / " +
                           foundation::formatting::ShortestText(_finishTime));
    return _goalValue;
  }
  // From 100 to 200, a curve value of 0.1f gives exactly 110.
  return _startValue + FromSingle(c) * (_goalValue - _startValue);
}

void TweenHelper::TweenTo(const decimal& startValue, const decimal& goalValue, float time) {
  _startValue = startValue;
  _goalValue = goalValue;
  _finishTime = time;
  if (host::Approximately(time, 0.0f)) {
    UpdateValue(goalValue);
    FinishedTweening();
  } else {
    // Nothing is shown yet; the first update comes from OnFrame, one frame delta in.
    _currentTime = 0;
  }
}

// No finite clock value is below the lowest float, so OnFrame returns early from now on.
void TweenHelper::StopTweening() { _finishTime = std::numeric_limits<float>::lowest(); }

void TweenHelper::FinishedTweening() { FinishedTweeningEvent.Raise(); }

void TweenHelper::OnFrame() {
  if (!(_currentTime < _finishTime)) return;
  _currentTime += host::Host::Get().clocks().deltaTime;
  UpdateValue(CurrentValue());
  if (_currentTime >= _finishTime) FinishedTweening();
}

}  // namespace fernwake::ui::tweening

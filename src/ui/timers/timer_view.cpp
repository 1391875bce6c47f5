/*
 * Puts the countdown loop in TimerView and leaves the kinds to supply the time left and, where
 * needed, the refresh period or the text. StartTimer leads through Show to ShowInternal, whose
 * routine rereads TimeLeftSeconds at each step, so a changed end takes effect without a restart.
 * Each derived StartTimer stores its own fields before calling the base, which reads them at once.
 */
#include "ui/timers/timer_view.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/native/device_time.h"

namespace fernwake::ui::timers {

using foundation::Localization;
using foundation::TimeSpan;

void TimerView::StartTimer(Action onFinished) {
  // Stored before Show, whose routine may already run its first step there.
  _onFinished = std::move(onFinished);
  Show();
  // Needed even when Show starts no routine: a timer whose end has passed still gets its label
  // written.
  UpdateTime(TimeLeftSeconds());
}

void TimerView::SetTimeText(foundation::LocalizedString text) {
  if (_s.timerLabel) _s.timerLabel->SetLocalizedString(std::move(text));
}

void TimerView::UpdateTime(float seconds) {
  const TimeSpan span = TimeSpan::FromSeconds(seconds);
  SetTimeText(_s.useShortTimeSpan ? Localization::ShortTimeSpan(span) : Localization::TimeSpan(span, false));
}

void TimerView::ShowInternal() {
  // Set before the first step runs inside StartRoutine: a step that finds no time left clears it.
  _timerRoutine = TimerRoutine();
  host::Routine routine = *_timerRoutine;
  StartRoutine(routine);
}

void TimerView::HideInternal() {
  if (_timerRoutine) StopRoutine(*_timerRoutine);
  _timerRoutine.reset();
  _onFinished = nullptr;
}

host::Routine TimerView::TimerRoutine() {
  for (;;) {
    const float left = TimeLeftSeconds();
    if (left > 0) {
      UpdateTime(left);
      co_yield host::Seconds{0.25 * RefreshTime()};
      continue;
    }
    UpdateTime(0);
    // Cleared before the finished action runs, so a routine started inside the action is not wiped
    // afterwards.
    _timerRoutine.reset();
    // Taken out first, so an action that starts the timer again keeps its own finished action.
    Action finished = std::move(_onFinished);
    _onFinished = nullptr;
    if (finished) finished();
    co_return;
  }
}

void DateTimeTimerView::SetEnd(foundation::DateTime endDateTime, bool useAntiCheatDateTime) {
  _endDateTime = foundation::DateTime::SpecifyKind(endDateTime, foundation::DateTimeKind::Utc);
  _useAntiCheatDateTime = useAntiCheatDateTime;
}

void DateTimeTimerView::StartTimer(foundation::DateTime endDateTime, bool useAntiCheatDateTime, Action onFinished) {
  SetEnd(endDateTime, useAntiCheatDateTime);
  TimerView::StartTimer(std::move(onFinished));
}

float DateTimeTimerView::TimeLeftSeconds() const {
  const foundation::DateTime now =
      _useAntiCheatDateTime ? foundation::TrustedClock::UtcNow()
                            : foundation::DateTime(host::DeviceTime::UtcNowTicks(), foundation::DateTimeKind::Utc);
  // An end 90 seconds ahead gives 90, one 5 seconds past gives 0.
  return static_cast<float>(std::max(0.0, (_endDateTime - now).TotalSeconds()));
}

void DateTimeFormatTimerView::StartTimer(foundation::DateTime endDateTime, std::string formatKey) {
  _formatKey = std::move(formatKey);
  DateTimeTimerView::StartTimer(endDateTime, true, nullptr);
}

void DateTimeFormatTimerView::UpdateTime(float seconds) {
  // Unlike the base text, this one asks for zero parts to be left out.
  SetTimeText(Localization::Format(Localization::Key(_formatKey),
                                   {Localization::TimeSpan(TimeSpan::FromSeconds(seconds), true)}));
}

void DateTimeCustomFormatTimerView::StartTimer(foundation::DateTime endDateTime, foundation::LocalizedString formatText,
                                               bool useAntiCheatDateTime) {
  _formatText = std::move(formatText);
  DateTimeTimerView::StartTimer(endDateTime, useAntiCheatDateTime, nullptr);
}

void DateTimeCustomFormatTimerView::UpdateTime(float seconds) {
  // An exception let through here would leave TimerRoutine and end the countdown.
  try {
    SetTimeText(Localization::Format(_formatText, {Localization::TimeSpan(TimeSpan::FromSeconds(seconds), true)}));
  } catch (const std::exception&) {
    host::EngineLog::Warning("[DateTimeCustomFormatTimerView] Could not format timer");
  }
}

void TimingTimerView::StartTimer(const foundation::IBaseTimeGroup& timeGroup, double endTime) {
  _timeGroup = &timeGroup;
  _endTime = endTime;
  TimerView::StartTimer(nullptr);
}

float TimingTimerView::TimeLeftSeconds() const {
  if (_timeGroup == nullptr) return 0;
  // With an end at 120, a clock at 100 gives 20 and one at 125 gives -5; the routine treats zero
  // and below alike as finished.
  return static_cast<float>(_endTime - _timeGroup->GetTime());
}

float TimingTimerView::RefreshTime() const {
  if (_timeGroup == nullptr) return 1;
  const double scale = _timeGroup->Scale();
  // A scale of 4 gives 0.25, so TimerRoutine waits 0.0625 seconds instead of 0.25. At 1 or below,
  // zero included, no division takes place.
  return scale > 1 ? static_cast<float>(1.0 / scale) : 1.0f;
}

}  // namespace fernwake::ui::timers

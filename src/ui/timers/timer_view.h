#pragma once
// Labels that count down to a moment. TimerView ticks its label from a routine while time is left
// (four times per refresh period), then shows zero and runs its finished action once; the view
// stays showing until StopTimer. Switching the object off stops the ticking and drops the finished
// action; switching it on again ticks without it. The kinds measure the time left against a
// date-time on the trusted or the device clock, or against a game clock.

#include <functional>
#include <optional>
#include <string>

#include "foundation/text/localized_string.h"
#include "foundation/time/time_group.h"
#include "foundation/values/date_time.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/text/vrn_text.h"
#include "ui/widgets/activatable_view.h"

namespace fernwake::ui::timers {

struct TimerViewSettings {
  host::Ref<VRNText> timerLabel{};
  // Only the largest unit instead of the two largest.
  bool useShortTimeSpan = false;
};

class TimerView : public widgets::ActivatableView {
 public:
  using Action = std::function<void()>;

  explicit TimerView(TimerViewSettings settings = {}) : _s(settings) {}

  // Keeps the action, shows the view (which starts ticking only when it was not showing, is live
  // and has time left), then sets the label once.
  void StartTimer(Action onFinished = nullptr);
  void StopTimer() { Hide(); }
  void SetTimeText(foundation::LocalizedString text);
  bool HasTimeRemaining() const { return TimeLeftSeconds() > 0; }
  bool IsTicking() const { return _timerRoutine.has_value(); }

  virtual float TimeLeftSeconds() const = 0;
  // Seconds between label refreshes, divided by four.
  virtual float RefreshTime() const { return 1; }
  virtual void UpdateTime(float seconds);

 protected:
  bool CanShow() const override { return HasTimeRemaining(); }
  void ShowInternal() override;
  void HideInternal() override;

  const host::Ref<VRNText>& timerLabel() const { return _s.timerLabel; }

 private:
  host::Routine TimerRoutine();

  TimerViewSettings _s;
  std::optional<host::Routine> _timerRoutine;
  Action _onFinished;
};

class DateTimeTimerView : public TimerView {
 public:
  using TimerView::StartTimer;
  explicit DateTimeTimerView(TimerViewSettings settings = {}) : TimerView(settings) {}

  // The end in UTC, on the trusted clock or the device's.
  void StartTimer(foundation::DateTime endDateTime, bool useAntiCheatDateTime, Action onFinished);

  // max(0, end − now).
  float TimeLeftSeconds() const override;
  const foundation::DateTime& EndDateTime() const { return _endDateTime; }

 protected:
  void SetEnd(foundation::DateTime endDateTime, bool useAntiCheatDateTime);

 private:
  foundation::DateTime _endDateTime;
  bool _useAntiCheatDateTime = true;
};

// The time left inside a translated format ("Ends in {0}").
class DateTimeFormatTimerView : public DateTimeTimerView {
 public:
  using DateTimeTimerView::StartTimer;
  explicit DateTimeFormatTimerView(TimerViewSettings settings = {}) : DateTimeTimerView(settings) {}

  // On the trusted clock, no finished action.
  void StartTimer(foundation::DateTime endDateTime, std::string formatKey);
  void UpdateTime(float seconds) override;

 private:
  std::string _formatKey;
};

// The time left inside a format given as a text value. A format that cannot take the time (it
// names an argument it does not get) is logged at every tick; the timer keeps running.
class DateTimeCustomFormatTimerView : public DateTimeTimerView {
 public:
  using DateTimeTimerView::StartTimer;
  explicit DateTimeCustomFormatTimerView(TimerViewSettings settings = {}) : DateTimeTimerView(settings) {}

  // No finished action.
  void StartTimer(foundation::DateTime endDateTime, foundation::LocalizedString formatText, bool useAntiCheatDateTime);
  void UpdateTime(float seconds) override;

 private:
  foundation::LocalizedString _formatText;
};

// Counts down on a game clock, which speed-ups scale: a clock four times as fast refreshes four
// times as often.
class TimingTimerView : public TimerView {
 public:
  using TimerView::StartTimer;
  explicit TimingTimerView(TimerViewSettings settings = {}) : TimerView(settings) {}

  // The clock must outlive the timer's run (until StopTimer or the view's end). No finished action.
  void StartTimer(const foundation::IBaseTimeGroup& timeGroup, double endTime);

  // end − the clock's time, not clamped; 0 before StartTimer.
  float TimeLeftSeconds() const override;
  // 1 ÷ scale for a clock faster than real time, else 1.
  float RefreshTime() const override;

 private:
  const foundation::IBaseTimeGroup* _timeGroup = nullptr;
  double _endTime = 0;
};

}  // namespace fernwake::ui::timers

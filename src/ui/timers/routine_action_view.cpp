/*
 * Ties a label to one action at a time through a raw pointer, a lifetime token and two end
 * subscriptions, set in Show and dropped in Deinit. UpdateTimer chooses between running the
 * one-second routine and showing zero. The routine looks the action up afresh at every step, so a
 * rebind, an unbind or the action's destruction reaches it without a restart.
 */
#include "ui/timers/routine_action_view.h"

#include "foundation/text/localization.h"

namespace fernwake::ui::timers {

using foundation::Localization;
using foundation::TimeSpan;

namespace {
foundation::RoutineActionDelegates::CompletedEventHandler EndedHandler(RoutineActionView* view,
                                                                       void (RoutineActionView::*method)(foundation::IRoutineAction&)) {
  return {view, method};
}
}  // namespace

const foundation::LocalizedString& RoutineActionView::FormatLocalizedString() {
  if (!_localizedString) {
    // An empty key stores a null text, which still fills the optional, so the choice is made once
    // and ShowTime falls back to the bare time.
    _localizedString = _s.formatLocalizationKey.empty() ? nullptr : Localization::Key(_s.formatLocalizationKey);
  }
  return *_localizedString;
}

void RoutineActionView::Show(foundation::IRoutineAction* routineAction, bool showObject) {
  if (showObject) gameObject().SetActive(true);
  // Unsubscribes from the former action before the pointer is overwritten; otherwise its end would
  // still call this view.
  Deinit();
  _routineAction = routineAction;
  // The lifetime can be watched only on a RoutineAction. For another implementation LiveAction
  // cannot notice destruction and returns the pointer as it is.
  auto* owned = dynamic_cast<foundation::RoutineAction*>(routineAction);
  _actionHasLifetime = owned != nullptr;
  _actionLifetime = owned != nullptr ? owned->Lifetime() : std::weak_ptr<const void>();
  if (_routineAction != nullptr) {
    _routineAction->SubscribeCompleted(EndedHandler(this, &RoutineActionView::OnActionEnded));
    _routineAction->SubscribeCancelled(EndedHandler(this, &RoutineActionView::OnActionEnded));
  }
  UpdateTimer();
}

void RoutineActionView::Hide(bool hideObject) {
  Deinit();
  if (hideObject) gameObject().SetActive(false);
}

foundation::IRoutineAction* RoutineActionView::LiveAction() const {
  if (_routineAction == nullptr || (_actionHasLifetime && _actionLifetime.expired())) return nullptr;
  return _routineAction;
}

void RoutineActionView::Deinit() {
  if (foundation::IRoutineAction* action = LiveAction()) {
    action->UnsubscribeCompleted(EndedHandler(this, &RoutineActionView::OnActionEnded));
    action->UnsubscribeCancelled(EndedHandler(this, &RoutineActionView::OnActionEnded));
  }
  _routineAction = nullptr;
  _actionHasLifetime = false;
  _actionLifetime.reset();
}

void RoutineActionView::UpdateTimer() {
  // A gone action shows zero, as an ended one does.
  if (_routineAction != nullptr && LiveAction() == nullptr) Deinit();
  if (_routineAction != nullptr && _routineAction->HasTimeLeft()) {
    // An inactive view starts nothing here; OnEnable calls again. A routine already running is
    // kept and picks up a new action at its next step.
    if (!_timerRoutine && isActiveAndEnabled()) {
      _timerRoutine = TimerRoutine();
      host::Routine routine = *_timerRoutine;
      StartRoutine(routine);
    }
    return;
  }
  if (_timerRoutine) StopRoutine(*_timerRoutine);
  _timerRoutine.reset();
  ShowTime(TimeSpan());
}

void RoutineActionView::OnActionEnded(foundation::IRoutineAction&) {
  UpdateTimer();
  Deinit();
}

void RoutineActionView::ShowTime(TimeSpan span) {
  if (!_s.timerLabel) return;
  foundation::LocalizedString time;
  switch (_s.timeSpanType) {
    case TimeSpanType::Full: time = Localization::FullTimeSpan(span, _s.hideWhenZero); break;
    case TimeSpanType::Short: time = Localization::ShortTimeSpan(span); break;
    case TimeSpanType::Normal:
    default: time = Localization::TimeSpan(span, _s.hideWhenZero); break;
  }
  const foundation::LocalizedString& format = FormatLocalizedString();
  _s.timerLabel->SetLocalizedString(format ? Localization::Format(format, {time}) : time);
}

host::Routine RoutineActionView::TimerRoutine() {
  co_yield host::NextFrame{};
  while (foundation::IRoutineAction* action = LiveAction()) {
    ShowTime(TimeSpan::FromSeconds(action->RemainingTimeSeconds()));
    co_yield host::Seconds{1.0};
  }
  // A pointer still set here means the action expired while bound, so zero is shown. After Deinit
  // it is null and the label keeps its last text.
  if (_routineAction != nullptr) {
    Deinit();
    ShowTime(TimeSpan());
  }
  _timerRoutine.reset();
}

void RoutineActionView::OnEnable() {
  if (_routineAction != nullptr) UpdateTimer();
}

void RoutineActionView::OnDisable() {
  // The host stops the routine itself.
  _timerRoutine.reset();
}

void RoutineActionView::OnDestroy() { Deinit(); }

}  // namespace fernwake::ui::timers

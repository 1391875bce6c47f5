/*
 * Stands in front of another routine action whose owner may disappear, passing on calls and
 * listening to its completed, cancelled and rescheduled events. Bind attaches it and Unbind
 * detaches it; the other methods ask Target() afresh on each call and handle a null answer
 * themselves.
 */
#include "views/hud/guarded_routine_action.h"

#include <utility>

namespace fernwake::views {

void GuardedRoutineAction::Bind(foundation::IRoutineAction* action, std::weak_ptr<const void> ownerLifetime) {
  // Detaching first keeps a second Bind to the same action from subscribing twice. A null action
  // or an expired lifetime, which includes an empty weak pointer, then leaves the guard unbound.
  Unbind();
  if (action == nullptr || ownerLifetime.expired()) return;
  _target = action;
  _ownerLifetime = std::move(ownerLifetime);
  _target->SubscribeCompleted({this, &GuardedRoutineAction::OnCompleted});
  _target->SubscribeCancelled({this, &GuardedRoutineAction::OnCancelled});
  _target->SubscribeRescheduled({this, &GuardedRoutineAction::OnRescheduled});
}

void GuardedRoutineAction::Unbind() {
  if (foundation::IRoutineAction* target = Target()) {
    // The object and method pairs must match those used in Bind, or the handlers would stay
    // subscribed.
    target->UnsubscribeCompleted({this, &GuardedRoutineAction::OnCompleted});
    target->UnsubscribeCancelled({this, &GuardedRoutineAction::OnCancelled});
    target->UnsubscribeRescheduled({this, &GuardedRoutineAction::OnRescheduled});
  }
  // Cleared even when there was no target to unsubscribe from, so the old pointer is not kept.
  _target = nullptr;
  _ownerLifetime.reset();
}

std::optional<foundation::DateTime> GuardedRoutineAction::EndTime() const {
  const foundation::IRoutineAction* target = Target();
  return target != nullptr ? target->EndTime() : std::nullopt;
}

foundation::TimeSpan GuardedRoutineAction::TimeLeft() const {
  const foundation::IRoutineAction* target = Target();
  // The one query that throws without a target; RemainingTimeSeconds answers 0.0 and EndTime no
  // value, so callers unsure of the target should use those.
  if (target == nullptr) throw foundation::RoutineActionNotRunningError("The action's owner has gone.");
  return target->TimeLeft();
}

bool GuardedRoutineAction::HasTimeLeft() const {
  const foundation::IRoutineAction* target = Target();
  return target != nullptr && target->HasTimeLeft();
}

bool GuardedRoutineAction::IsRunning() const {
  const foundation::IRoutineAction* target = Target();
  return target != nullptr && target->IsRunning();
}

double GuardedRoutineAction::RemainingTimeSeconds() const {
  const foundation::IRoutineAction* target = Target();
  return target != nullptr ? target->RemainingTimeSeconds() : 0.0;
}

void GuardedRoutineAction::Reschedule(foundation::DateTime endTime) {
  // Without a target the request is dropped silently, as in the other commands below.
  if (foundation::IRoutineAction* target = Target()) target->Reschedule(endTime);
}

void GuardedRoutineAction::Reschedule(double delay) {
  if (foundation::IRoutineAction* target = Target()) target->Reschedule(delay);
}

void GuardedRoutineAction::CancelAction() {
  if (foundation::IRoutineAction* target = Target()) target->CancelAction();
}

void GuardedRoutineAction::CompleteAction() {
  if (foundation::IRoutineAction* target = Target()) target->CompleteAction();
}

}  // namespace fernwake::views

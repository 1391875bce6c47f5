#pragma once
// A stand-in for a routine action whose owner may go without a word: a HUD button's countdown
// shows the timer of a boost or of a live event, and the boost or the event can be destroyed
// before the button hears of it (the game released ahead of the scene, an event dropped from the
// running events before its organizer announces its new state). The countdown binds this instead;
// it forwards to the real action while the owner lives, and afterwards reads as stopped.

#include <memory>
#include <optional>

#include "foundation/routines/routine_action.h"
#include "host/core/event.h"

namespace fernwake::views {

class GuardedRoutineAction final : public foundation::IRoutineAction {
 public:
  GuardedRoutineAction() = default;
  ~GuardedRoutineAction() override { Unbind(); }
  GuardedRoutineAction(const GuardedRoutineAction&) = delete;
  GuardedRoutineAction& operator=(const GuardedRoutineAction&) = delete;

  // Follows the action (none: nothing) while its owner's lifetime lasts.
  void Bind(foundation::IRoutineAction* action, std::weak_ptr<const void> ownerLifetime);
  void Unbind();
  // The action, none once its owner went.
  foundation::IRoutineAction* Target() const { return _ownerLifetime.expired() ? nullptr : _target; }

  std::optional<foundation::DateTime> EndTime() const override;
  foundation::TimeSpan TimeLeft() const override;
  bool HasTimeLeft() const override;
  bool IsRunning() const override;
  double RemainingTimeSeconds() const override;
  void SubscribeCompleted(foundation::RoutineActionDelegates::CompletedEventHandler handler) override {
    _completed.Subscribe(std::move(handler));
  }
  void UnsubscribeCompleted(const foundation::RoutineActionDelegates::CompletedEventHandler& handler) override {
    _completed.Unsubscribe(handler);
  }
  void SubscribeCancelled(foundation::RoutineActionDelegates::CancelledEventHandler handler) override {
    _cancelled.Subscribe(std::move(handler));
  }
  void UnsubscribeCancelled(const foundation::RoutineActionDelegates::CancelledEventHandler& handler) override {
    _cancelled.Unsubscribe(handler);
  }
  void SubscribeRescheduled(foundation::RoutineActionDelegates::RescheduledEventHandler handler) override {
    _rescheduled.Subscribe(std::move(handler));
  }
  void UnsubscribeRescheduled(const foundation::RoutineActionDelegates::RescheduledEventHandler& handler) override {
    _rescheduled.Unsubscribe(handler);
  }
  void Reschedule(foundation::DateTime endTime) override;
  void Reschedule(double delay) override;
  void CancelAction() override;
  void CompleteAction() override;

 private:
  void OnCompleted(foundation::IRoutineAction&) { _completed.Raise(*this); }
  void OnCancelled(foundation::IRoutineAction&) { _cancelled.Raise(*this); }
  void OnRescheduled(foundation::IRoutineAction&) { _rescheduled.Raise(*this); }

  foundation::IRoutineAction* _target = nullptr;
  std::weak_ptr<const void> _ownerLifetime;
  host::Event<foundation::IRoutineAction&> _completed;
  host::Event<foundation::IRoutineAction&> _cancelled;
  host::Event<foundation::IRoutineAction&> _rescheduled;
};

}  // namespace fernwake::views

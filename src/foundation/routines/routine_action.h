#pragma once
// An action that runs once at an end time measured on the trusted clock: it survives saving and
// loading, can be completed early, cancelled or moved, and reports each of these through events.
// Boosts, event end timers, schedules and task timers are built on it.
//
// The end time is compared with the trusted clock once per frame, so an action whose end passed
// while the game was closed or in the background completes at the first check after it returns.
//
// Stored form: a RoutineActionRecord ("StartTime", "EndTime"; a key is absent when its value is);
// the save tree's codec lives with the persistence layer. Main thread only. The routine runner
// must outlive the action.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "foundation/values/date_time.h"
#include "host/core/delegate.h"
#include "host/core/event.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {

class RoutineRunner;
class IRoutineAction;

namespace RoutineActionDelegates {
using CompletedEventHandler = host::Delegate<void(IRoutineAction& routineAction)>;
using CancelledEventHandler = host::Delegate<void(IRoutineAction& routineAction)>;
using RescheduledEventHandler = host::Delegate<void(IRoutineAction& routineAction)>;
}  // namespace RoutineActionDelegates

// Reading the time left of an action that is not running.
class RoutineActionNotRunningError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class IRoutineAction {
 public:
  virtual ~IRoutineAction() = default;
  virtual std::optional<DateTime> EndTime() const = 0;
  // Throws RoutineActionNotRunningError when not running.
  virtual TimeSpan TimeLeft() const = 0;
  virtual bool HasTimeLeft() const = 0;
  virtual bool IsRunning() const = 0;
  virtual double RemainingTimeSeconds() const = 0;
  virtual void SubscribeCompleted(RoutineActionDelegates::CompletedEventHandler handler) = 0;
  virtual void UnsubscribeCompleted(const RoutineActionDelegates::CompletedEventHandler& handler) = 0;
  virtual void SubscribeCancelled(RoutineActionDelegates::CancelledEventHandler handler) = 0;
  virtual void UnsubscribeCancelled(const RoutineActionDelegates::CancelledEventHandler& handler) = 0;
  virtual void SubscribeRescheduled(RoutineActionDelegates::RescheduledEventHandler handler) = 0;
  virtual void UnsubscribeRescheduled(const RoutineActionDelegates::RescheduledEventHandler& handler) = 0;
  virtual void Reschedule(DateTime endTime) = 0;
  virtual void Reschedule(double delay) = 0;
  virtual void CancelAction() = 0;
  virtual void CompleteAction() = 0;
};

struct RoutineActionRecord {
  std::optional<DateTime> StartTime;
  std::optional<DateTime> EndTime;
};

class RoutineAction final : public IRoutineAction {
 public:
  static constexpr const char* StartTimeKey = "StartTime";
  static constexpr const char* EndTimeKey = "EndTime";
  using CompleteCallback = std::function<void()>;

  // Due `delayInSeconds` from now (rounded to the millisecond).
  RoutineAction(RoutineRunner* routineRunner, double delayInSeconds, CompleteCallback completeAction);
  RoutineAction(RoutineRunner* routineRunner, DateTime endTime, CompleteCallback completeAction);
  // Rebuilt from storage: waits again for the stored end time. An action stored without an end
  // time was already completed or cancelled: it stays stopped, so its reward is not paid twice.
  RoutineAction(const RoutineActionRecord& storage, RoutineRunner* routineRunner, CompleteCallback completeAction);
  ~RoutineAction() override;
  RoutineAction(const RoutineAction&) = delete;
  RoutineAction& operator=(const RoutineAction&) = delete;

  std::optional<DateTime> StartTime() const { return _startTime; }
  // Expires with the action, also when its owner lets it go inside its own completion.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }
  std::optional<DateTime> EndTime() const override { return _endTime; }
  TimeSpan TimeLeft() const override;
  bool HasTimeLeft() const override { return RemainingTimeSeconds() > 0; }
  bool IsRunning() const override { return _endTime.has_value(); }
  double RemainingTimeSeconds() const override;

  void SubscribeCompleted(RoutineActionDelegates::CompletedEventHandler handler) override {
    CompletedEvent.Subscribe(std::move(handler));
  }
  void UnsubscribeCompleted(const RoutineActionDelegates::CompletedEventHandler& handler) override {
    CompletedEvent.Unsubscribe(handler);
  }
  void SubscribeCancelled(RoutineActionDelegates::CancelledEventHandler handler) override {
    CancelledEvent.Subscribe(std::move(handler));
  }
  void UnsubscribeCancelled(const RoutineActionDelegates::CancelledEventHandler& handler) override {
    CancelledEvent.Unsubscribe(handler);
  }
  void SubscribeRescheduled(RoutineActionDelegates::RescheduledEventHandler handler) override {
    RescheduledEvent.Subscribe(std::move(handler));
  }
  void UnsubscribeRescheduled(const RoutineActionDelegates::RescheduledEventHandler& handler) override {
    RescheduledEvent.Unsubscribe(handler);
  }

  // Moves the end time. A running action's wait sees it at its next check; a stopped action gets
  // an end time but no wait, so it completes only through CompleteAction.
  void Reschedule(DateTime endTime) override;
  void Reschedule(double delay) override;
  // Stops, then raises CancelledEvent (also when not running); the completion is not called.
  void CancelAction() override;
  // Completes now when running; nothing otherwise.
  void CompleteAction() override;

  RoutineActionRecord Serialize() const;

  host::Event<IRoutineAction&> CompletedEvent;
  host::Event<IRoutineAction&> CancelledEvent;
  host::Event<IRoutineAction&> RescheduledEvent;

 private:
  void Start();
  void Stop();
  void Complete();
  host::Routine ActionRoutine();

  std::optional<DateTime> _startTime;
  std::optional<DateTime> _endTime;
  RoutineRunner* _routineRunner;
  CompleteCallback _completeAction;
  std::optional<host::Routine> _actionRoutine;
  // Cleared when the action goes away, so a completion callback may release its owner's action.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  // Held by the action alone, unlike the flag, which its completion holds while it runs.
  std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
};

namespace routine_detail {
// Trusted now plus some seconds rounded to the millisecond; a delay that is not a finite number is
// logged and taken as 0, and the result stays inside the calendar.
DateTime TrustedNowPlus(double seconds, const char* owner);
}  // namespace routine_detail

}  // namespace fernwake::foundation

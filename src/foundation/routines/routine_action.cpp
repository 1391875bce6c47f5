/*
 * Turns a delay or an end time into a wait on a routine runner, then completes the action once the
 * trusted clock has reached the end. The stored end time doubles as the running flag: cancelling
 * and completing both go through Stop, which clears it and takes the routine off the runner. The
 * wait rereads the end time at each check, so moving it needs no restart.
 */
#include "foundation/routines/routine_action.h"

#include <cmath>
#include <memory>
#include <string>

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::foundation {
namespace routine_detail {

DateTime TrustedNowPlus(double seconds, const char* owner) {
  if (!std::isfinite(seconds)) {
    host::EngineLog::Error(std::string("[") + owner + "] A delay must be a finite number of seconds; got " +
                           std::to_string(seconds) + ". Using 0.");
    seconds = 0;
  }
  DateTime now = TrustedClock::UtcNow();
  // Rounded to whole milliseconds before scaling: 2.0006 s gives 2000.6, then 2001 ms worth of
  // ticks.
  double ticks = std::round(seconds * 1000.0) * static_cast<double>(TimeSpan::TicksPerMillisecond);
  // The range is tested in double before any cast, because casting a double that does not fit
  // int64_t is undefined. A delay of 1e300 s, or one whose product becomes infinite, ends at
  // MaxTicks.
  double target = static_cast<double>(now.Ticks()) + ticks;
  int64_t result;
  if (target <= 0) result = DateTime::MinTicks;
  else if (target >= static_cast<double>(DateTime::MaxTicks)) result = DateTime::MaxTicks;
  else result = now.Ticks() + static_cast<int64_t>(ticks);
  // A double is exact for whole numbers only up to 2^53, so the test above can let through a sum
  // slightly out of range; the integer sum is clamped again.
  if (result < DateTime::MinTicks) result = DateTime::MinTicks;
  if (result > DateTime::MaxTicks) result = DateTime::MaxTicks;
  return DateTime(result, DateTimeKind::Utc);
}

}  // namespace routine_detail

namespace {

// Asked once per frame: keeps the routine waiting while the predicate holds.
class WaitWhile final : public host::WaitObject {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool KeepWaiting() override { return predicate_(); }

 private:
  std::function<bool()> predicate_;
};

}  // namespace

RoutineAction::RoutineAction(RoutineRunner* routineRunner, double delayInSeconds, CompleteCallback completeAction)
    : RoutineAction(routineRunner, routine_detail::TrustedNowPlus(delayInSeconds, "RoutineAction"),
                    std::move(completeAction)) {}

RoutineAction::RoutineAction(RoutineRunner* routineRunner, DateTime endTime, CompleteCallback completeAction)
    : _startTime(TrustedClock::UtcNow()),
      _endTime(endTime),
      _routineRunner(routineRunner),
      _completeAction(std::move(completeAction)) {
  Start();
}

RoutineAction::RoutineAction(const RoutineActionRecord& storage, RoutineRunner* routineRunner,
                             CompleteCallback completeAction)
    : _startTime(storage.StartTime),
      _endTime(storage.EndTime),
      _routineRunner(routineRunner),
      _completeAction(std::move(completeAction)) {
  if (_endTime) Start();
}

RoutineAction::~RoutineAction() {
  *_alive = false;
  // The waiting routine refers to this action: it must not outlive it.
  if (_actionRoutine && _routineRunner) _routineRunner->StopRoutine(*_actionRoutine);
}

// Goes negative between the end time and the check that completes the action; RemainingTimeSeconds
// gives 0 there.
TimeSpan RoutineAction::TimeLeft() const {
  if (!_endTime) throw RoutineActionNotRunningError("The action is not running; it has no time left.");
  return *_endTime - TrustedClock::UtcNow();
}

double RoutineAction::RemainingTimeSeconds() const {
  if (!_endTime) return 0;
  TimeSpan left = *_endTime - TrustedClock::UtcNow();
  return left.Ticks() <= 0 ? 0.0 : left.TotalSeconds();
}

void RoutineAction::Reschedule(DateTime endTime) {
  _endTime = endTime;
  RescheduledEvent.Raise(*this);
}

void RoutineAction::Reschedule(double delay) { Reschedule(routine_detail::TrustedNowPlus(delay, "RoutineAction")); }

void RoutineAction::CancelAction() {
  Stop();
  CancelledEvent.Raise(*this);
}

void RoutineAction::CompleteAction() {
  if (IsRunning()) Complete();
}

RoutineActionRecord RoutineAction::Serialize() const { return RoutineActionRecord{_startTime, _endTime}; }

void RoutineAction::Start() {
  if (!_routineRunner) return;  // no runner: completes only through CompleteAction
  host::Routine routine = ActionRoutine();
  _actionRoutine = routine;
  _routineRunner->StartRoutine(routine);
}

void RoutineAction::Stop() {
  if (_actionRoutine) {
    host::Routine routine = *_actionRoutine;
    _actionRoutine.reset();
    if (_routineRunner) _routineRunner->StopRoutine(routine);
  }
  _endTime.reset();
}

void RoutineAction::Complete() {
  // Stopped first, so the callback and the handlers find the action not running, and a
  // CompleteAction call from inside them does nothing.
  Stop();
  std::shared_ptr<bool> alive = _alive;
  if (_completeAction) {
    CompleteCallback completeAction = _completeAction;  // the callback may destroy this action
    completeAction();
  }
  if (*alive) CompletedEvent.Raise(*this);
}

host::Routine RoutineAction::ActionRoutine() {
  co_yield std::make_shared<WaitWhile>([this] { return RemainingTimeSeconds() > 0; });
  // Emptied before Complete, whose Stop would otherwise ask the runner to stop the routine that is
  // executing this line.
  _actionRoutine.reset();
  Complete();
}

}  // namespace fernwake::foundation

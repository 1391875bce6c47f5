#pragma once
// The engagement analytics tick: every minute of real time, and when the game pauses or quits, the
// time played since the last tick goes out as "tq_engagement" in whole milliseconds of the trusted
// clock. The game calls the send and reset operations itself on pause, resume and quit.

#include <optional>

#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class EngagementTracker {
 public:
  static constexpr float EventWaitTimeSeconds = 60.0f;

  // Starts the tick on the runner (which must outlive the tracker); the first tick comes at once.
  explicit EngagementTracker(foundation::RoutineRunner& routineRunner);
  ~EngagementTracker();
  EngagementTracker(const EngagementTracker&) = delete;
  EngagementTracker& operator=(const EngagementTracker&) = delete;

  // Sends the time since the last send (nothing when none has passed) and starts counting anew.
  void SendEngagementEvent();
  // Starts counting anew without sending (back from the background).
  void ResetLastEventSentTime();
  void ApplicationPaused(bool paused);
  void ApplicationQuit() { SendEngagementEvent(); }

 private:
  host::Routine TickRoutine();

  foundation::RoutineRunner& _routineRunner;
  foundation::DateTime _lastEventSentTime;
  std::optional<host::Routine> _tick;
};

}  // namespace fernwake::app

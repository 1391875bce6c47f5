#pragma once
// Delayed, next-frame and repeating calls of an action for any routine host (a scene component),
// keyed by the action in one table shared by every host. Main thread only.

#include <cstdint>

#include "host/core/delegate.h"
#include "host/routines/routine.h"
#include "host/routines/routine_host.h"

namespace fernwake::foundation {

class ActionInvoker {
 public:
  ActionInvoker() = delete;

  // Calls the action once after `time` seconds (real unscaled seconds when `realtime`, else scaled).
  static void Invoke(host::RoutineHost& host, host::Action action, float time, bool realtime);
  // Calls the action once on the next frame.
  static void InvokeNextFrame(host::RoutineHost& host, host::Action action);
  // Calls the action after `time` seconds, then every `repeatRate` seconds until cancelled.
  static void InvokeRepeating(host::RoutineHost& host, host::Action action, float time, float repeatRate,
                              bool realtime);
  static bool IsInvoking(host::RoutineHost& host, const host::Action& action);
  // Stops the action's pending schedule on the host and forgets it; nothing when none is pending.
  static void CancelInvoke(host::RoutineHost& host, const host::Action& action);

  // Forgets every entry (the host's routines are dropped by the host's own reset).
  static void ResetForTesting();

  // A wait of `seconds` as a routine yield: at least one frame, so that a zero, negative or NaN
  // delay never resumes in the step that asked for it.
  static host::Yield Wait(float seconds, bool realtime);
};

}  // namespace fernwake::foundation

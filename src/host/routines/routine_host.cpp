/*
 * Passes each request on to the host with this object as the owner, so the object keeps no routine
 * list itself and stops or counts only routines started on it.
 */
#include "host/routines/routine_host.h"

#include "host/core/log.h"
#include "host/loop/host.h"

namespace host {

// The scheduler holds the owner as a raw pointer, so its routines must be stopped before this
// address becomes invalid or is reused.
RoutineHost::~RoutineHost() { Host::Get().StopAllRoutines(this); }

bool RoutineHost::StartRoutine(Routine routine) {
  if (!CanRunRoutines()) {
    EngineLog::Error("Routine '" + routine.Text() + "' couldn't be started because " + RoutineHostText() +
                     " is inactive or disabled.");
    return false;
  }
  Host::Get().StartRoutine(std::move(routine), this);
  return true;
}

bool RoutineHost::StopRoutine(const Routine& routine) { return Host::Get().StopRoutine(routine, this); }

void RoutineHost::StopAllRoutines() { Host::Get().StopAllRoutines(this); }

size_t RoutineHost::RunningRoutines() const { return Host::Get().RunningRoutines(this); }

bool RoutineHost::IsRunningRoutine(const Routine& routine) const {
  return Host::Get().IsRunningRoutine(routine, this);
}

}  // namespace host

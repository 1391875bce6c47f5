#pragma once
// The routine facility of an object: routines started on it run on the host's scheduler and stop
// when the object stops running them (a behaviour: when it is disabled or destroyed).

#include <cstddef>
#include <string>

#include "host/routines/routine.h"

namespace host {

class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;
  virtual ~RoutineHost();

  // Runs the routine's first step inside this call, then resumes it frame by frame. Refused with an
  // error when this host cannot run routines now (an inactive or disabled behaviour).
  bool StartRoutine(Routine routine);
  // Stops a routine started here; it never resumes unless started again, which continues it.
  bool StopRoutine(const Routine& routine);
  void StopAllRoutines();
  size_t RunningRoutines() const;
  bool IsRunningRoutine(const Routine& routine) const;

 protected:
  virtual bool CanRunRoutines() const { return true; }
  // Names this host in the refusal message.
  virtual std::string RoutineHostText() const { return "routine host"; }
};

}  // namespace host

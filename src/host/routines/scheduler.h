#pragma once
// The host's routine facility: runs started routines in start order, each resuming once what it
// waits for is over. The host calls RunPhase in its routine phase and again, for routines waiting
// for the end of the frame, in its end-of-frame phase.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/routines/routine.h"

namespace host {

class RoutineHost;

// The clocks a routine's waits are measured on, as seen at one moment.
struct RoutineClock {
  int64_t frame = 0;          // frames begun so far
  double time = 0;            // scaled seconds
  double realtime = 0;        // real seconds since start
  bool beforeEndOfFrame = false;  // inside a frame, before its end-of-frame phase
};

class RoutineScheduler {
 public:
  enum class Phase { Routines, EndOfFrame };

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step now; it is then scheduled until it ends or is stopped.
  void Start(Routine routine, const RoutineHost* owner, const RoutineClock& now);
  // Stops the first running start of the routine by the owner; it never resumes from that start.
  // False when it was not running there.
  bool Stop(const Routine& routine, const RoutineHost* owner);
  void StopAll(const RoutineHost* owner);
  void Clear();

  void RunPhase(Phase phase, const RoutineClock& now);

  // Running routines (of one owner, or of all when owner is nullptr).
  size_t Count(const RoutineHost* owner = nullptr) const;
  bool IsRunning(const Routine& routine, const RoutineHost* owner) const;

 private:
  struct Slot;
  void Advance(Slot& slot, const RoutineClock& now);
  void Wait(Slot& slot, const Yield& what, const RoutineClock& now);
  bool Ready(Slot& slot, Phase phase, const RoutineClock& now);
  void Compact();

  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<std::unique_ptr<Slot>> dead_;  // only filled and emptied inside Compact
  // How many slots (running or ended, not yet compacted away) each owner has: stopping the routines
  // of an owner that has none, as most behaviours switched off do, reads no slot.
  std::unordered_map<const RoutineHost*, size_t> owned_;
  int iterating_ = 0;
};

}  // namespace host

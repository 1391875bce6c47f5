#include "host/routines/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "host/core/log.h"
#include "host/routines/async_op.h"

namespace host {

namespace {
// Frame deltas are floats summed in double: allow for their rounding when a timed wait ends.
constexpr double kTimeSlack = 1e-7;

void LogException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    EngineLog::Exception(e.what());
  } catch (...) {
    EngineLog::Exception("unknown exception");
  }
}
}  // namespace

struct RoutineScheduler::Slot {
  const RoutineHost* owner = nullptr;
  // The started routine first, then the nested routines it is running, innermost last.
  std::vector<Routine> stack;
  Yield wait = NextFrame{};
  int64_t frame = 0;       // frame in which the wait began
  bool early = false;      // the wait began inside a frame, before its end-of-frame phase
  double until = 0;        // end of a timed wait
  bool ended = false;      // finished, failed or stopped: never advanced again
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::Start(Routine routine, const RoutineHost* owner, const RoutineClock& now) {
  auto slot = std::make_unique<Slot>();
  slot->owner = owner;
  slot->stack.push_back(std::move(routine));
  Slot& ref = *slot;
  slots_.push_back(std::move(slot));
  ++owned_[owner];
  ++iterating_;
  Advance(ref, now);
  --iterating_;
  Compact();
}

namespace {
// Innermost first, as an unwinding would.
void NotifyStopped(const std::vector<Routine>& stack) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->NotifyStopped();
}
}  // namespace

bool RoutineScheduler::Stop(const Routine& routine, const RoutineHost* owner) {
  if (!owned_.contains(owner)) return false;
  for (auto& slot : slots_) {
    if (!slot->ended && slot->owner == owner && slot->stack.front() == routine) {
      slot->ended = true;
      const std::vector<Routine> stack = slot->stack;
      Compact();
      NotifyStopped(stack);
      return true;
    }
  }
  return false;
}

void RoutineScheduler::StopAll(const RoutineHost* owner) {
  if (!owned_.contains(owner)) return;
  std::vector<std::vector<Routine>> stopped;
  bool anyEnded = false;
  for (auto& slot : slots_) {
    if (slot->owner == owner && !slot->ended) {
      slot->ended = true;
      stopped.push_back(slot->stack);
    }
    anyEnded = anyEnded || slot->ended;
  }
  // Behaviours switched off with nothing running are common (a sprite that stops animating):
  // with no slot ended there is nothing to compact.
  if (anyEnded) Compact();
  for (const auto& stack : stopped) NotifyStopped(stack);
}

void RoutineScheduler::Clear() {
  for (auto& slot : slots_) slot->ended = true;
  Compact();
}

size_t RoutineScheduler::Count(const RoutineHost* owner) const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) {
    return !s->ended && (owner == nullptr || s->owner == owner);
  }));
}

bool RoutineScheduler::IsRunning(const Routine& routine, const RoutineHost* owner) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) {
    return !s->ended && s->owner == owner && s->stack.front() == routine;
  });
}

void RoutineScheduler::RunPhase(Phase phase, const RoutineClock& now) {
  ++iterating_;
  // Routines started during the phase have run their first step already; they wait for later.
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    Slot& slot = *slots_[i];
    if (slot.ended) continue;
    bool ready = false;
    try {
      ready = Ready(slot, phase, now);
    } catch (...) {
      LogException(std::current_exception());
      slot.ended = true;
      continue;
    }
    if (ready) Advance(slot, now);
  }
  --iterating_;
  Compact();
}

bool RoutineScheduler::Ready(Slot& slot, Phase phase, const RoutineClock& now) {
  const bool endOfFrame = std::holds_alternative<EndOfFrame>(slot.wait);
  if (phase == Phase::EndOfFrame) {
    return endOfFrame && (slot.frame < now.frame || (slot.frame == now.frame && slot.early));
  }
  if (endOfFrame || slot.frame >= now.frame) return false;
  return std::visit(
      [&](const auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, Seconds>) {
          return now.time + kTimeSlack >= slot.until;
        } else if constexpr (std::is_same_v<W, RealSeconds>) {
          return now.realtime + kTimeSlack >= slot.until;
        } else if constexpr (std::is_same_v<W, std::shared_ptr<WaitObject>>) {
          return !w || !w->KeepWaiting();
        } else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOp>>) {
          return !w || w->IsDone();
        } else {
          return true;  // NextFrame (a nested routine never is a wait)
        }
      },
      slot.wait);
}

void RoutineScheduler::Advance(Slot& slot, const RoutineClock& now) {
  while (!slot.ended) {
    Routine top = slot.stack.back();  // a copy: the step may change the stack's owner
    bool more = false;
    try {
      more = top.MoveNext();
    } catch (...) {
      LogException(std::current_exception());
      slot.ended = true;
      return;
    }
    if (slot.ended) return;  // stopped during its own step
    if (!more) {
      // A nested routine that ends resumes its parent in the same phase.
      slot.stack.pop_back();
      if (slot.stack.empty()) slot.ended = true;
      continue;
    }
    const Yield& what = top.Current();
    if (const Routine* child = std::get_if<Routine>(&what)) {
      slot.stack.push_back(*child);  // started at once
      continue;
    }
    Wait(slot, what, now);
    return;
  }
}

void RoutineScheduler::Wait(Slot& slot, const Yield& what, const RoutineClock& now) {
  slot.wait = what;
  slot.frame = now.frame;
  slot.early = now.beforeEndOfFrame;
  if (const Seconds* s = std::get_if<Seconds>(&what)) slot.until = now.time + s->seconds;
  if (const RealSeconds* s = std::get_if<RealSeconds>(&what)) slot.until = now.realtime + s->seconds;
}

void RoutineScheduler::Compact() {
  if (iterating_ > 0) return;
  auto firstEnded = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->ended; });
  if (firstEnded == slots_.end()) return;
  // Move the ended slots out first, keeping the others in order: dropping a routine's frame may
  // run destructors that call back in. In place, into a list kept between calls, so that a routine
  // ending allocates nothing.
  auto write = firstEnded;
  for (auto read = firstEnded; read != slots_.end(); ++read) {
    if (!(*read)->ended) {
      *write++ = std::move(*read);
      continue;
    }
    if (auto owned = owned_.find((*read)->owner); owned != owned_.end() && --owned->second == 0) owned_.erase(owned);
    dead_.push_back(std::move(*read));
  }
  slots_.erase(write, slots_.end());
  ++iterating_;
  dead_.clear();
  --iterating_;
}

}  // namespace host

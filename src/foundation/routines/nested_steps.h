#pragma once
// Steps a routine together with the nested routines it yields, innermost first, the way the host's
// scheduler would: a nested routine starts at once and, when it ends, its parent goes on in the
// same step. The runners' wrapping routines step their caller's routine through this, so that an
// exception from a nested routine reaches the wrapper (which then forgets the routine) instead of
// ending the wrapper inside the scheduler before it can clean up.

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "host/routines/routine.h"

namespace fernwake::foundation::detail {

class NestedSteps {
 public:
  explicit NestedSteps(host::Routine routine) { stack_.push_back(std::move(routine)); }

  // Runs to the next wait that is not a nested routine; false once the outer routine has ended.
  // A routine's exception is passed on to the caller.
  bool MoveNext() {
    while (!stack_.empty()) {
      host::Routine top = stack_.back();  // a copy: the step may drop other handles to it
      if (!top.MoveNext()) {
        stack_.pop_back();
        continue;
      }
      if (const auto* child = std::get_if<host::Routine>(&top.Current())) {
        stack_.push_back(*child);
        continue;
      }
      return true;
    }
    return false;
  }

  // The innermost routine's wait; valid after MoveNext answered true.
  const host::Yield& Current() const { return stack_.back().Current(); }

 private:
  std::vector<host::Routine> stack_;
};

// One step of a runner's wrapper around its caller's routine: runs to the next wait, passing over
// custom waits that are already over when `skipFinishedWaits` is set (they then cost no frame).
// False once the routine has ended. When the routine throws, `forget` runs first (so the runner
// no longer counts the routine as started) and the exception goes on to the scheduler.
template <class Forget>
bool StepWrapped(NestedSteps& steps, bool skipFinishedWaits, Forget&& forget) {
  try {
    bool advanced = steps.MoveNext();
    while (skipFinishedWaits && advanced) {
      const auto* wait = std::get_if<std::shared_ptr<host::WaitObject>>(&steps.Current());
      if (wait == nullptr || *wait == nullptr || (*wait)->KeepWaiting()) break;
      advanced = steps.MoveNext();
    }
    return advanced;
  } catch (...) {
    forget();
    throw;
  }
}

}  // namespace fernwake::foundation::detail

#include "foundation/routines/action_invoker.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "host/core/log.h"

namespace fernwake::foundation {

namespace {

struct Entry {
  host::Routine routine;
  // Which schedule of the action the entry belongs to: a routine of an earlier, overridden schedule
  // finds a different number and ends without calling or removing anything.
  uint64_t schedule = 0;
};

// Main-thread state, but guarded anyway so that a query from another thread is never a data race.
std::mutex g_mutex;
std::unordered_map<host::Action, Entry> g_invokeMethods;
uint64_t g_nextSchedule = 1;

bool IsCurrent(const host::Action& action, uint64_t schedule) {
  std::lock_guard lock(g_mutex);
  auto it = g_invokeMethods.find(action);
  return it != g_invokeMethods.end() && it->second.schedule == schedule;
}

// Removes the entry when it is still this schedule's; true when it was.
bool TakeIfCurrent(const host::Action& action, uint64_t schedule) {
  std::optional<host::Routine> removed;  // destroyed outside the lock
  std::lock_guard lock(g_mutex);
  auto it = g_invokeMethods.find(action);
  if (it == g_invokeMethods.end() || it->second.schedule != schedule) return false;
  removed = std::move(it->second.routine);
  g_invokeMethods.erase(it);
  return true;
}

// The routine bodies are captureless lambdas rather than free functions: clang 14 cannot emit a free
// coroutine function when the fuzz build's function-type check and coverage are both on. They take
// everything by value and never touch the closure.
constexpr auto Delayed = [](host::Action action, float time, bool realtime, uint64_t schedule) -> host::Routine {
  co_yield ActionInvoker::Wait(time, realtime);
  if (!TakeIfCurrent(action, schedule)) co_return;
  action();
};

constexpr auto NextFrame = [](host::Action action, uint64_t schedule) -> host::Routine {
  co_yield host::NextFrame{};
  if (!TakeIfCurrent(action, schedule)) co_return;
  action();
};

constexpr auto Repeating = [](host::Action action, float time, float repeatRate, bool realtime,
                              uint64_t schedule) -> host::Routine {
  co_yield ActionInvoker::Wait(time, realtime);
  while (IsCurrent(action, schedule)) {
    try {
      action();
    } catch (...) {
      // The schedule ends with the exception: it must not stay behind as pending.
      TakeIfCurrent(action, schedule);
      throw;
    }
    co_yield ActionInvoker::Wait(repeatRate, realtime);
  }
};

void Schedule(host::RoutineHost& host, const host::Action& action, host::Routine routine, uint64_t schedule) {
  bool overriding = false;
  std::optional<host::Routine> replaced;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_invokeMethods.find(action);
    if (it != g_invokeMethods.end()) {
      overriding = true;
      replaced = std::move(it->second.routine);
      it->second = Entry{routine, schedule};
    } else {
      g_invokeMethods.emplace(action, Entry{routine, schedule});
    }
  }
  if (overriding) {
    host::EngineLog::Warning("[ActionInvoker] Overriding enumerator for action '" + action.Name() + "'.");
  }
  host.StartRoutine(std::move(routine));
}

uint64_t NextSchedule() {
  std::lock_guard lock(g_mutex);
  return g_nextSchedule++;
}

}  // namespace

host::Yield ActionInvoker::Wait(float seconds, bool realtime) {
  if (!(seconds > 0.0f)) return host::NextFrame{};
  if (realtime) return host::RealSeconds{seconds};
  return host::Seconds{seconds};
}

void ActionInvoker::Invoke(host::RoutineHost& host, host::Action action, float time, bool realtime) {
  uint64_t schedule = NextSchedule();
  Schedule(host, action, Delayed(action, time, realtime, schedule), schedule);
}

void ActionInvoker::InvokeNextFrame(host::RoutineHost& host, host::Action action) {
  uint64_t schedule = NextSchedule();
  Schedule(host, action, NextFrame(action, schedule), schedule);
}

void ActionInvoker::InvokeRepeating(host::RoutineHost& host, host::Action action, float time, float repeatRate,
                                    bool realtime) {
  uint64_t schedule = NextSchedule();
  Schedule(host, action, Repeating(action, time, repeatRate, realtime, schedule), schedule);
}

bool ActionInvoker::IsInvoking(host::RoutineHost& host, const host::Action& action) {
  (void)host;
  std::lock_guard lock(g_mutex);
  return g_invokeMethods.contains(action);
}

void ActionInvoker::CancelInvoke(host::RoutineHost& host, const host::Action& action) {
  std::optional<host::Routine> routine;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_invokeMethods.find(action);
    if (it == g_invokeMethods.end()) return;
    routine = std::move(it->second.routine);
    g_invokeMethods.erase(it);
  }
  host.StopRoutine(*routine);
}

void ActionInvoker::ResetForTesting() {
  std::unordered_map<host::Action, Entry> dropped;
  std::lock_guard lock(g_mutex);
  dropped.swap(g_invokeMethods);
}

}  // namespace fernwake::foundation

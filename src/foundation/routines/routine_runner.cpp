/*
 * Runs routines and timed actions on a scene component and accepts the same calls from other
 * threads. On the component's thread a call acts at once; from another thread it goes into one of
 * four pending lists, which a handler routine started with the runner empties each frame by
 * calling the same public methods again. Each started routine runs inside a wrapper, and the map
 * from routine to wrapper is what refuses a duplicate start and tells a stop what to cancel. At
 * the end, a process-wide dispatcher shares one such runner, created on first use.
 */
#include "foundation/routines/routine_runner.h"

#include <exception>
#include <mutex>
#include <utility>

#include "foundation/routines/action_invoker.h"
#include "foundation/routines/nested_steps.h"
#include "foundation/routines/package_routine_runner.h"
#include "foundation/routines/play_mode.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/main_thread.h"
#include "host/core/object.h"

namespace fernwake::foundation {

namespace {

// The game runner's view of its component also passes invokes on.
class ComponentProxy final : public detail::ComponentProxy<RoutineRunnerComponent, IRoutineRunner> {
 public:
  using detail::ComponentProxy<RoutineRunnerComponent, IRoutineRunner>::ComponentProxy;
  void RunInvoke(host::Action action, float time, bool realTime) override {
    if (auto* c = component()) c->RunInvoke(std::move(action), time, realTime);
  }
  void RunInvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) override {
    if (auto* c = component()) c->RunInvokeRepeating(std::move(action), time, repeatRate, realTime);
  }
  void CancelInvoke(const host::Action& action) override {
    if (auto* c = component()) c->CancelInvoke(action);
  }
};

// Null outside play mode. A RoutineRunner built over null has no usable runner, so its starts,
// stops and invokes return without doing or logging anything.
std::shared_ptr<IRoutineRunner> MakeComponent(std::string name) {
  if (!PlayMode::IsPlaying()) return nullptr;
  auto& object = host::GameObject::Create(std::move(name));
  return std::make_shared<ComponentProxy>(object.Add<RoutineRunnerComponent>());
}

}  // namespace

// ---- component

void RoutineRunnerComponent::RunInvoke(host::Action action, float time, bool realTime) {
  ActionInvoker::Invoke(*this, std::move(action), time, realTime);
}

void RoutineRunnerComponent::RunInvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) {
  ActionInvoker::InvokeRepeating(*this, std::move(action), time, repeatRate, realTime);
}

void RoutineRunnerComponent::CancelInvoke(const host::Action& action) { ActionInvoker::CancelInvoke(*this, action); }

// ---- runner

RoutineRunner::RoutineRunner(std::string name) : RoutineRunner(MakeComponent(std::move(name))) {}

RoutineRunner::RoutineRunner(std::shared_ptr<IRoutineRunner> runner) : _runner(std::move(runner)) {
  // The handler is run directly: it is not one of the caller's routines.
  if (_runner) _runner->RunRoutine(PendingHandler());
}

RoutineRunner::~RoutineRunner() {
  // Routines on the component refer to this runner: they must not outlive it.
  if (_runner && !_runner->Destroyed()) _runner->Release();
}

// Null both when there was no component to begin with and when it has been destroyed. Callers that
// log test _runner as well, so that just the second case is reported.
IRoutineRunner* RoutineRunner::Usable() const {
  return _runner && !_runner->Destroyed() ? _runner.get() : nullptr;
}

// Dereferences _runner without a check, so callers must have got a non-null Usable() first.
bool RoutineRunner::IsOnMainThread() const { return _runner->ThreadId() == std::this_thread::get_id(); }

void RoutineRunner::StartRoutine(host::Routine routine) {
  IRoutineRunner* runner = Usable();
  if (runner == nullptr) {
    if (_runner && PlayMode::IsPlaying()) {
      host::EngineLog::Warning("RoutineRunner is already destroyed. Cannot start new coroutine.");
    }
    return;
  }
  // The map has no lock, so another thread must leave before reaching it, and the duplicate check
  // waits for the drain. Two starts of one routine queued by a worker are both accepted here; if
  // the first is still running when the second is drained, the second is refused with the warning
  // below.
  if (!IsOnMainThread()) {
    _pendingRoutineStart.Append(std::move(routine));
    return;
  }
  if (_routines.contains(routine)) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' already started. Cannot start again.");
    return;
  }
  // Entered before the first step runs, so that a routine ending without a yield is removed again
  // before this call returns.
  host::Routine wrapper = Wrap(routine);
  _routines.emplace(routine, wrapper);
  runner->RunRoutine(std::move(wrapper));
}

// The host runs this in place of the routine. It passes on each yielded value and, when the steps
// run out, calls Finish to remove the map entry. The routine is taken by value because a reference
// parameter could dangle once the coroutine has suspended.
host::Routine RoutineRunner::Wrap(host::Routine routine) {
  detail::NestedSteps steps(routine);
  // A routine that ends with its exception (the host logs it) is forgotten, so that a later start
  // of it is not refused as already started.
  while (_runner && detail::StepWrapped(steps, false, [&] { _routines.erase(routine); })) co_yield steps.Current();
  Finish(routine);
}

void RoutineRunner::Finish(const host::Routine& routine) {
  if (!_runner) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' was still running when RoutineRunner got destroyed.");
  }
  // Nothing to erase means the entry was taken out while the routine was still on its way to its
  // end, for example by a StopRoutine call from its own last step.
  if (_routines.erase(routine) == 0) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' finished but was not/no longer scheduled.");
  }
}

void RoutineRunner::StopRoutine(const host::Routine& routine) {
  IRoutineRunner* runner = Usable();
  if (runner == nullptr) return;
  if (!IsOnMainThread()) {
    _pendingRoutineCancel.Append(routine);
    return;
  }
  auto it = _routines.find(routine);
  if (it == _routines.end()) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' didn't start. Cannot stop it.");
    return;
  }
  // The host knows the wrapper, not the routine. The entry goes before the cancel, so code that
  // the cancel runs already finds the routine unregistered.
  host::Routine wrapper = std::move(it->second);
  _routines.erase(it);
  runner->CancelRoutine(wrapper);
  // The wrapper steps the routine itself, so the host's stop never reaches it.
  routine.NotifyStopped();
}

void RoutineRunner::Invoke(host::Action action, float time, bool realTime) {
  IRoutineRunner* runner = Usable();
  if (runner == nullptr) {
    if (_runner && PlayMode::IsPlaying()) host::EngineLog::Error("RoutineRunner is already destroyed. Cannot invoke.");
    return;
  }
  if (IsOnMainThread()) {
    runner->RunInvoke(std::move(action), time, realTime);
  } else {
    // Single and repeating invokes share one list, so their queue order is kept; an empty repeat
    // rate marks a single one.
    _pendingInvokeStart.Append(PendingInvoke(std::move(action), time, realTime, std::nullopt));
  }
}

void RoutineRunner::InvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) {
  IRoutineRunner* runner = Usable();
  if (runner == nullptr) {
    if (_runner && PlayMode::IsPlaying()) {
      host::EngineLog::Error("RoutineRunner is already destroyed. Cannot invoke-repeating.");
    }
    return;
  }
  if (IsOnMainThread()) {
    runner->RunInvokeRepeating(std::move(action), time, repeatRate, realTime);
  } else {
    _pendingInvokeStart.Append(PendingInvoke(std::move(action), time, realTime, repeatRate));
  }
}

void RoutineRunner::CancelInvoke(const host::Action& action) {
  IRoutineRunner* runner = Usable();
  if (runner == nullptr) return;
  if (IsOnMainThread()) {
    runner->CancelInvoke(action);
  } else {
    // Takes effect at the next drain, so an invoke already running on the component can still fire
    // before then.
    _pendingInvokeCancel.Append(action);
  }
}

void RoutineRunner::SendWebRequest(std::shared_ptr<host::HttpRequest> request, WebRequestCallback callback) {
  StartRoutine(Routines::Utilities::SendWebRequestRoutine(std::move(request), std::move(callback)));
}

host::Routine RoutineRunner::PendingHandler() {
  for (;;) {
    DrainPending();
    co_yield host::NextFrame{};
  }
}

void RoutineRunner::DrainPending() {
  // Each list is taken whole under its lock and worked off after the lock is released, in the order
  // routine starts, invoke starts, routine stops, invoke cancels. Work queued before a release
  // meanwhile is dropped.
  auto usable = [this] { return Usable() != nullptr; };
  auto each = [&usable](auto items, auto&& handle) { detail::WorkOff(std::move(items), usable, handle); };
  each(_pendingRoutineStart.Take(), [this](host::Routine& r) { StartRoutine(std::move(r)); });
  each(_pendingInvokeStart.Take(), [this](PendingInvoke& p) {
    // Presence decides, not the value: a queued rate of 0 still goes to InvokeRepeating.
    if (p.RepeatRate) {
      InvokeRepeating(p.Action, p.Time, *p.RepeatRate, p.RealTime);
    } else {
      Invoke(p.Action, p.Time, p.RealTime);
    }
  });
  // Stops follow starts whatever order they were queued in. If a worker queues a stop and then a
  // start for a running routine before one drain, the start is refused as already started, then
  // the stop is carried out, and the routine ends up stopped.
  each(_pendingRoutineCancel.Take(), [this](host::Routine& r) { StopRoutine(r); });
  each(_pendingInvokeCancel.Take(), [this](host::Action& a) { CancelInvoke(a); });
}

void RoutineRunner::Release() {
  if (_runner) _runner->Release();
  _routines.clear();
  _pendingRoutineStart.Clear();
  _pendingRoutineCancel.Clear();
  _pendingInvokeStart.Clear();
  _pendingInvokeCancel.Clear();
}

// ---- dispatcher

namespace {
std::mutex g_dispatcherMutex;
std::unique_ptr<RoutineRunner> g_dispatcher;

// The lock covers both the test and the creation, so threads racing on first use get the same
// runner. It is released on return, before the caller uses the reference.
RoutineRunner& Dispatcher() {
  std::lock_guard lock(g_dispatcherMutex);
  if (!g_dispatcher) {
    // Its runner is a scene object, which only the main thread may make.
    if (!host::IsMainThread()) {
      host::EngineLog::Error(
          "[MainThreadDispatcher] First used from a thread other than the main one: create it at start-up on the "
          "main thread with MainThreadDispatcher::Initialize.");
    }
    g_dispatcher = std::make_unique<RoutineRunner>("MainThreadDispatcher");
  }
  return *g_dispatcher;
}
}  // namespace

void MainThreadDispatcher::Initialize() { Dispatcher(); }

void MainThreadDispatcher::InvokeOnMainThread(host::Action action) { Dispatcher().Invoke(std::move(action), 0, false); }

void MainThreadDispatcher::ResetForTesting() {
  // Declared outside the locked block so that the runner is destroyed after the unlock. Its
  // destructor releases routines, and code run by that could call Dispatcher(), which would
  // deadlock on the non-recursive mutex.
  std::unique_ptr<RoutineRunner> old;
  {
    std::lock_guard lock(g_dispatcherMutex);
    old = std::move(g_dispatcher);
  }
}

}  // namespace fernwake::foundation

/*
 * Runs routines and delayed action calls on a component through a shared runner interface, and
 * accepts requests from any thread. A call on the runner's own thread acts at once; one from
 * another thread goes into a pending list that a per-frame routine drains by calling the same
 * methods again. Started routines are kept in a map from the caller's routine to the wrapper that
 * really runs, and scheduled actions in a second map guarded by a lock. Web requests are ordinary
 * routines started the same way.
 */
#include "foundation/routines/package_routine_runner.h"

#include <exception>
#include <utility>
#include <vector>

#include "foundation/routines/action_invoker.h"
#include "foundation/routines/nested_steps.h"
#include "foundation/routines/play_mode.h"
#include "host/core/log.h"
#include "host/core/object.h"

namespace fernwake::foundation::Routines {

namespace {

using ComponentProxy = detail::ComponentProxy<RoutineRunnerComponent, IRoutineRunner>;

// Disposes the request when the routine ends, however it ends.
struct DisposeOnExit {
  std::shared_ptr<host::HttpRequest> request;
  // Runs when the routine's frame goes, perhaps inside a destructor: nothing may escape it.
  ~DisposeOnExit() {
    if (!request) return;
    try {
      request->Dispose();
    } catch (const std::exception& e) {
      host::EngineLog::Exception(e.what());
    } catch (...) {
      host::EngineLog::Exception("unknown exception");
    }
  }
};

}  // namespace

// ---- runner

std::unique_ptr<RoutineRunner> RoutineRunner::CreateRuntime(std::string name) {
  // Outside play mode no game object is created and the caller still gets a usable, non-null
  // runner object.
  if (!PlayMode::IsPlaying()) {
    host::EngineLog::Warning(
        "The RoutineRunner will be Using a stub implementation, as we're not in play mode. If you want to run the "
        "routines, use `CreateEditor` instead");
    return CreateStub();
  }
  return CreateRuntime(host::GameObject::Create(std::move(name)));
}

std::unique_ptr<RoutineRunner> RoutineRunner::CreateRuntime(host::GameObject& object) {
  auto& component = object.Add<RoutineRunnerComponent>();
  return std::make_unique<RoutineRunner>(std::make_shared<ComponentProxy>(component));
}

std::unique_ptr<RoutineRunner> RoutineRunner::CreateStub() {
  return std::make_unique<RoutineRunner>(std::make_shared<RoutineRunnerStub>());
}

// The pending handler is started in the constructor body, when all members exist, because it works
// on the pending lists. Without it nothing queued from another thread would ever start.
RoutineRunner::RoutineRunner(std::shared_ptr<IRoutineRunner> runner) : _runner(std::move(runner)) {
  if (_runner) _runner->RunRoutine(PendingHandler());
}

RoutineRunner::~RoutineRunner() {
  // Routines running on the component refer to this runner: they must not outlive it.
  if (_runner && !_runner->Destroyed()) _runner->Release();
}

// The methods that start or cancel work call this first and give up when it answers false. The
// warning is kept to play mode; otherwise the call is dropped silently.
bool RoutineRunner::Available(const char* operation) const {
  if (_runner && !_runner->Destroyed()) return true;
  if (PlayMode::IsPlaying()) {
    host::EngineLog::Warning(std::string("IRoutineRunner is already destroyed when trying to ") + operation);
  }
  return false;
}

// Dereferences _runner without a test, so it may be called only after Available has answered true.
bool RoutineRunner::IsOnMainThread() const { return _runner->ThreadId() == std::this_thread::get_id(); }

void RoutineRunner::StartRoutine(host::Routine routine) {
  if (!Available("StartRoutine")) return;
  if (!IsOnMainThread()) {
    _pendingRoutineStart.Append(std::move(routine));
    return;
  }
  if (_routines.contains(routine)) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' cannot be started, as it is already running.");
    return;
  }
  host::Routine wrapper = Wrap(routine);
  // The entry goes in before the wrapper runs. A wrapper that finished during RunRoutine would
  // otherwise erase nothing, and the late entry would make every later start of that routine look
  // like a duplicate.
  _routines.emplace(routine, wrapper);
  _runner->RunRoutine(std::move(wrapper));
}

host::Routine RoutineRunner::Wrap(host::Routine routine) {
  detail::NestedSteps steps(routine);
  // A custom wait that is already over costs no frame; a routine that throws can be started again.
  while (_runner && detail::StepWrapped(steps, true, [&] { _routines.erase(routine); })) co_yield steps.Current();
  // Reached when the routine ends normally. On an exception the callback above has already erased
  // the entry and this line is skipped.
  _routines.erase(routine);
}

void RoutineRunner::StopRoutine(const host::Routine& routine) {
  if (!Available("StopRoutine")) return;
  if (!IsOnMainThread()) {
    _pendingRoutineCancel.Append(routine);
    return;
  }
  auto it = _routines.find(routine);
  if (it == _routines.end()) {
    host::EngineLog::Warning("Routine '" + routine.Text() + "' cannot be stopped, as it is not running.");
    return;
  }
  // The wrapper is moved out before the erase, which destroys the map's handle; CancelRoutine
  // needs the wrapper, not the caller's routine, since the wrapper is what was run.
  host::Routine wrapper = std::move(it->second);
  _routines.erase(it);
  _runner->CancelRoutine(wrapper);
}

void RoutineRunner::Invoke(host::Action action, float time, bool realTime) {
  InvokeInternal(std::move(action), time, std::nullopt, realTime);
}

void RoutineRunner::InvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) {
  InvokeInternal(std::move(action), time, repeatRate, realTime);
}

// Goes through the delayed path even on the main thread: a time of 0 becomes a one-frame wait, so
// the action does not run inside this call. An action that is already scheduled is refused, not
// queued twice.
void RoutineRunner::InvokeOnMainThread(host::Action action) {
  InvokeInternal(std::move(action), 0.0f, std::nullopt, false);
}

// An empty repeatRate means a single call, while a rate of 0 means a call every frame. Unlike
// ActionInvoker, which replaces an earlier schedule of the same action, this keeps the earlier one
// and refuses the new one.
void RoutineRunner::InvokeInternal(host::Action action, float time, std::optional<float> repeatRate,
                                   bool realTime) {
  if (!Available("InvokeInternal")) return;
  if (!IsOnMainThread()) {
    // The delay is counted from the moment the list is drained, not from this call.
    _pendingInvokeStart.Append(PendingInvoke{std::move(action), time, repeatRate, realTime});
    return;
  }
  // Stays empty when the action is already scheduled, which carries the answer out of the lock so
  // that the warning is logged without holding it.
  std::optional<host::Routine> routine;
  {
    std::lock_guard lock(_invokesLock);
    if (!_invokes.contains(action)) {
      uint64_t schedule = _nextSchedule++;
      routine = InvokeRoutine(action, time, repeatRate, realTime, schedule);
      _invokes.emplace(action, InvokeEntry{*routine, schedule});
    }
  }
  if (!routine) {
    host::EngineLog::Warning("Invoke '" + action.Name() + "' cannot be started, as it is already running.");
    return;
  }
  // Run after the lock is released, because the routine takes _invokesLock itself when it checks
  // its schedule.
  _runner->RunRoutine(std::move(*routine));
}

// Compares the number, not just the action. If schedule 7 is cancelled and the action is invoked
// again as schedule 8, a late wake of 7 finds 8 in the entry and stops.
bool RoutineRunner::InvokeIsCurrent(const host::Action& action, uint64_t schedule) const {
  std::lock_guard lock(_invokesLock);
  auto it = _invokes.find(action);
  return it != _invokes.end() && it->second.schedule == schedule;
}

void RoutineRunner::ForgetInvoke(const host::Action& action, uint64_t schedule) {
  std::optional<host::Routine> removed;  // released outside the lock
  std::lock_guard lock(_invokesLock);
  auto it = _invokes.find(action);
  if (it == _invokes.end() || it->second.schedule != schedule) return;
  removed = std::move(it->second.routine);
  _invokes.erase(it);
}

// With time 2 and repeatRate 0.5 the action is called at about 2, 2.5 and 3 seconds; each wait
// begins only after the previous call has returned, so the length of the calls adds to the
// interval. No lock is held while the action runs, so it may use the runner itself.
host::Routine RoutineRunner::InvokeRoutine(host::Action action, float time, std::optional<float> repeatRate,
                                           bool realTime, uint64_t schedule) {
  co_yield Utilities::YieldSeconds(time, realTime);
  // Each wake checks that the entry is still this schedule's: a cancelled schedule, or one replaced
  // after a cancel, never calls the action nor removes the newer entry.
  while (InvokeIsCurrent(action, schedule)) {
    if (!repeatRate) {
      // Forgotten before the call, so that the action can schedule itself again from inside and an
      // exception leaves no entry behind. A repeating action keeps its entry during the call, and
      // IsInvoking answers true there.
      ForgetInvoke(action, schedule);
      action();
      co_return;
    }
    try {
      action();
    } catch (...) {
      ForgetInvoke(action, schedule);
      throw;
    }
    co_yield Utilities::YieldSeconds(*repeatRate, realTime);
  }
}

void RoutineRunner::CancelInvoke(const host::Action& action) {
  if (!Available("CancelInvoke")) return;
  if (!IsOnMainThread()) {
    _pendingInvokeCancel.Append(action);
    return;
  }
  std::optional<host::Routine> routine;
  {
    std::lock_guard lock(_invokesLock);
    auto it = _invokes.find(action);
    if (it != _invokes.end()) {
      routine = std::move(it->second.routine);
      _invokes.erase(it);
    }
  }
  if (!routine) {
    host::EngineLog::Warning("Invoke '" + action.Name() + "' cannot be cancelled, as it is not running.");
    return;
  }
  // Cancelled outside the lock, with the entry already gone, so even a routine that still wakes
  // finds itself no longer current.
  _runner->CancelRoutine(*routine);
}

// Takes only the lock, so any thread may ask. A start still waiting in the pending list does not
// count yet.
bool RoutineRunner::IsInvoking(const host::Action& action) const {
  std::lock_guard lock(_invokesLock);
  return _invokes.contains(action);
}

// The routine's handle is not given out, so the callback is the caller's only report. If the
// runner is already destroyed the callback is not called.
void RoutineRunner::Post(std::string url, host::HttpForm form, WebRunnerCallbackType callback) {
  StartRoutine(Utilities::PostRoutine(std::move(url), std::move(form), std::move(callback)));
}

void RoutineRunner::SendWebRequest(std::shared_ptr<host::HttpRequest> request, WebRequestCallback callback) {
  StartRoutine(Utilities::SendWebRequestRoutine(std::move(request), std::move(callback)));
}

host::Routine RoutineRunner::PendingHandler() {
  for (;;) {
    DrainPending();
    co_yield host::NextFrame{};
  }
}

void RoutineRunner::DrainPending() {
  // Each list is taken whole under its lock and worked off after the lock is released. Work queued
  // before a release meanwhile is dropped.
  auto usable = [this] { return _runner && !_runner->Destroyed(); };
  auto each = [&usable](auto items, auto&& handle) { detail::WorkOff(std::move(items), usable, handle); };
  // Starts are worked off before cancels. When another thread starts a routine and stops it before
  // the next drain, it is started and then stopped; the other way round the stop would find
  // nothing and the routine would keep running.
  each(_pendingRoutineStart.Take(), [this](host::Routine& r) { StartRoutine(std::move(r)); });
  each(_pendingInvokeStart.Take(), [this](PendingInvoke& p) {
    if (p.RepeatRate) {
      InvokeRepeating(std::move(p.Action), p.Time, *p.RepeatRate, p.RealTime);
    } else {
      InvokeInternal(std::move(p.Action), p.Time, std::nullopt, p.RealTime);
    }
  });
  each(_pendingRoutineCancel.Take(), [this](host::Routine& r) { StopRoutine(r); });
  each(_pendingInvokeCancel.Take(), [this](host::Action& a) { CancelInvoke(a); });
}

// Empties the pending lists too, so that work queued by other threads before the release is not
// started by a later drain.
void RoutineRunner::Release() {
  if (_runner) _runner->Release();
  _routines.clear();
  _pendingRoutineStart.Clear();
  _pendingRoutineCancel.Clear();
  _pendingInvokeStart.Clear();
  _pendingInvokeCancel.Clear();
}

// ---- utilities

namespace Utilities {

namespace {
// Captureless lambdas rather than free coroutine functions: clang 14 cannot emit a free coroutine
// function when the fuzz build's function-type check and coverage are both on.
constexpr auto kPostRoutine = [](std::string url, host::HttpForm form,
                                 RoutineRunner::WebRunnerCallbackType callback) -> host::Routine {
  auto request = host::HttpRequest::PostForm(std::move(url), form);
  // Set up before anything else touches the request, so that it is disposed even when sending
  // throws or the routine is dropped during the wait.
  DisposeOnExit dispose{request};
  request->SetTimeout(60);
  co_yield request->Send();
  std::string text = request->Text();
  if (request->Result() == host::HttpResult::Success) {
    if (callback) callback(true, text);
    co_return;
  }
  // An error "timeout" with the body "busy" gives "timeout: busy"; an empty body leaves the error
  // alone. The message is logged even when there is no callback.
  std::string message = request->Error();
  if (!text.empty()) message += ": " + text;
  host::EngineLog::Warning(message);
  if (callback) callback(false, message);
};

// Makes no check of the result: the callback gets the request after success and failure alike and
// has to read it during the call, because it is disposed once the routine ends. A null request
// ends the routine without a callback.
constexpr auto kSendWebRequestRoutine = [](std::shared_ptr<host::HttpRequest> request,
                                           RoutineRunner::WebRequestCallback callback) -> host::Routine {
  if (!request) co_return;
  DisposeOnExit dispose{request};
  co_yield request->Send();
  if (callback) callback(request);
};

constexpr auto kYieldSeconds = [](float seconds, bool realTime) -> host::Routine {
  co_yield ActionInvoker::Wait(seconds, realTime);
};
}  // namespace

host::Routine PostRoutine(std::string url, host::HttpForm form, RoutineRunner::WebRunnerCallbackType callback) {
  return kPostRoutine(std::move(url), std::move(form), std::move(callback));
}

host::Routine SendWebRequestRoutine(std::shared_ptr<host::HttpRequest> request,
                                    RoutineRunner::WebRequestCallback callback) {
  return kSendWebRequestRoutine(std::move(request), std::move(callback));
}

host::Routine YieldSeconds(float seconds, bool realTime) { return kYieldSeconds(seconds, realTime); }

}  // namespace Utilities

}  // namespace fernwake::foundation::Routines

#pragma once
// The game's routine runner: lets model objects that are not scene components run routines,
// delayed and repeating actions and web requests on the main thread. A call on the main thread acts
// at once; a call from another thread is queued in one of four pending lists and carried out by the
// runner's pending handler on the main thread at the next frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "foundation/routines/pending_list.h"
#include "foundation/routines/runner_plumbing.h"
#include "host/core/delegate.h"
#include "host/net/http.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {

// The engine side of a runner.
class IRoutineRunner {
 public:
  virtual ~IRoutineRunner() = default;
  virtual bool Destroyed() const = 0;
  virtual std::thread::id ThreadId() const = 0;
  virtual void Release() = 0;
  virtual void RunRoutine(host::Routine routine) = 0;
  virtual void CancelRoutine(const host::Routine& routine) = 0;
  virtual void RunInvoke(host::Action action, float time, bool realTime) = 0;
  virtual void RunInvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) = 0;
  virtual void CancelInvoke(const host::Action& action) = 0;
};

// The scene component behind a runner; its object survives scene changes. Invokes go through the
// shared ActionInvoker table with this component as their host.
class RoutineRunnerComponent final : public detail::RunnerComponentBase<IRoutineRunner> {
 public:
  void RunInvoke(host::Action action, float time, bool realTime) override;
  void RunInvokeRepeating(host::Action action, float time, float repeatRate, bool realTime) override;
  void CancelInvoke(const host::Action& action) override;
};

class RoutineRunner {
 public:
  using WebRequestCallback = std::function<void(const std::shared_ptr<host::HttpRequest>&)>;

  // In play mode: a scene object called `name` with the component, and the pending handler running
  // on it. Build runners on the main thread.
  explicit RoutineRunner(std::string name);
  // Over a given engine side (tests).
  explicit RoutineRunner(std::shared_ptr<IRoutineRunner> runner);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  void StartRoutine(host::Routine routine);
  void StopRoutine(const host::Routine& routine);
  void Invoke(host::Action action, float time, bool realTime);
  void InvokeRepeating(host::Action action, float time, float repeatRate, bool realTime);
  void CancelInvoke(const host::Action& action);
  // Sends a prepared request as a routine of this runner; the callback (if any) gets it when it is
  // done, and the request is disposed after the callback returns (also when it throws).
  void SendWebRequest(std::shared_ptr<host::HttpRequest> request, WebRequestCallback callback);
  void Release();

  // Nested, immutable.
  class PendingInvoke {
   public:
    PendingInvoke(host::Action action, float time, bool realTime, std::optional<float> repeatRate)
        : Action(std::move(action)), Time(time), RepeatRate(repeatRate), RealTime(realTime) {}
    const host::Action Action;
    const float Time;
    const std::optional<float> RepeatRate;
    const bool RealTime;
  };

 private:
  IRoutineRunner* Usable() const;
  bool IsOnMainThread() const;
  host::Routine Wrap(host::Routine routine);
  void Finish(const host::Routine& routine);
  host::Routine PendingHandler();
  void DrainPending();

  std::shared_ptr<IRoutineRunner> _runner;
  std::unordered_map<host::Routine, host::Routine> _routines;
  detail::PendingList<host::Routine> _pendingRoutineStart;
  detail::PendingList<host::Routine> _pendingRoutineCancel;
  detail::PendingList<PendingInvoke> _pendingInvokeStart;
  detail::PendingList<host::Action> _pendingInvokeCancel;
};

// A static facade over one runner named "MainThreadDispatcher", for code without a runner of its own.
class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = delete;
  // Creates the dispatcher's runner if it does not exist yet; call it on the main thread during start-up,
  // before any callback from another thread can reach InvokeOnMainThread.
  static void Initialize();
  // Runs the action on the main thread on a later frame, never inside this call.
  static void InvokeOnMainThread(host::Action action);
  // Releases the runner; the next use creates a new one (tests, after the host was reset).
  static void ResetForTesting();
};

}  // namespace fernwake::foundation

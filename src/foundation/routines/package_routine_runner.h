#pragma once
// The packages' own routine runner: routines, delayed and repeating actions, web requests and form
// posts, with calls from any thread queued for the main thread. Built by factories over a scene
// component or a do-nothing stub; refuses a second invoke of a pending action.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "foundation/routines/pending_list.h"
#include "foundation/routines/runner_plumbing.h"
#include "host/core/delegate.h"
#include "host/core/game_object.h"
#include "host/net/http.h"
#include "host/routines/routine.h"

namespace fernwake::foundation::Routines {

// The engine side of a runner.
class IRoutineRunner {
 public:
  virtual ~IRoutineRunner() = default;
  virtual bool Destroyed() const = 0;
  virtual std::thread::id ThreadId() const = 0;
  virtual void Release() = 0;
  virtual void RunRoutine(host::Routine routine) = 0;
  virtual void CancelRoutine(const host::Routine& routine) = 0;
};

// A scene component that runs the routines on its object, which survives scene changes.
class RoutineRunnerComponent final : public detail::RunnerComponentBase<IRoutineRunner> {};

// Accepts everything and runs nothing.
class RoutineRunnerStub final : public IRoutineRunner {
 public:
  bool Destroyed() const override { return false; }
  std::thread::id ThreadId() const override { return threadId_; }
  void Release() override {}
  void RunRoutine(host::Routine) override {}
  void CancelRoutine(const host::Routine&) override {}

 private:
  std::thread::id threadId_ = std::this_thread::get_id();
};

class RoutineRunner {
 public:
  using WebRunnerCallbackType = std::function<void(bool success, const std::string& text)>;
  using WebRequestCallback = std::function<void(const std::shared_ptr<host::HttpRequest>&)>;

  // In play mode a runner over a component on a new scene object of that name; otherwise a stub,
  // with a warning.
  static std::unique_ptr<RoutineRunner> CreateRuntime(std::string name);
  // A runner over a new component on the given object.
  static std::unique_ptr<RoutineRunner> CreateRuntime(host::GameObject& object);
  static std::unique_ptr<RoutineRunner> CreateStub();

  // Runs the pending handler on `runner` at once.
  explicit RoutineRunner(std::shared_ptr<IRoutineRunner> runner);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  void StartRoutine(host::Routine routine);
  void StopRoutine(const host::Routine& routine);
  void Invoke(host::Action action, float time, bool realTime);
  void InvokeRepeating(host::Action action, float time, float repeatRate, bool realTime);
  void InvokeOnMainThread(host::Action action);
  void CancelInvoke(const host::Action& action);
  // Safe from any thread.
  bool IsInvoking(const host::Action& action) const;
  void Post(std::string url, host::HttpForm form, WebRunnerCallbackType callback);
  void SendWebRequest(std::shared_ptr<host::HttpRequest> request, WebRequestCallback callback);
  void Release();

 private:
  struct PendingInvoke {
    host::Action Action;
    float Time;
    std::optional<float> RepeatRate;
    bool RealTime;
  };
  struct InvokeEntry {
    host::Routine routine;
    uint64_t schedule;
  };

  bool Available(const char* operation) const;
  bool IsOnMainThread() const;
  void InvokeInternal(host::Action action, float time, std::optional<float> repeatRate, bool realTime);
  bool InvokeIsCurrent(const host::Action& action, uint64_t schedule) const;
  void ForgetInvoke(const host::Action& action, uint64_t schedule);
  host::Routine Wrap(host::Routine routine);
  host::Routine InvokeRoutine(host::Action action, float time, std::optional<float> repeatRate, bool realTime,
                              uint64_t schedule);
  host::Routine PendingHandler();
  void DrainPending();

  std::shared_ptr<IRoutineRunner> _runner;
  std::unordered_map<host::Routine, host::Routine> _routines;
  mutable std::mutex _invokesLock;  // every access to _invokes, from any thread
  std::unordered_map<host::Action, InvokeEntry> _invokes;
  uint64_t _nextSchedule = 1;
  detail::PendingList<host::Routine> _pendingRoutineStart;
  detail::PendingList<host::Routine> _pendingRoutineCancel;
  detail::PendingList<PendingInvoke> _pendingInvokeStart;
  detail::PendingList<host::Action> _pendingInvokeCancel;
};

namespace Utilities {

// POSTs the form with a 60 s timeout; on success the callback gets (true, response text), otherwise
// the warning-logged (false, error text + ": " + response text when there is one). The request is
// disposed afterwards in every case.
host::Routine PostRoutine(std::string url, host::HttpForm form, RoutineRunner::WebRunnerCallbackType callback);
// Sends the request, passes it to the callback (if any) when done, then disposes it (also when the
// callback throws or the routine is stopped).
host::Routine SendWebRequestRoutine(std::shared_ptr<host::HttpRequest> request,
                                    RoutineRunner::WebRequestCallback callback);
// Waits the seconds of real unscaled time when `realTime`, else of scaled time; at least one frame.
host::Routine YieldSeconds(float seconds, bool realTime);

}  // namespace Utilities

}  // namespace fernwake::foundation::Routines

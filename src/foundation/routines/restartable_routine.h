#pragma once
// One routine slot that can be (re)started from a routine factory and stopped, on a routine runner or
// directly on a scene component. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "host/routines/routine.h"
#include "host/routines/routine_host.h"

namespace fernwake::foundation {

class RoutineRunner;

class RestartableRoutine {
 public:
  class IRestartableRoutineRunner {
   public:
    virtual ~IRestartableRoutineRunner() = default;
    virtual void StartRoutine(host::Routine routine) = 0;
    virtual void StopRoutine(const host::Routine& routine) = 0;
  };
  class RoutineRunnerRestartableRoutineRunner final : public IRestartableRoutineRunner {
   public:
    explicit RoutineRunnerRestartableRoutineRunner(RoutineRunner& routineRunner) : _routineRunner(routineRunner) {}
    void StartRoutine(host::Routine routine) override;
    void StopRoutine(const host::Routine& routine) override;

   private:
    RoutineRunner& _routineRunner;
  };
  class ComponentRestartableRoutineRunner final : public IRestartableRoutineRunner {
   public:
    explicit ComponentRestartableRoutineRunner(host::RoutineHost& component) : _component(component) {}
    void StartRoutine(host::Routine routine) override { _component.StartRoutine(std::move(routine)); }
    void StopRoutine(const host::Routine& routine) override { _component.StopRoutine(routine); }

   private:
    host::RoutineHost& _component;
  };

  using Factory = std::function<host::Routine()>;

  RestartableRoutine(RoutineRunner& routineRunner, Factory getRoutine);
  RestartableRoutine(std::shared_ptr<IRestartableRoutineRunner> runner, Factory getRoutine);
  RestartableRoutine(host::RoutineHost& component, Factory getRoutine);
  ~RestartableRoutine();
  RestartableRoutine(const RestartableRoutine&) = delete;
  RestartableRoutine& operator=(const RestartableRoutine&) = delete;

  bool IsPlaying() const { return _routine.has_value(); }
  // While playing and not `restartIfPlaying`: nothing. Otherwise stops the current routine and
  // starts a new one from the factory.
  void StartRoutine(bool restartIfPlaying);
  void StopRoutine();
  void Release() { StopRoutine(); }

 private:
  host::Routine Wrapper(uint64_t generation);

  std::shared_ptr<IRestartableRoutineRunner> _restartableRoutineRunner;
  Factory _getRoutine;
  std::optional<host::Routine> _routine;
  // Which start the running wrapper belongs to; an older wrapper never clears a newer one's slot.
  uint64_t _generation = 0;
};

}  // namespace fernwake::foundation

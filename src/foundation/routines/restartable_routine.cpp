#include "foundation/routines/restartable_routine.h"

#include <exception>
#include <utility>

#include "foundation/routines/nested_steps.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::foundation {

void RestartableRoutine::RoutineRunnerRestartableRoutineRunner::StartRoutine(host::Routine routine) {
  _routineRunner.StartRoutine(std::move(routine));
}

void RestartableRoutine::RoutineRunnerRestartableRoutineRunner::StopRoutine(const host::Routine& routine) {
  _routineRunner.StopRoutine(routine);
}

RestartableRoutine::RestartableRoutine(RoutineRunner& routineRunner, Factory getRoutine)
    : RestartableRoutine(std::make_shared<RoutineRunnerRestartableRoutineRunner>(routineRunner),
                         std::move(getRoutine)) {}

RestartableRoutine::RestartableRoutine(std::shared_ptr<IRestartableRoutineRunner> runner, Factory getRoutine)
    : _restartableRoutineRunner(std::move(runner)), _getRoutine(std::move(getRoutine)) {}

RestartableRoutine::RestartableRoutine(host::RoutineHost& component, Factory getRoutine)
    : RestartableRoutine(std::make_shared<ComponentRestartableRoutineRunner>(component), std::move(getRoutine)) {}

RestartableRoutine::~RestartableRoutine() {
  // The wrapper refers to this object: it must not run on after it.
  StopRoutine();
}

void RestartableRoutine::StartRoutine(bool restartIfPlaying) {
  if (IsPlaying() && !restartIfPlaying) return;
  StopRoutine();
  if (!_restartableRoutineRunner) return;
  // Remembered before it starts: a routine that ends within its first step clears it again.
  host::Routine wrapper = Wrapper(++_generation);
  _routine = wrapper;
  _restartableRoutineRunner->StartRoutine(std::move(wrapper));
}

void RestartableRoutine::StopRoutine() {
  if (!_routine) return;
  host::Routine wrapper = std::move(*_routine);
  _routine.reset();
  if (_restartableRoutineRunner) _restartableRoutineRunner->StopRoutine(wrapper);
}

host::Routine RestartableRoutine::Wrapper(uint64_t generation) {
  // The wrapper steps the routine itself instead of yielding it as a nested routine: a routine (or
  // factory) that throws must still return the slot to idle, or it could never be started again.
  std::exception_ptr error;
  host::Routine routine;
  try {
    if (_getRoutine) routine = _getRoutine();
  } catch (...) {
    error = std::current_exception();
  }
  detail::NestedSteps steps(routine);
  while (!error) {
    bool advanced = false;
    try {
      advanced = steps.MoveNext();
    } catch (...) {
      error = std::current_exception();
    }
    if (!advanced) break;
    co_yield steps.Current();
  }
  if (generation == _generation) _routine.reset();
  if (error) std::rethrow_exception(error);
}

}  // namespace fernwake::foundation

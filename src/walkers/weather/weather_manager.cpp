/*
 * Keeps one island's current weather state and waits for its end on the Game clock. SetState
 * records and announces a state, then starts the wait; when that is over StateExpiredEvent goes
 * out, and a listener has to set the next state, since nothing here picks one. Feature toggles and
 * level-ups check again whether weather may run. After Release, SetState and those checks do
 * nothing.
 */
#include "walkers/weather/weather_manager.h"

#include <cmath>
#include <string>

#include "app/device/record_reads.h"
#include "foundation/routines/clock_waits.h"

namespace fernwake::walkers {

namespace {
constexpr const char* kOwner = "WeatherManager";
}

WeatherManager::WeatherManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                               foundation::RoutineRunner& runner, app::PerformanceListener& performanceListener,
                               economy::GameState& gameState, const app::WeatherManagerProperties& properties,
                               const app::FeatureFlagProperties& featureFlags)
    : _storage(std::move(storage)),
      _timing(timing),
      _runner(runner),
      _performanceListener(performanceListener),
      _gameState(gameState),
      _properties(properties),
      _featureFlags(featureFlags) {
  _currentStateIndex = app::records::Read<int32_t>(_storage, CurrentStateKey, 0, kOwner);
  _stateStartTime = app::records::Read<double>(_storage, StateStartTimeKey, 0.0, kOwner);
  _stateDuration = app::records::Read<double>(_storage, StateDurationKey, 0.0, kOwner);
  // Zeroing the start is not enough: with a duration of 60 and a Game time of 10 the state would
  // still count as running, so the flag marks it expired.
  if (!std::isfinite(_stateStartTime)) {
    app::records::LogBadValue(kOwner, "The stored state start time is not finite.");
    _stateStartTime = 0;
    _badDuration = true;
  }
  if (!std::isfinite(_stateDuration) || _stateDuration < 0) {
    app::records::LogBadValue(kOwner, "The stored state duration " + std::to_string(_stateDuration) +
                                          " is negative or not finite: the state has ended.");
    _stateDuration = 0;
    _badDuration = true;
  }
  _featureToggled = {performanceListener.FeatureToggledEvent, {this, &WeatherManager::OnFeatureToggled}};
  _levelUp = {gameState.LevelUpEvent, {this, &WeatherManager::OnLevelUp}};
  // Whatever can run now runs from the loaded state: no reset, nothing announced.
  _isEnabled = CanBeEnabled();
}

WeatherManager::~WeatherManager() { Release(); }

bool WeatherManager::CanBeEnabled() const {
  return _featureFlags.WeatherEnabled() && _performanceListener.IsFeatureActive() &&
         _gameState.Level() >= _properties.UnlockLevel();
}

void WeatherManager::EvaluateEnabled() {
  if (_released) return;
  const bool can = CanBeEnabled();
  if (can == _isEnabled) return;
  // Reset before the event, so listeners already read state 0 and the new enabled value.
  _currentStateIndex = 0;
  _stateStartTime = 0;
  _stateDuration = 0;
  _badDuration = false;
  _isEnabled = can;
  IsEnabledChangedEvent.Raise(can);
}

bool WeatherManager::IsStateExpired() const {
  // The end itself still belongs to the state: start 100 and duration 60 are not expired at 160,
  // only after it.
  return _badDuration || _timing.GameTime() > _stateStartTime + _stateDuration;
}

void WeatherManager::SetState(int32_t index, double startTime, double duration) {
  if (_released) return;
  _currentStateIndex = index;
  // A start that is not finite becomes the current Game time; a duration that is negative, NaN or
  // infinite becomes 0.
  _stateStartTime = std::isfinite(startTime) ? startTime : _timing.GameTime();
  _stateDuration = std::isfinite(duration) && duration > 0 ? duration : 0;
  _badDuration = false;
  StateChangedEvent.Raise(index);
  StopWait();
  // Waits for what is left, not the whole duration: start 100, duration 60 and Game time 130 give
  // 30 seconds.
  host::Routine routine = WaitForStateEnd(_stateStartTime + _stateDuration - _timing.GameTime());
  _waitRoutine = routine;
  _runner.StartRoutine(routine);
}

host::Routine WeatherManager::WaitForStateEnd(double seconds) {
  co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(_timing, seconds);
  // Cleared before the event, because a listener may call SetState from inside it. Otherwise
  // StopWait would try to stop this very routine while it runs, and a reset afterwards would drop
  // the new wait.
  _waitRoutine.reset();
  StateExpiredEvent.Raise();
}

void WeatherManager::StopWait() {
  if (_waitRoutine && !_waitRoutine->Finished()) _runner.StopRoutine(*_waitRoutine);
  _waitRoutine.reset();
}

persistence::StorageDictionary WeatherManager::Serialize() {
  // Written over the loaded dictionary, so other entries in it are kept.
  _storage.Set(CurrentStateKey, _currentStateIndex);
  _storage.Set(StateStartTimeKey, _stateStartTime);
  _storage.Set(StateDurationKey, _stateDuration);
  return _storage;
}

void WeatherManager::Release() {
  if (_released) return;
  _released = true;
  StopWait();
  _featureToggled.Reset();
  _levelUp.Reset();
}

}  // namespace fernwake::walkers

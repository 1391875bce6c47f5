#pragma once
// The weather of one island: whether it runs, which state shows, since when (Game-clock seconds)
// and for how long. The island's weather view picks the states; the manager waits out each one and
// announces its end. Weather runs with the "weatherEnabled" flag, while the performance monitor
// keeps the weather feature on, from the unlock level. Saved as the island's "WeatherManager":
// "CurrentState", "StateStartTime", "StateDuration". Main thread only.
//
// A manager built while weather can run starts enabled and keeps the loaded state (a new island
// view re-enters it); only a change of whether weather can run resets the state. A loaded duration
// that is negative or not finite makes the state expired.

#include <cstdint>
#include <optional>

#include "app/performance/performance_monitor.h"
#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "economy/state/game_state.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/ports/island_services.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::walkers {

class WeatherManager final : public island::IIslandSavedService {
 public:
  static constexpr const char* CurrentStateKey = "CurrentState";
  static constexpr const char* StateStartTimeKey = "StateStartTime";
  static constexpr const char* StateDurationKey = "StateDuration";

  // Everything but the storage outlives the manager (or its Release).
  WeatherManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                 foundation::RoutineRunner& runner, app::PerformanceListener& performanceListener,
                 economy::GameState& gameState, const app::WeatherManagerProperties& properties,
                 const app::FeatureFlagProperties& featureFlags);
  ~WeatherManager() override;
  WeatherManager(const WeatherManager&) = delete;
  WeatherManager& operator=(const WeatherManager&) = delete;

  bool IsEnabled() const { return _isEnabled; }
  // The flag, the performance feature and the player's level.
  bool CanBeEnabled() const;
  int32_t CurrentStateIndex() const { return _currentStateIndex; }
  double StateStartTime() const { return _stateStartTime; }
  double StateDuration() const { return _stateDuration; }
  // The Game clock is past the state's end.
  bool IsStateExpired() const;
  // Starts the state and waits for its end on the Game clock (a running wait is replaced).
  void SetState(int32_t index, double startTime, double duration);
  bool IsWaiting() const { return _waitRoutine.has_value(); }

  persistence::StorageDictionary Serialize() override;
  // Stops the wait and the listening (the island's release); nothing is announced after.
  void Release() override;

  host::Event<bool> IsEnabledChangedEvent;
  host::Event<int32_t> StateChangedEvent;
  host::Event<> StateExpiredEvent;

 private:
  void EvaluateEnabled();
  void OnFeatureToggled(bool) { EvaluateEnabled(); }
  void OnLevelUp(int32_t, int32_t) { EvaluateEnabled(); }
  void StopWait();
  host::Routine WaitForStateEnd(double seconds);

  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;
  foundation::RoutineRunner& _runner;
  app::PerformanceListener& _performanceListener;
  economy::GameState& _gameState;
  const app::WeatherManagerProperties& _properties;
  const app::FeatureFlagProperties& _featureFlags;
  bool _isEnabled = false;
  int32_t _currentStateIndex = 0;
  double _stateStartTime = 0;
  double _stateDuration = 0;
  // A loaded duration that was negative or not finite: expired until the next state.
  bool _badDuration = false;
  bool _released = false;
  std::optional<host::Routine> _waitRoutine;
  host::EventSubscription<bool> _featureToggled;
  host::EventSubscription<int32_t, int32_t> _levelUp;
};

}  // namespace fernwake::walkers

/*
 * Runs a cycle of two states: while restored, a routine waits for the clock to reach the stored
 * time and then wilts the decoration; TryRestore pays, switches back and starts the next wait.
 * SetCurrentState changes only the state and raises the events, so its callers in this class start
 * or stop the countdown themselves. _countdown is filled exactly while a wait is pending.
 */
#include "buildings/modules/deterioration_building_module.h"

#include <memory>
#include <string>

#include "app/device/record_reads.h"
#include "app/popups/water_mode_popup_request.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/log.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "DeteriorationBuildingModule";

// Compares the stored number with the known states instead of casting it, so no unknown value
// enters the enum: 0 gives Deteriorated, 1 gives Restored, and 7 is logged and gives Restored.
SpecialDecorationState ReadState(const persistence::StorageDictionary& storage) {
  constexpr auto restored = static_cast<int32_t>(SpecialDecorationState::Restored);
  const int32_t stored = app::records::Read<int32_t>(storage, DeteriorationBuildingModule::CurrentStateKey, restored,
                                                     kOwner);
  if (stored == static_cast<int32_t>(SpecialDecorationState::Deteriorated)) return SpecialDecorationState::Deteriorated;
  if (stored != restored)
    host::EngineLog::Error(std::string("[") + kOwner + "] Unknown " + DeteriorationBuildingModule::CurrentStateKey +
                           " " + std::to_string(stored) + "; the decoration counts as restored.");
  return SpecialDecorationState::Restored;
}

}  // namespace

DeteriorationBuildingModule::DeteriorationBuildingModule(
    persistence::StorageDictionary storage, const app::IDeteriorationModuleProperties& properties,
    const foundation::IBaseTimeGroup& clock, foundation::RoutineRunner& routineRunner, economy::GameState& gameState,
    economy::GameStats& gameStats, app::PopupManager& popupManager,
    ActionBasedEventRewardBuildingModule& eventRewardModule)
    : _storage(std::move(storage)),
      _properties(properties),
      _clock(clock),
      _routineRunner(routineRunner),
      _gameState(gameState),
      _gameStats(gameStats),
      _popupManager(popupManager),
      _eventRewardModule(eventRewardModule) {
  _currentState = ReadState(_storage);
  // A point on the clock, not a remaining duration. With nothing stored and an interval of 3600,
  // the decoration wilts when the clock reads 3600.
  _deteriorationTime =
      app::records::Read<double>(_storage, DeteriorationTimeKey, _properties.DeteriorationIntervalSeconds(), kOwner);
  // A decoration loaded as wilted gets no countdown until TryRestore starts one.
  if (_currentState == SpecialDecorationState::Restored) StartDeteriorationRoutine();
}

DeteriorationBuildingModule::~DeteriorationBuildingModule() { StopDeteriorationRoutine(); }

void DeteriorationBuildingModule::SetCurrentState(SpecialDecorationState state) {
  if (state == _currentState) return;
  const SpecialDecorationState old = _currentState;
  // Set before both raises, so a listener that asks IsSuspended gets the answer for the new state.
  _currentState = state;
  StateChangedEvent.Raise(old, state);
  _suspensionChangedEvent.Raise();
}

void DeteriorationBuildingModule::StartDeteriorationRoutine() {
  // Ends a countdown still pending, so two never run side by side.
  StopDeteriorationRoutine();
  _countdown = DeteriorationRoutine();
  _routineRunner.StartRoutine(*_countdown);
}

void DeteriorationBuildingModule::StopDeteriorationRoutine() {
  if (!_countdown) return;
  const host::Routine routine = std::move(*_countdown);
  // Emptied before the runner is called, so IsCountingDown is already false while the routine is
  // being stopped.
  _countdown.reset();
  _routineRunner.StopRoutine(routine);
}

host::Routine DeteriorationBuildingModule::DeteriorationRoutine() {
  co_yield std::make_shared<foundation::WaitUntilTimeGroupSeconds>(&_clock, _deteriorationTime);
  // Must come before the state change: a listener may restore at once and start a new countdown,
  // whose handle a later reset would throw away.
  _countdown.reset();
  SetCurrentState(SpecialDecorationState::Deteriorated);
}

void DeteriorationBuildingModule::Deteriorate() {
  // No countdown runs while wilted.
  StopDeteriorationRoutine();
  SetCurrentState(SpecialDecorationState::Deteriorated);
}

bool DeteriorationBuildingModule::TryRestore() {
  if (_currentState != SpecialDecorationState::Deteriorated) return false;
  const app::Currency reward = _properties.RestoreReward();
  _gameState.EarnCurrencies(reward, foundation::CurrenciesEarnedReason::WaterFlowers,
                            economy::FlyingCurrenciesData(this, 1, 1.0f));
  RewardReceivedEvent.Raise(reward);
  _eventRewardModule.TrySpawnReward(foundation::ActionType::WaterFlowers);
  // Restored lifts the suspension, so the clock runs again before the next time is read from it.
  SetCurrentState(SpecialDecorationState::Restored);
  // Counted from the present clock, not from the old deadline: restored at 5000 with an interval
  // of 3600, it wilts at 8600 however long it stood wilted.
  _deteriorationTime = _clock.GetTime() + _properties.DeteriorationIntervalSeconds();
  _gameStats.Buildings().RestoredSpecialDecoration();
  // Started last, because the routine takes its wait from _deteriorationTime.
  StartDeteriorationRoutine();
  return true;
}

// The tap itself restores nothing and pays nothing; that is left to TryRestore.
bool DeteriorationBuildingModule::OnPressed() {
  _popupManager.RequestSinglePopup(std::make_shared<app::WaterModePopupRequest>());
  return true;
}

persistence::StorageDictionary DeteriorationBuildingModule::Serialize() const {
  // Starts from the node as loaded, so keys this module does not write are kept.
  persistence::StorageDictionary node = _storage;
  node.Set(CurrentStateKey, static_cast<int32_t>(_currentState));
  node.Set(DeteriorationTimeKey, _deteriorationTime);
  return node;
}

}  // namespace fernwake::buildings

#pragma once
// A special decoration's wilting. A restored decoration wilts once its own clock reaches the
// deterioration time; wilted, it holds the decoration suspended, which stops that clock, so time
// spent suspended (under construction, off its island, without a required road, wilted) never
// counts. Watering restores it (TryRestore): the restore reward is paid with WaterFlowers, a live
// event may spawn its watering reward, the restore is counted and the next countdown starts one
// interval later. Every tap on the decoration, in either state, opens water mode.
//
// Saved on the decoration's child "DeteriorationModule": "CurrentState" (as int, default Restored)
// and "DeteriorationTime" (clock seconds, default one interval), so the countdown resumes from the
// saved clock. A value of the wrong kind reads as its default and an unknown state as Restored,
// both logged.

#include <optional>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties.h"
#include "foundation/time/time_group.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "island/building_module_interfaces.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
class RoutineRunner;
}
namespace fernwake::economy {
class GameState;
class GameStats;
}  // namespace fernwake::economy

namespace fernwake::buildings {

class ActionBasedEventRewardBuildingModule;

enum class SpecialDecorationState : int32_t { Deteriorated = 0, Restored = 1 };

class DeteriorationBuildingModule final : public island::IBuildingSuspensionModule,
                                          public island::IBuildingInputModule,
                                          public persistence::IStorable {
 public:
  static constexpr const char* StorageKey = "DeteriorationModule";
  static constexpr const char* CurrentStateKey = "CurrentState";
  static constexpr const char* DeteriorationTimeKey = "DeteriorationTime";

  // Everything given must outlive the module (or its Release). A restored decoration starts its
  // countdown at once.
  DeteriorationBuildingModule(persistence::StorageDictionary storage,
                              const app::IDeteriorationModuleProperties& properties,
                              const foundation::IBaseTimeGroup& clock, foundation::RoutineRunner& routineRunner,
                              economy::GameState& gameState, economy::GameStats& gameStats,
                              app::PopupManager& popupManager, ActionBasedEventRewardBuildingModule& eventRewardModule);
  // Stops the countdown: it would run on a freed module otherwise.
  ~DeteriorationBuildingModule() override;
  DeteriorationBuildingModule(const DeteriorationBuildingModule&) = delete;
  DeteriorationBuildingModule& operator=(const DeteriorationBuildingModule&) = delete;

  SpecialDecorationState CurrentState() const { return _currentState; }
  // A changed state is stored and raises StateChangedEvent, then SuspensionChangedEvent.
  void SetCurrentState(SpecialDecorationState state);
  double DeteriorationTime() const { return _deteriorationTime; }
  double TimeUntilDeterioration() const { return _deteriorationTime - _clock.GetTime(); }
  bool IsCountingDown() const { return _countdown.has_value(); }

  // Only while wilted: pays, restores and starts the next countdown; false otherwise.
  bool TryRestore();
  // Wilts at once.
  void Deteriorate();

  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  bool IsSuspended() const override { return _currentState == SpecialDecorationState::Deteriorated; }
  bool CanMoveBuilding() const override { return true; }

  island::BuildingInputPriority Priority() const override {
    return island::BuildingInputPriority::DeteriorationModule;
  }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // Asks for water mode as a single popup and takes the press, in either state.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  // The decoration is going: the countdown stops.
  void Release() { StopDeteriorationRoutine(); }
  persistence::StorageDictionary Serialize() const override;

  // (from, to)
  host::Event<SpecialDecorationState, SpecialDecorationState> StateChangedEvent;
  // (reward) the restore reward was paid.
  host::Event<const app::Currency&> RewardReceivedEvent;

 private:
  void StartDeteriorationRoutine();
  void StopDeteriorationRoutine();
  host::Routine DeteriorationRoutine();

  persistence::StorageDictionary _storage;
  const app::IDeteriorationModuleProperties& _properties;
  const foundation::IBaseTimeGroup& _clock;
  foundation::RoutineRunner& _routineRunner;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  app::PopupManager& _popupManager;
  ActionBasedEventRewardBuildingModule& _eventRewardModule;
  SpecialDecorationState _currentState = SpecialDecorationState::Restored;
  double _deteriorationTime = 0;
  std::optional<host::Routine> _countdown;
  host::Event<> _suspensionChangedEvent;
};

}  // namespace fernwake::buildings

namespace fernwake::foundation {

template <>
struct EnumInfo<buildings::SpecialDecorationState> {
  using E = buildings::SpecialDecorationState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Deteriorated", E::Deteriorated},
                                                               {"Restored", E::Restored}};
};

}  // namespace fernwake::foundation

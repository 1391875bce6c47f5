#pragma once
// Turns the stacks of a building's profit timer into money. The player collects by tapping the
// building (or its collect icon) or by holding a finger on it, which collects after HoldCollectDelay
// of real time and again while stacks keep arriving; a finger that moves HoldCollectDragThreshold
// or more turns the hold into a drag and stops it. A tap on a building with stacks collects at the
// press-up and is swallowed; one without stacks passes on to the modules behind (the building
// popup). While a tutorial asks for it the timer runs with a 1-second interval until the next
// collection. Every profit earns with FacilityCollect, flying from this module.
//
// The level list holds one profit record per building level (0-based; an index beyond the list
// reads the last record). The records must outlive the module.
//
// Saved on the building's child "ProfitModule"; the timer on its child "StackingProfitProcess".

#include <cstdint>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/records/building_level_properties.h"
#include "buildings/modules/stacking_profit_process.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/time_group.h"
#include "host/core/event.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "island/building_module_interfaces.h"
#include "island/ports/building_models.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
class RoutineRunner;
}
namespace fernwake::economy {
class GameState;
class GameStats;
}  // namespace fernwake::economy

namespace fernwake::buildings {

// The island's profit port (fill fraction, change event, lifetime) is what the collect icons bind to.
class ProfitBuildingModule : public island::IBuildingLevelModule,
                             public island::IBuildingInputModule,
                             public island::IProfitBuildingModule,
                             public persistence::IStorable {
 public:
  using ProfitLevels = std::vector<const app::IProfitLevelProperties*>;

  static constexpr const char* StorageKey = "ProfitModule";
  static constexpr const char* StackingProfitProcessKey = "StackingProfitProcess";
  // Seconds of real time between two collections of a hold.
  static constexpr double HoldCollectDelay = 0.13;
  // Screen distance from the press-down point that turns a hold into a drag.
  static constexpr float HoldCollectDragThreshold = 20.0f;
  // The interval while a tutorial must show a collection soon.
  static constexpr double TutorialIntervalSeconds = 1.0;

  // The level list of any record list that implements the profit level.
  template <class L>
  static ProfitLevels Levels(const std::vector<L>& records) {
    ProfitLevels levels;
    levels.reserve(records.size());
    for (const L& record : records) levels.push_back(&record);
    return levels;
  }

  // Stops the hold's repeat: it would run on a freed module otherwise.
  ~ProfitBuildingModule() override;
  ProfitBuildingModule(const ProfitBuildingModule&) = delete;
  ProfitBuildingModule& operator=(const ProfitBuildingModule&) = delete;

  // ---- level ----
  void SetBuildingLevel(int32_t level) override;
  void UpdateBuildingLevel(int32_t level) { SetBuildingLevel(level); }
  // Gives the timer the current level's maximum and, as interval, 1 second while isTutorial or
  // the level's own interval otherwise.
  void UpdateStats(bool isTutorial);
  int32_t BuildingLevel() const { return _buildingLevel; }
  // None without records.
  const app::IProfitLevelProperties* CurrentLevelProperties() const;
  const app::IProfitLevelProperties* NextLevelProperties() const;

  // ---- collecting ----
  // Takes the waiting stacks and earns them; false when none waited or they paid nothing (a
  // profit summing to 0 or less still empties the timer).
  bool TryCollectProfit();
  // One stack at once (a tutorial that must show a collection now).
  void ForceGenerateProfit() { _process.ForceAddStack(); }

  // ---- read-outs ----
  buildings::StackingProfitProcess& StackingProfitProcess() { return _process; }
  const buildings::StackingProfitProcess& StackingProfitProcess() const { return _process; }
  const foundation::IBaseTimeGroup& TimeGroup() const { return _timeGroup; }
  double ProfitAtTime() const { return _process.ProfitAtTime(); }
  double TimeUntilProfit() const { return _process.TimeLeft(); }
  double TimeLeftUntilFull() const { return _process.TimeLeftUntilFull(); }
  bool IsFull() const { return _process.IsMaxed(); }
  int64_t ProfitStackAmount() const { return _process.CurrentStacks(); }
  bool HasProfitStacks() const { return _process.CurrentStacks() > 0; }
  // The type of the first currency of the current profit per stack; Unknown without one.
  virtual foundation::CurrencyType MainProfitCurrencyType() const;
  double ExtraProfitIntervalNextLevel() const;
  // Stacks over the current maximum, 0 without stacks.
  float CurrentProfitPercentFraction() const override;
  // The current level's maximum; 0 without records.
  int64_t ProfitMaxStacks() const;
  int64_t ExtraProfitStacksNextLevel() const;
  bool IsTutorialInterval() const { return _didAlterStatsForTutorial; }

  // ---- presses ----
  island::BuildingInputPriority Priority() const override { return island::BuildingInputPriority::ProfitModule; }
  bool OnPressDown(host::Vector2 position) override;
  bool OnPressUp() override;
  bool OnPressed() override;
  bool OnLongPressed() override { return _isCollecting; }
  bool OnDrag(host::Vector2 position) override;
  bool IsHoldCollecting() const { return _collectRoutine.has_value(); }

  // Stops the hold's repeat and the timer.
  virtual void Release();
  persistence::StorageDictionary Serialize() const override;

  // (profit, is stackable currency: the level's maximum is above 1)
  host::Event<const app::Currencies&, bool> ProfitCollectedEvent;
  // AvailableProfitChangedEvent (the port's) fires whenever the waiting stacks may have changed.

 protected:
  // The runner, game state, statistics, records, clock and the optional effector and listener
  // must outlive the module.
  ProfitBuildingModule(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                       economy::GameState& gameState, economy::GameStats& gameStats, ProfitLevels levels,
                       const foundation::IBaseTimeGroup& timeGroup, IStackEffector* stackEffector,
                       IStackListener* stackListener);

  // What the collected stacks pay: every currency of the profit per stack times the count.
  virtual app::Currencies CalculateProfit(int64_t stacks, const app::Currencies& profitPerStack) const;
  // After the profit was earned: the collected-currencies statistic, and the tutorial interval ends.
  virtual void OnProfitCollected(const app::Currencies& profit, bool wasMaxed);

  economy::GameStats& GameStats() { return _gameStats; }

 private:
  const app::IProfitLevelProperties* LevelAt(int64_t level) const;
  void OnCurrentProfitChanged() { AvailableProfitChangedEvent.Raise(); }
  void StopCollectRoutine();
  host::Routine CollectRoutine();

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  ProfitLevels _levels;
  const foundation::IBaseTimeGroup& _timeGroup;
  buildings::StackingProfitProcess _process;
  int32_t _buildingLevel = 0;
  host::Vector2 _pressedDownPosition{};
  std::optional<host::Routine> _collectRoutine;
  bool _didCollectOnce = false;
  bool _isCollecting = false;
  bool _wasCollecting = false;
  bool _didDrag = false;
  bool _didAlterStatsForTutorial = false;
};

}  // namespace fernwake::buildings

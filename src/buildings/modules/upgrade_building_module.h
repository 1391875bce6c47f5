#pragma once
// The level of a levelled building (facilities, employee lounges, trash cans) and its upgrade. A
// timed upgrade pays its cost (and a crane hire when too few cranes are free) in one spend, books
// the level's cranes until its timer on the VIPGame clock ends, and then waits for the player's
// tap; an instant upgrade pays the instant price and finishes at once. Finishing raises the level,
// logs the step, counts it, earns the completion reward of the level that was left and raises
// UpgradedEvent with the new level, on which the building pushes it to its level modules.
//
// Saved on the building's "UpgradeModule" node: "Level", "UpgradeUpspeedableProcess" (removed
// without a timer), "UpgradeState" and "InstantUpgrade". The node comes from the save: a value of the
// wrong kind reads as its default, logged; a level beyond the records is clamped (logged) and the
// node keeps the stored value until the level changes; Upgrading without its timer waits for the
// tap instead (logged).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/building_level_properties.h"
#include "buildings/tarn_building.h"
#include "island/building_module_interfaces.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {
class GameEventSequenceManager;
class GoldCostBuckets;
class PopupManager;
class PopupSequence;
}  // namespace fernwake::app
namespace fernwake::economy {
class GameState;
class GameStats;
}  // namespace fernwake::economy
namespace fernwake::foundation {
class RoutineRunner;
class Timing;
}  // namespace fernwake::foundation
namespace fernwake::island {
class CraneManager;
}

namespace fernwake::buildings {

class IBuildingSounds;

class UpgradeBuildingModule final : public island::IBuildingUpgradeModule,
                                    public island::IBuildingInputModule,
                                    public island::IBuildingSuspensionModule,
                                    public persistence::IStorable {
 public:
  static constexpr const char* LevelKey = "Level";
  static constexpr const char* UpgradeUpspeedableProcessKey = "UpgradeUpspeedableProcess";
  static constexpr const char* UpgradeStateKey = "UpgradeState";
  static constexpr const char* InstantUpgradeKey = "InstantUpgrade";
  static constexpr const char* AnalyticsScreenName = "building_upgrade";
  static constexpr const char* UpgradingVerbKey = "upgrading_verb";
  static constexpr const char* WaitKey = "wait";

  using LevelList = std::vector<const app::IUpgradeLevelProperties*>;
  // A kind's level records as upgrade steps (the records must outlive the module).
  template <class Level>
  static LevelList Levels(const std::vector<Level>& records) {
    LevelList levels;
    levels.reserve(records.size());
    for (const Level& record : records) levels.push_back(&record);
    return levels;
  }

  // Everything given must outlive the module; the sounds may be none (silent). A save taken while
  // upgrading restarts the wait on its stored timer.
  UpgradeBuildingModule(persistence::StorageDictionary storage, LevelList levels, TARNBuilding& building,
                        app::PopupManager& popupManager, foundation::RoutineRunner& routineRunner,
                        const foundation::Timing& timing, economy::GameState& gameState,
                        const app::GoldCostBuckets& goldCostBuckets, island::CraneManager& craneManager,
                        app::GameEventSequenceManager& gameEventSequenceManager, economy::GameStats& gameStats,
                        IBuildingSounds* sounds = nullptr);
  // Stops the upgrade routine, which would resume on a freed module otherwise.
  ~UpgradeBuildingModule() override;
  UpgradeBuildingModule(const UpgradeBuildingModule&) = delete;
  UpgradeBuildingModule& operator=(const UpgradeBuildingModule&) = delete;

  // ---- level
  host::Event<int32_t>& UpgradedEvent() override { return _upgradedEvent; }
  host::Event<island::UpgradeState, island::UpgradeState>& UpgradeStateChangedEvent() override {
    return _upgradeStateChangedEvent;
  }
  int32_t Level() const override { return _level; }
  int32_t MaxLevel() const override { return _maxLevel; }
  // At the last level of a building with at least one upgrade step.
  bool IsMaxLevel() const override { return _maxLevel >= 1 && _level >= _maxLevel; }
  island::UpgradeState UpgradeState() const override { return _upgradeState; }
  bool WasInstantUpgrade() const { return _wasInstantUpgrade; }
  // The running upgrade timer, if any.
  app::VIPUpspeedableProcess* UpgradeUpspeedableProcess() const { return _upgradeProcess.get(); }
  // None without level records.
  const app::IUpgradeLevelProperties* CurrentLevelProperties() const { return _currentLevel; }

  // ---- upgrading
  // The building is in Normal, below its last level and not upgrading.
  bool CanUpgrade() const;
  // CanUpgrade and the timed cost is affordable. Books nothing.
  bool TimedUpgradeAvailable() const;
  app::Currency UpgradeReward() const;
  app::Currency TimedUpgradeCost() const;
  app::Currency TimedUpgradeReward() const;
  double UpgradeDurationSeconds() const;
  app::Currency InstantUpgradeCost() const;
  app::Currency InstantUpgradeReward() const;

  // The timed upgrade: the crane check (with a hire offered in the parent sequence), then one spend
  // of the cost and any hire. The callback runs only after a successful start.
  void StartUpgrade(const app::Currency& cost, const std::shared_ptr<app::PopupSequence>& parentSequence,
                    std::function<void()> callback);
  // The instant upgrade: no cranes; the level rises at once after the spend.
  void UpgradeImmediately(const app::Currency& cost, std::function<void()> callback);
  // The tap on a finished upgrade (or the end of an instant one): the level rises.
  void FinishWaitingForUpgrade();

  // ---- suspension
  host::Event<>& SuspensionChangedEvent() override { return _suspensionChangedEvent; }
  // While upgrading, when the current level's record says so.
  bool IsSuspended() const override;
  bool CanMoveBuilding() const override { return true; }
  // A building may go to the warehouse only while no upgrade runs or waits: off the island its
  // timer would end unseen and its cranes stay booked.
  bool AllowsMoveToWarehouse() const { return _upgradeState == island::UpgradeState::Idle; }

  // ---- input
  island::BuildingInputPriority Priority() const override { return island::BuildingInputPriority::UpgradeModule; }
  bool OnPressDown(host::Vector2) override { return false; }
  bool OnPressUp() override { return false; }
  // Waiting: finishes the upgrade. Upgrading: asks for the speed-up popup. Idle: not handled.
  bool OnPressed() override;
  bool OnLongPressed() override { return false; }
  bool OnDrag(host::Vector2) override { return false; }

  // Stops the upgrade routine (the timer and its booking stay, for the save).
  void Release();
  persistence::StorageDictionary Serialize() const override;

  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  const app::IUpgradeLevelProperties* Record(int64_t index) const;
  void CacheLevelRecord();
  void SetUpgradeState(island::UpgradeState state);
  void EarnReward(const app::Currency& reward);
  void PlayUpgradeSound();
  // Checked again when a spend answers: a get-more popup may answer after another payment started
  // the upgrade. A payment that can no longer start it is given back.
  bool RefundIfCannotUpgrade(const std::optional<app::Currencies>& paid);
  void StartUpgradeRoutine();
  void StopUpgradeRoutine();
  host::Routine UpgradeRoutine(std::shared_ptr<app::VIPUpspeedableProcess> process);
  void FinishUpgradingState(bool instant);

  persistence::StorageDictionary _storage;
  LevelList _levels;
  TARNBuilding& _building;
  app::PopupManager& _popupManager;
  foundation::RoutineRunner& _routineRunner;
  const foundation::Timing& _timing;
  economy::GameState& _gameState;
  const app::GoldCostBuckets& _goldCostBuckets;
  island::CraneManager& _craneManager;
  app::GameEventSequenceManager& _gameEventSequenceManager;
  economy::GameStats& _gameStats;
  IBuildingSounds* _sounds;

  const app::IUpgradeLevelProperties* _currentLevel = nullptr;
  std::optional<host::Routine> _upgradeRoutine;
  island::UpgradeState _upgradeState = island::UpgradeState::Idle;
  bool _wasInstantUpgrade = false;
  int32_t _level = 0;
  int32_t _maxLevel = 0;
  // A stored level beyond the records, written back as it was until the level changes.
  std::optional<int32_t> _storedLevel;
  std::shared_ptr<app::VIPUpspeedableProcess> _upgradeProcess;

  host::Event<int32_t> _upgradedEvent;
  host::Event<island::UpgradeState, island::UpgradeState> _upgradeStateChangedEvent;
  host::Event<> _suspensionChangedEvent;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::buildings

/*
 * Drives a building's level through three states: Idle, Upgrading, then WaitingForUpgradeFinish,
 * and back to Idle one level higher. A timed upgrade passes a crane check and a spend before a
 * routine waits on its timer; an instant one skips crane check and timer and runs through the
 * waiting state in one call. Both spends answer through callbacks, so the lifetime token and
 * CanUpgrade are checked again there before anything changes. The level, the cached level record
 * and the state have to change together, since costs, rewards and suspension are read from the
 * cached record. Serialize writes the state and any running timer, and the constructor resumes
 * from them.
 */
#include "buildings/modules/upgrade_building_module.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/modules/building_sounds.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "island/cranes/crane_manager.h"

namespace fernwake::buildings {
namespace {

// Tags the log lines and is handed to the record reads as the name of the reader.
constexpr const char* kOwner = "UpgradeBuildingModule";
// The UI sprite of the speed-up popup's wait button.
constexpr int32_t kWaitIcon = 18;

using State = island::UpgradeState;
using EarnedReason = foundation::CurrenciesEarnedReason;
using SpentReason = foundation::CurrenciesSpentReason;

// A payment that ends after its building is gone is given back; true when it was.
bool GivenBackAsBuildingGone(const std::weak_ptr<const void>& alive, economy::GameState& gameState,
                             const std::optional<app::Currencies>& paid) {
  // The token is looked at before any member is touched, because the module may already be freed.
  // That is why the game state comes in as a parameter instead of through the module.
  if (!alive.expired()) return false;
  host::EngineLog::Error(std::string("[") + kOwner + "]: a building gone before its upgrade was paid; " +
                         "the payment is given back.");
  // A spend may report no paid amount, in which case there is nothing to return, yet the caller
  // must still stop.
  if (paid) gameState.EarnCurrencies(*paid, EarnedReason::Unknown);
  return true;
}

// Used for log text only; a value outside the three states gives "?".
const char* Name(State state) {
  switch (state) {
    case State::Idle: return "Idle";
    case State::Upgrading: return "Upgrading";
    case State::WaitingForUpgradeFinish: return "WaitingForUpgradeFinish";
  }
  return "?";
}

}  // namespace

// Restores the level first, then the state, then the timer, since each step judges the saved data
// by the one before it.
UpgradeBuildingModule::UpgradeBuildingModule(persistence::StorageDictionary storage, LevelList levels,
                                             TARNBuilding& building, app::PopupManager& popupManager,
                                             foundation::RoutineRunner& routineRunner,
                                             const foundation::Timing& timing, economy::GameState& gameState,
                                             const app::GoldCostBuckets& goldCostBuckets,
                                             island::CraneManager& craneManager,
                                             app::GameEventSequenceManager& gameEventSequenceManager,
                                             economy::GameStats& gameStats, IBuildingSounds* sounds)
    : _storage(std::move(storage)),
      _levels(std::move(levels)),
      _building(building),
      _popupManager(popupManager),
      _routineRunner(routineRunner),
      _timing(timing),
      _gameState(gameState),
      _goldCostBuckets(goldCostBuckets),
      _craneManager(craneManager),
      _gameEventSequenceManager(gameEventSequenceManager),
      _gameStats(gameStats),
      _sounds(sounds) {
  // The highest zero-based level: 5 records give 4, a single record gives 0, and no records give
  // -1, which keeps CanUpgrade false.
  _maxLevel = _levels.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                  ? std::numeric_limits<int32_t>::max()
                  : static_cast<int32_t>(_levels.size()) - 1;
  const int32_t stored = app::records::Read<int32_t>(_storage, LevelKey, 0, kOwner);
  // Keeps the upper bound of the clamp at 0 or more, as std::clamp needs its low bound not to
  // exceed its high one; without records the level is 0.
  const int32_t top = std::max(_maxLevel, 0);
  _level = std::clamp(stored, 0, top);
  if (_level != stored) {
    // Kept in the node: a balance that lost levels for a while must not cost the player theirs.
    host::EngineLog::Error(std::string("[") + kOwner + "] " + _building.BaseKey() + ": level " +
                           std::to_string(stored) + " lies outside its " + std::to_string(_levels.size()) +
                           " level records; it counts as " + std::to_string(_level) + ".");
    // With 5 records and a stored 7, the module plays at level 4 while Serialize keeps writing 7.
    _storedLevel = stored;
  }
  _wasInstantUpgrade = app::records::Read<bool>(_storage, InstantUpgradeKey, false, kOwner);
  if (_storage.Contains(UpgradeStateKey)) {
    const int32_t state = app::records::Read<int32_t>(_storage, UpgradeStateKey, 0, kOwner);
    // The range is tested on the raw integer before the cast, so an unknown number never becomes a
    // State. This relies on Idle and WaitingForUpgradeFinish being the lowest and highest values;
    // a state added outside them would be read as Idle.
    if (state < static_cast<int32_t>(State::Idle) ||
        state > static_cast<int32_t>(State::WaitingForUpgradeFinish)) {
      host::EngineLog::Error(std::string("[") + kOwner + "] " + _building.BaseKey() + ": unknown upgrade state " +
                             std::to_string(state) + ", read as Idle.");
    } else {
      _upgradeState = static_cast<State>(state);
    }
    if (_upgradeState != State::Idle && _level >= _maxLevel) {
      // Nothing is left to reach: finishing would raise the level past the records.
      host::EngineLog::Error(std::string("[") + kOwner + "] " + _building.BaseKey() + ": saved as " +
                             Name(_upgradeState) + " at its last level, now Idle.");
      _upgradeState = State::Idle;
      // Ends the crane tracking under this building's identifier, as no upgrade is left that would
      // end it later.
      _craneManager.FinishTracking(_building.UniqueIdentifier());
    }
    if (_upgradeState == State::Upgrading) {
      // The timer is rebuilt from its saved node, not from the level record, so a changed duration
      // in the records does not restart or stretch a running upgrade.
      if (const auto timer = app::records::OptionalChild(_storage, UpgradeUpspeedableProcessKey, kOwner)) {
        _upgradeProcess = std::make_shared<app::VIPUpspeedableProcess>(*timer, _timing, _gameState, _goldCostBuckets);
      } else {
        // Nothing would ever end the wait: the building waits for its tap instead.
        host::EngineLog::Error(std::string("[") + kOwner + "] " + _building.BaseKey() +
                               ": saved as Upgrading without its timer, now WaitingForUpgradeFinish.");
        _upgradeState = State::WaitingForUpgradeFinish;
        _craneManager.FinishTracking(_building.UniqueIdentifier());
      }
    }
  }
  // Has to follow the clamping above, because the record is picked by the final level.
  CacheLevelRecord();
  // The timer exists at this point, so this only attaches a new routine to it: no cranes are
  // booked again and nothing is paid.
  if (_upgradeState == State::Upgrading) StartUpgradeRoutine();
}

// Does nothing more when Release has already stopped the routine.
UpgradeBuildingModule::~UpgradeBuildingModule() { StopUpgradeRoutine(); }

// State and timer are left as they are, so a Serialize after this still writes a running upgrade.
void UpgradeBuildingModule::Release() { StopUpgradeRoutine(); }

// Indexes outside the list fall back to the nearest record: with 5 records, -1 gives the first and
// 9 gives the last. Null comes back only for an empty list, which is why the readers of the cached
// record test for it.
const app::IUpgradeLevelProperties* UpgradeBuildingModule::Record(int64_t index) const {
  if (_levels.empty()) return nullptr;
  if (index < 0) return _levels.front();
  if (static_cast<uint64_t>(index) >= _levels.size()) return _levels.back();
  return _levels[static_cast<size_t>(index)];
}

// Must run after every change of the level; otherwise costs, rewards and duration would still be
// those of the old one.
void UpgradeBuildingModule::CacheLevelRecord() { _currentLevel = Record(_level); }

// ---- read-outs

bool UpgradeBuildingModule::CanUpgrade() const {
  // Strictly below the last level: with 5 records, level 3 may still upgrade and level 4 may not.
  return _building.State() == BuildingState::Normal && _level < _maxLevel && _upgradeState == State::Idle;
}

bool UpgradeBuildingModule::TimedUpgradeAvailable() const {
  // Affordability is asked only once an upgrade is possible, so the cost then comes from a real
  // record and not from the invalid fallback.
  return CanUpgrade() && _gameState.CanAfford(TimedUpgradeCost());
}

// The record of the current level describes the step that leaves it: at level 3 these getters give
// the price, duration and rewards of going from 3 to 4. Without records they give an invalid
// currency, or 0 seconds.
app::Currency UpgradeBuildingModule::UpgradeReward() const {
  return _currentLevel ? _currentLevel->UpgradeCompletionReward() : app::Currency::Invalid();
}
app::Currency UpgradeBuildingModule::TimedUpgradeCost() const {
  return _currentLevel ? _currentLevel->TimedUpgradeCost() : app::Currency::Invalid();
}
app::Currency UpgradeBuildingModule::TimedUpgradeReward() const {
  return _currentLevel ? _currentLevel->TimedUpgradeReward() : app::Currency::Invalid();
}
double UpgradeBuildingModule::UpgradeDurationSeconds() const {
  return _currentLevel ? _currentLevel->UpgradeDurationSeconds() : 0.0;
}
app::Currency UpgradeBuildingModule::InstantUpgradeCost() const {
  return _currentLevel ? _currentLevel->InstantUpgradeCost() : app::Currency::Invalid();
}
app::Currency UpgradeBuildingModule::InstantUpgradeReward() const {
  return _currentLevel ? _currentLevel->InstantUpgradeReward() : app::Currency::Invalid();
}

bool UpgradeBuildingModule::IsSuspended() const {
  // Covers the wait for the tap as well as the running timer, so a building suspended by its
  // record resumes only when the level has risen or the upgrade was cancelled.
  return _currentLevel && _currentLevel->SuspendBuildingWhileUpgrading() && _upgradeState != State::Idle;
}

// ---- upgrading

void UpgradeBuildingModule::StartUpgrade(const app::Currency& cost,
                                         const std::shared_ptr<app::PopupSequence>& parentSequence,
                                         std::function<void()> callback) {
  // Returns without running the callback, so a caller cannot take the callback's absence as a
  // pending answer.
  if (!CanUpgrade()) return;
  const int32_t cranes = _currentLevel ? _currentLevel->UpgradeCranes() : 0;
  economy::GameState& gameState = _gameState;
  // The weak token travels with the captured module pointer, and each answer tests it before using
  // that pointer. The game state is captured on its own so that a refund works without the module.
  auto action = [this, &gameState, alive = Lifetime(), cost, callback = std::move(callback)](
                    const app::Currency& hireCost) {
    if (alive.expired()) return;
    // The crane popup may answer after another payment started the upgrade.
    if (!CanUpgrade()) {
      host::EngineLog::Warning(std::string("[") + kOwner + "] " + _building.BaseKey() +
                               ": the upgrade started meanwhile; nothing is spent.");
      return;
    }
    // Upgrade and hire go into one spend list but keep separate reasons: a cost of 100 with a hire
    // of 20 makes two entries in a single call, while a hire of zero or an invalid one adds none.
    economy::GameState::SpendList spendList{{SpentReason::BuildingUpgrade, app::Currencies{cost}}};
    if (hireCost.IsValid() && hireCost.Value() > 0)
      spendList.emplace_back(SpentReason::CraneHire, app::Currencies{hireCost});
    gameState.SpendCurrencies(
        spendList, _building.BuildingProperties().GoldCostAtMax(), true,
        [this, &gameState, alive, callback](bool success, const std::optional<app::Currencies>& paid,
                                            const std::optional<app::StorePurchase>&) {
          // The order matters: a failed spend has nothing to return, the lifetime check must come
          // before RefundIfCannotUpgrade, which uses members, and only then is it known that the
          // upgrade can start. Each refund happens at most once, as the first true ends the test.
          if (!success || GivenBackAsBuildingGone(alive, gameState, paid) || RefundIfCannotUpgrade(paid)) return;
          PlayUpgradeSound();
          EarnReward(TimedUpgradeReward());
          StartUpgradeRoutine();
          if (callback) callback();
        });
  };
  // The spend sits inside the action, so nothing is paid until the crane check answers with the
  // hire cost.
  _craneManager.CheckCraneAvailable(std::move(action), nullptr, cranes, parentSequence);
}

// Differs from StartUpgrade in that no crane check comes first, so the spend is the only answer to
// wait for.
void UpgradeBuildingModule::UpgradeImmediately(const app::Currency& cost, std::function<void()> callback) {
  if (!CanUpgrade()) return;
  economy::GameState& gameState = _gameState;
  gameState.SpendCurrencies(
      cost, SpentReason::BuildingUpgrade,
      [this, &gameState, alive = Lifetime(), callback = std::move(callback)](
          bool success, const std::optional<app::Currencies>& paid, const std::optional<app::StorePurchase>&) {
        // Same order of checks as in the timed upgrade: success, then lifetime, then whether the
        // upgrade may still begin.
        if (!success || GivenBackAsBuildingGone(alive, gameState, paid) || RefundIfCannotUpgrade(paid)) return;
        PlayUpgradeSound();
        EarnReward(InstantUpgradeReward());
        // Raises the level before the callback runs, so the callback already sees the new level
        // and Idle.
        FinishUpgradingState(true);
        if (callback) callback();
      });
}

bool UpgradeBuildingModule::RefundIfCannotUpgrade(const std::optional<app::Currencies>& paid) {
  // False means the payment stands and the caller goes on; true means the caller must stop,
  // whether or not an amount was there to return.
  if (CanUpgrade()) return false;
  host::EngineLog::Error(std::string("[") + kOwner + "] " + _building.BaseKey() + ": paid while the upgrade (" +
                         Name(_upgradeState) + ", level " + std::to_string(_level) +
                         ") could not start any more; the payment is given back.");
  if (paid) _gameState.EarnCurrencies(*paid, EarnedReason::Unknown);
  return true;
}

void UpgradeBuildingModule::StartUpgradeRoutine() {
  // Only a fresh upgrade creates a timer and books cranes, both from the record of the level being
  // left. A restored one keeps its timer and end time.
  if (!_upgradeProcess) {
    const int32_t cranes = _currentLevel ? _currentLevel->UpgradeCranes() : 0;
    _upgradeProcess = std::make_shared<app::VIPUpspeedableProcess>(
        _timing, _gameState, _goldCostBuckets, UpgradeDurationSeconds(), SpentReason::SpeedupUpgrade);
    _craneManager.StartTracking(_building.UniqueIdentifier(), _upgradeProcess->EndTime(), cranes);
  }
  // Ends a routine left from an earlier start, so no two routines wait on the timer for this
  // module.
  StopUpgradeRoutine();
  _upgradeRoutine = UpgradeRoutine(_upgradeProcess);
  _routineRunner.StartRoutine(*_upgradeRoutine);
}

void UpgradeBuildingModule::StopUpgradeRoutine() {
  // Makes a repeated stop harmless: Release, the destructor and a restart all come through here.
  if (!_upgradeRoutine) return;
  _routineRunner.StopRoutine(*_upgradeRoutine);
  _upgradeRoutine.reset();
}

host::Routine UpgradeBuildingModule::UpgradeRoutine(std::shared_ptr<app::VIPUpspeedableProcess> process) {
  // No change event goes out after a load, since the state is already Upgrading; a fresh upgrade
  // moves from Idle here.
  SetUpgradeState(State::Upgrading);
  _suspensionChangedEvent.Raise();
  // The routine holds its own share of the timer, so the object waited on stays alive even if the
  // module drops its pointer.
  co_yield std::static_pointer_cast<host::WaitObject>(process);
  // A timer that is no longer the module's current one must not finish or cancel an upgrade that
  // belongs to another.
  if (_upgradeProcess != process) co_return;
  _upgradeRoutine.reset();
  if (process->Cancelled()) {
    // A cancelled timer ends the upgrade: staying Upgrading without a timer would start a new full
    // one on the next load.
    host::EngineLog::Warning(std::string("[") + kOwner + "] " + _building.BaseKey() +
                             ": the upgrade timer was cancelled; back to Idle.");
    _craneManager.FinishTracking(_building.UniqueIdentifier());
    _upgradeProcess.reset();
    SetUpgradeState(State::Idle);
    _suspensionChangedEvent.Raise();
    co_return;
  }
  FinishUpgradingState(false);
}

void UpgradeBuildingModule::FinishUpgradingState(bool instant) {
  // Dropped before the state event, so listeners and a save no longer find a timer once the state
  // says the wait is over.
  _upgradeProcess.reset();
  _wasInstantUpgrade = instant;
  _craneManager.FinishTracking(_building.UniqueIdentifier());
  // Needed for the instant case too, because FinishWaitingForUpgrade refuses any other state.
  // Listeners therefore see Idle to WaitingForUpgradeFinish and then back to Idle in one go.
  SetUpgradeState(State::WaitingForUpgradeFinish);
  if (instant) {
    FinishWaitingForUpgrade();
    return;
  }
  _suspensionChangedEvent.Raise();
}

void UpgradeBuildingModule::FinishWaitingForUpgrade() {
  // Guards against a call without a finished upgrade, which would otherwise give a free level and
  // its reward.
  if (_upgradeState != State::WaitingForUpgradeFinish) {
    host::EngineLog::Warning(std::string("[") + kOwner + "] " + _building.BaseKey() +
                             ": no finished upgrade to complete (" + Name(_upgradeState) + ").");
    return;
  }
  // The reward of the level being left.
  const app::Currency reward = UpgradeReward();
  // Capped at the last level: with 5 records, 3 becomes 4 and 4 stays 4.
  _level = std::min(_level + 1, std::max(_maxLevel, 0));
  // From here on the real level is saved; a stored level beyond the records has been overtaken by
  // this change.
  _storedLevel.reset();
  CacheLevelRecord();
  _gameEventSequenceManager.LogBuildingUpgrade(_building.Area().Index, _building.IslandId(), _wasInstantUpgrade);
  // The log counts levels from 1, so level 4 is printed as 5, while the stats and UpgradedEvent
  // get the zero-based number.
  host::EngineLog::Log(std::string("[") + kOwner + "] " + _building.BaseKey() + " at " + _building.Area().Index.ToString() +
                       " is at level " + std::to_string(_level + 1) + (_wasInstantUpgrade ? " (instant)" : ""));
  _gameStats.Buildings().BuildingUpgraded(_building, _level);
  EarnReward(reward);
  // Comes before both events, so their listeners find the upgrade closed, with the new level and
  // its record in place.
  SetUpgradeState(State::Idle);
  _suspensionChangedEvent.Raise();
  _upgradedEvent.Raise(_level);
}

void UpgradeBuildingModule::SetUpgradeState(State state) {
  // Setting the same state again is silent, so the event always reports a real change.
  if (state == _upgradeState) return;
  const State old = _upgradeState;
  _upgradeState = state;
  _upgradeStateChangedEvent.Raise(old, state);
}

void UpgradeBuildingModule::EarnReward(const app::Currency& reward) {
  if (!reward.IsValid()) return;
  // Passes this module along as the origin of the flying currencies.
  _gameState.EarnCurrencies(reward, EarnedReason::BuildingUpgrade, economy::FlyingCurrenciesData(this, 1, 1.0f));
}

void UpgradeBuildingModule::PlayUpgradeSound() {
  if (_sounds) _sounds->PlayUpgradeBuilding();
}

// ---- input

bool UpgradeBuildingModule::OnPressed() {
  switch (_upgradeState) {
    case State::WaitingForUpgradeFinish:
      FinishWaitingForUpgrade();
      return true;
    case State::Upgrading: {
      // The tap is still taken without a timer, so it does not fall through to another module, but
      // there is nothing to show a popup for.
      if (!_upgradeProcess) return true;
      const app::TARNBuildingProperties& properties = _building.BuildingProperties();
      // The request keeps the timer alive: it may end while the popup still shows it.
      auto request = std::make_shared<app::BuildingSpeedupPopupRequest>(
          std::shared_ptr<app::UpspeedableProcessBase>(_upgradeProcess), &properties, AnalyticsScreenName, nullptr,
          true);
      // The sprites may be absent; the wait button then gets no icon.
      const IUISpriteSource* sprites = _building.Dependencies().UISprites;
      request->SetTexts(properties.LocalizedName(), foundation::Localization::Key(UpgradingVerbKey))
          .SetCancelButton(foundation::Localization::Key(WaitKey), nullptr, nullptr,
                           sprites ? sprites->GetUISprite(kWaitIcon) : nullptr, nullptr)
          .SetContext(app::SpeedUpContext::Upgrade);
      _popupManager.RequestSinglePopup(std::move(request));
      return true;
    }
    // Leaves the tap unhandled, so an idle upgrade does not block the building's other input.
    case State::Idle: return false;
  }
  return false;
}

// ---- save

persistence::StorageDictionary UpgradeBuildingModule::Serialize() const {
  // Starts from the loaded node, so keys this module does not write are carried over into the
  // save.
  persistence::StorageDictionary node = _storage;
  node.Set(LevelKey, _storedLevel.value_or(_level));
  if (_upgradeProcess) {
    node.Set(UpgradeUpspeedableProcessKey, _upgradeProcess->Serialize());
  } else {
    // Without this, the timer loaded with the node would stay in the save after its upgrade had
    // ended.
    node.Remove(UpgradeUpspeedableProcessKey);
  }
  // Stored as a number, so reordering the values of the enum would change the meaning of existing
  // saves.
  node.Set(UpgradeStateKey, static_cast<int32_t>(_upgradeState));
  node.Set(InstantUpgradeKey, _wasInstantUpgrade);
  return node;
}

}  // namespace fernwake::buildings

/*
 * Every collection, whether from a tap, a hold or another caller, goes through TryCollectProfit:
 * it empties the stack timer, prices the stacks with the current level's record, credits the game
 * state and then tells the listeners. The press handlers share a few flags, so that a hold which
 * already collected isn't paid again at the press-up. The hold's repeat is a routine driven by the
 * runner and tracked in _collectRoutine, which is empty whenever no repeat is running. Level
 * records are looked up on each use, so a level change takes effect at the next read.
 */
#include "buildings/modules/profit_building_module.h"

#include <algorithm>
#include <utility>

#include "app/device/record_reads.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::buildings {
namespace {
constexpr const char* kOwner = "ProfitBuildingModule";
}

ProfitBuildingModule::ProfitBuildingModule(persistence::StorageDictionary storage,
                                           foundation::RoutineRunner& routineRunner, economy::GameState& gameState,
                                           economy::GameStats& gameStats, ProfitLevels levels,
                                           const foundation::IBaseTimeGroup& timeGroup, IStackEffector* stackEffector,
                                           IStackListener* stackListener)
    : _storage(std::move(storage)),
      _routineRunner(routineRunner),
      _gameState(gameState),
      _gameStats(gameStats),
      _levels(std::move(levels)),
      _timeGroup(timeGroup),
      _process(app::records::Child(_storage, StackingProfitProcessKey, kOwner), routineRunner, timeGroup,
               stackEffector, stackListener) {
  // Dropping null records moves later ones down: {A, null, C} becomes {A, C}, and level 1 then
  // reads C. Afterwards a lookup gives null only when the list is empty.
  std::erase(_levels, nullptr);
  _process.CurrentProfitChangedEvent.Subscribe({this, &ProfitBuildingModule::OnCurrentProfitChanged});
}

ProfitBuildingModule::~ProfitBuildingModule() {
  StopCollectRoutine();
  _process.CurrentProfitChangedEvent.Unsubscribe({this, &ProfitBuildingModule::OnCurrentProfitChanged});
}

void ProfitBuildingModule::Release() {
  // The repeat stops before the timer is released, so it can't collect from a released timer. The
  // destructor's own stop then finds no routine and does nothing.
  StopCollectRoutine();
  _process.Release();
}

// ---- level ----

const app::IProfitLevelProperties* ProfitBuildingModule::LevelAt(int64_t level) const {
  if (_levels.empty()) return nullptr;
  const int64_t last = static_cast<int64_t>(_levels.size()) - 1;
  // With 3 records, level 5 reads index 2 and level -1 reads index 0. The empty list has to return
  // earlier, since its upper bound would be -1, below the lower one.
  return _levels[static_cast<size_t>(std::clamp<int64_t>(level, 0, last))];
}

const app::IProfitLevelProperties* ProfitBuildingModule::CurrentLevelProperties() const {
  return LevelAt(_buildingLevel);
}

const app::IProfitLevelProperties* ProfitBuildingModule::NextLevelProperties() const {
  // Widened before adding, so the largest int32 level can't overflow. On the last level this gives
  // the current record again rather than null, which makes the next-level differences 0.
  return LevelAt(int64_t{_buildingLevel} + 1);
}

void ProfitBuildingModule::SetBuildingLevel(int32_t level) {
  // Stored unclamped; LevelAt clamps at each read. The stats update that follows also ends a
  // tutorial interval.
  _buildingLevel = level;
  UpdateStats(false);
}

void ProfitBuildingModule::UpdateStats(bool isTutorial) {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  // Without records the timer keeps what it was saved with.
  if (!current) return;
  _process.UpdateStats(current->ProfitMaxStacks(),
                       isTutorial ? TutorialIntervalSeconds : current->ProfitIntervalSeconds());
  _didAlterStatsForTutorial = isTutorial;
}

// ---- collecting ----

bool ProfitBuildingModule::TryCollectProfit() {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  // Nothing says what a stack is worth: the stacks stay for when the records are back.
  if (!current) return false;
  // Must be read before the stacks are taken, because taking them changes the answer.
  const bool wasMaxed = _process.IsMaxed();
  int64_t stacks = 0;
  if (!_process.TryCollectStacks(stacks)) return false;
  const app::Currencies profit = CalculateProfit(stacks, current->ProfitPerStack());
  // The stacks are already gone here, but nothing is earned, no event is raised and a tutorial
  // interval stays in force.
  if (profit.SumValues() <= 0) return false;
  _gameState.EarnCurrencies(profit, foundation::CurrenciesEarnedReason::FacilityCollect,
                            economy::FlyingCurrenciesData(this, 1, 1.0f));
  // Runs before the event, so listeners already find the level's normal interval restored after a
  // tutorial collection.
  OnProfitCollected(profit, wasMaxed);
  ProfitCollectedEvent.Raise(profit, ProfitMaxStacks() > 1);
  return true;
}

app::Currencies ProfitBuildingModule::CalculateProfit(int64_t stacks, const app::Currencies& profitPerStack) const {
  return profitPerStack * foundation::decimal(static_cast<long long>(stacks));
}

void ProfitBuildingModule::OnProfitCollected(const app::Currencies& profit, bool) {
  _gameStats.Buildings().CurrenciesCollected(profit, ProfitMaxStacks() > 1);
  if (_didAlterStatsForTutorial) UpdateStats(false);
}

// ---- read-outs ----

foundation::CurrencyType ProfitBuildingModule::MainProfitCurrencyType() const {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  if (!current) return foundation::CurrencyType::Unknown;
  const app::Currencies perStack = current->ProfitPerStack();
  if (perStack.KeyCount() == 0) return foundation::CurrencyType::Unknown;
  return perStack.GetCurrency(0).ToCurrencyType();
}

double ProfitBuildingModule::ExtraProfitIntervalNextLevel() const {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  const app::IProfitLevelProperties* next = NextLevelProperties();
  if (!current || !next) return 0;
  // Negative when the next level is faster: from 60 to 45 seconds gives -15.
  return next->ProfitIntervalSeconds() - current->ProfitIntervalSeconds();
}

float ProfitBuildingModule::CurrentProfitPercentFraction() const {
  const int64_t stacks = _process.CurrentStacks();
  if (stacks <= 0) return 0.0f;
  const int64_t maximum = ProfitMaxStacks();
  // Stacks kept from a save against a maximum of 0 would divide by zero: such a timer is full.
  if (maximum <= 0) return 1.0f;
  // Not capped: 6 stacks kept against a maximum of 4 would read 1.5.
  return static_cast<float>(static_cast<double>(stacks) / static_cast<double>(maximum));
}

int64_t ProfitBuildingModule::ProfitMaxStacks() const {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  return current ? current->ProfitMaxStacks() : 0;
}

int64_t ProfitBuildingModule::ExtraProfitStacksNextLevel() const {
  const app::IProfitLevelProperties* current = CurrentLevelProperties();
  const app::IProfitLevelProperties* next = NextLevelProperties();
  if (!current || !next) return 0;
  return next->ProfitMaxStacks() - current->ProfitMaxStacks();
}

// ---- presses ----

bool ProfitBuildingModule::OnPressDown(host::Vector2 position) {
  _pressedDownPosition = position;
  _wasCollecting = false;
  // Remembers whether stacks waited when the finger went down; the press-up hands this on to
  // OnPressed through _wasCollecting.
  _isCollecting = HasProfitStacks();
  if (_isCollecting && !_collectRoutine) {
    _collectRoutine = CollectRoutine();
    _routineRunner.StartRoutine(*_collectRoutine);
  }
  return true;
}

host::Routine ProfitBuildingModule::CollectRoutine() {
  _didCollectOnce = false;
  while (HasProfitStacks()) {
    // The wait comes before the first collection, so a tap shorter than 0.13 seconds leaves the
    // collecting to OnPressUp. If stacks keep waiting, a hold of 0.3 seconds collects at about
    // 0.13 and 0.26.
    co_yield host::RealSeconds{HoldCollectDelay};
    const bool collected = TryCollectProfit();
    // Once set, the flag survives a later attempt that collects nothing, so OnPressUp still knows
    // this hold has paid.
    _didCollectOnce = collected || _didCollectOnce;
  }
  // The routine clears its own handle when the stacks run out, so the next press-down can start a
  // new one.
  _collectRoutine.reset();
}

void ProfitBuildingModule::StopCollectRoutine() {
  if (!_collectRoutine) return;
  // The handle moves to a local first, so _collectRoutine is already empty while the runner stops
  // the routine.
  const host::Routine routine = std::move(*_collectRoutine);
  _collectRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

bool ProfitBuildingModule::OnDrag(host::Vector2 position) {
  if (!_collectRoutine) return false;
  // The threshold itself counts: a move by (12, 16) is exactly 20 and ends the hold. _didDrag then
  // keeps the press-up from collecting.
  if (host::Vector2::Distance(position, _pressedDownPosition) >= HoldCollectDragThreshold) {
    _didDrag = true;
    StopCollectRoutine();
  }
  return false;
}

bool ProfitBuildingModule::OnPressUp() {
  StopCollectRoutine();
  _wasCollecting = _isCollecting;
  // The flags are copied and cleared before the decision, so each way out leaves a clean state for
  // the next press. A short tap has neither flag set and collects below.
  const bool collectedOnce = _didCollectOnce;
  const bool dragged = _didDrag;
  _isCollecting = false;
  _didDrag = false;
  _didCollectOnce = false;
  if (collectedOnce || dragged) return true;
  return TryCollectProfit();
}

bool ProfitBuildingModule::OnPressed() {
  // Takes the press that follows a press-up whose stacks were already handled, once only.
  if (_wasCollecting) {
    _wasCollecting = false;
    return true;
  }
  return TryCollectProfit();
}

persistence::StorageDictionary ProfitBuildingModule::Serialize() const {
  // Starts from a copy of the loaded node, so its other keys are kept and only the timer's child
  // is replaced.
  persistence::StorageDictionary node = _storage;
  node.Set(StackingProfitProcessKey, _process.Serialize());
  return node;
}

}  // namespace fernwake::buildings

/*
 * Drives a park building through its states, from construction by way of the finishing tap to
 * Normal, and from there into demolition or the warehouse. SetState is the path for changes at run
 * time, while the constructor puts a saved state straight into the field. Each timed phase pairs a
 * routine with a shared timer: the routine waits on the timer, and the speed-up popup and the save
 * work with the same object. Loading happens in two steps, since the constructor restores state
 * and timer and InitializeState then starts the matching routine.
 */
#include "buildings/tarn_building.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "app/popups/speedup_popup_request.h"
#include "buildings/modules/visitor_quest_building_module.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "island/base_island.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "TARNBuilding";
// The UI sprite types of the speed-up popup's cancel buttons.
constexpr int32_t kWaitIcon = 18;
constexpr int32_t kDemolishIcon = 16;

void LogError(const std::string& text) { host::EngineLog::Error(std::string("[") + kOwner + "] " + text); }

bool IsFacilityType(foundation::BuildingType type) {
  using foundation::BuildingType;
  return type == BuildingType::EmployeeLounge || type == BuildingType::FoodStorage ||
         type == BuildingType::Commercial || type == BuildingType::TrashCan;
}

foundation::LocalizedString SpeedupSubtitle(foundation::BuildingType type, bool demolishing) {
  using foundation::Localization;
  const bool habitat = type == foundation::BuildingType::Habitat;
  const bool facility = IsFacilityType(type);
  if (demolishing) {
    if (habitat) return Localization::Key("demolish_habitat");
    if (facility) return Localization::Key("demolish_facility");
    return Localization::Key("demolishing");
  }
  // A Commercial building counts as a facility, so its text is the shared sentence with
  // "facility$1" filled in, and a habitat gets "habitat$1". Other types fall through to the plain
  // verb.
  if (habitat || facility) {
    return Localization::Format(Localization::Key("habitat_or_facility_being_constructed"),
                                {Localization::Key(habitat ? "habitat$1" : "facility$1")});
  }
  return Localization::Key("constructing_verb");
}

}  // namespace

TARNBuilding::TARNBuilding(persistence::StorageDictionary storage, const app::TARNBuildingProperties& properties,
                           const GridTileDependencies& dependencies, foundation::GridIndex index,
                           foundation::BuildingObtainSource obtainSource)
    : IslandBuilding(std::move(storage), properties, index),
      _dependencies(dependencies),
      _buildingProperties(properties),
      _obtainSource(obtainSource) {
  if (properties.CheckForRoad()) {
    _roadModule = std::make_unique<RoadBuildingModule>(app::records::Child(Storage(), RoadModuleKey, kOwner),
                                                       dependencies.PopupManager);
    // Subscribed before the tile files the module, so the statistics see the change before the
    // suspension update that the same event brings.
    _roadModule->SuspensionChangedEvent().Subscribe({this, &TARNBuilding::OnRoadSuspensionChanged});
    AddModule(*_roadModule);
  }
  if (properties.ShowBuildingPopup()) {
    _buildingPopupModule = std::make_unique<BuildingPopupBuildingModule>(dependencies.PopupManager, *this);
    AddModule(*_buildingPopupModule);
  }
  _visitorQuestModule = std::make_unique<VisitorQuestBuildingModule>(*this);
  AddModule(*_visitorQuestModule);

  const persistence::StorageDictionary& node = Storage();
  _boostPercentage = app::records::Read<int32_t>(node, BoostedPercentageKey, 0, kOwner);
  // The argument is only the default for a node without the key. A stored source wins, and the
  // check for Initial further down uses the result, not the argument.
  _obtainSource = static_cast<foundation::BuildingObtainSource>(
      app::records::Read<int32_t>(node, BuildingObtainSourceKey, static_cast<int32_t>(obtainSource), kOwner));

  // A saved state goes straight into the field, so loading raises no StateChangedEvent. Without a
  // saved state an Initial building becomes Normal at once, and one from another source stays in
  // Preview until it is told to start.
  if (node.Contains(StateKey)) {
    std::optional<int32_t> stored = app::records::ReadOptional<int32_t>(node, StateKey, kOwner);
    if (stored && IsBuildingState(*stored)) {
      _state = static_cast<BuildingState>(*stored);
    } else {
      LogError("The stored state of '" + BaseKey() + "' (" + UniqueIdentifier() + ") is unknown; it reads as Normal.");
      _state = BuildingState::Normal;
    }
    // Only the timer that fits the state is read. A building saved as Normal ignores a timer left
    // in its node.
    if (_state == BuildingState::Demolishing) {
      _demolishProcess = RestoreTimer(DemolishUpspeedableProcessKey);
    } else if (_state == BuildingState::Constructing) {
      _constructionProcess = RestoreTimer(ConstructionUpspeedableProcessKey);
    }
  } else if (_obtainSource == foundation::BuildingObtainSource::Initial) {
    SetState(BuildingState::Normal);
  }
}

TARNBuilding::~TARNBuilding() {
  StopRoutines();
  // The module is still alive here, because members are destroyed after the destructor's body has
  // run.
  if (_roadModule) _roadModule->SuspensionChangedEvent().Unsubscribe({this, &TARNBuilding::OnRoadSuspensionChanged});
}

std::shared_ptr<app::VIPUpspeedableProcess> TARNBuilding::RestoreTimer(const char* key) {
  // The string_view makes this a comparison of the text. Two plain char pointers would be compared
  // by address.
  const app::GoldCostBuckets& buckets = key == std::string_view(DemolishUpspeedableProcessKey)
                                            ? _dependencies.GoldCostBucketsProperties.BuildingDemolishBuckets()
                                            : _dependencies.GoldCostBucketsProperties.BuildingConstructionBuckets();
  std::optional<persistence::StorageDictionary> node = app::records::OptionalChild(Storage(), key, kOwner);
  if (node) {
    return std::make_shared<app::VIPUpspeedableProcess>(*node, _dependencies.Timing, _dependencies.GameState, buckets);
  }
  // A timer that ended now stands in for it: the routine then goes on as when the lost one ended,
  // books nothing, and the next save holds a readable timer again.
  LogError("'" + BaseKey() + "' (" + UniqueIdentifier() + ") has no readable '" + key +
           "'; it goes on as when that timer ended.");
  // The duration of zero gives the routine a timer that exists, so it creates no new one of full
  // length and books no cranes. For a lost demolition timer this means that the building goes on
  // to be destroyed.
  return std::make_shared<app::VIPUpspeedableProcess>(_dependencies.Timing, _dependencies.GameState, buckets, 0.0,
                                                      foundation::CurrenciesSpentReason::SpeedupBuild);
}

void TARNBuilding::SetVisitorQuestAnimalCount(std::function<int32_t()> habitatAnimalCount) {
  _visitorQuestModule = std::make_unique<VisitorQuestBuildingModule>(*this, std::move(habitatAnimalCount));
}

int32_t TARNBuilding::Level() const {
  const island::IBuildingUpgradeModule* upgrade = BuildingUpgradeModule();
  return upgrade ? upgrade->Level() : 0;
}

// A stored 130 reads as 100 and a stored -5 as 0. Serialize writes the raw value, so the clamp
// never changes the save.
int32_t TARNBuilding::ClampedBoostPercentage() const { return std::clamp(_boostPercentage, 0, 100); }

std::optional<island::UpgradeState> TARNBuilding::UpgradeModuleState() const {
  const island::IBuildingUpgradeModule* upgrade = BuildingUpgradeModule();
  if (!upgrade) return std::nullopt;
  return upgrade->UpgradeState();
}

std::optional<economy::UpgradeLevelState> TARNBuilding::UpgradeModule() const {
  const island::IBuildingUpgradeModule* upgrade = BuildingUpgradeModule();
  if (!upgrade) return std::nullopt;
  return economy::UpgradeLevelState{upgrade->Level(), upgrade->MaxLevel()};
}

// Setting the current state again does nothing, which lets a resumed routine set Constructing or
// Demolishing without a second event. The suspension is brought up to date before the event, so
// listeners see the new state and its suspension together.
void TARNBuilding::SetState(BuildingState state) {
  if (state == _state) return;
  _state = state;
  UpdateSuspensionStatus();
  StateChangedEvent.Raise(*this, state);
}

bool TARNBuilding::IsSuspended() const {
  return _state != BuildingState::Normal || IslandBuilding::IsSuspended();
}

// The constructor only restores the timer, and the wait on it begins here.
// WaitingForConstructionFinish needs no routine, as it ends with a press.
void TARNBuilding::InitializeState() {
  switch (_state) {
    case BuildingState::Constructing:
      StartConstructionRoutine();
      break;
    case BuildingState::Demolishing:
      StartDemolishRoutine();
      break;
    default:
      break;
  }
  IslandBuilding::InitializeState();
}

// ---- construction ----

void TARNBuilding::StartConstructing(bool instant) {
  if (instant) {
    // The event fires before the state changes, so its listeners do not yet see
    // WaitingForConstructionFinish.
    OnConstructionCompleted();
    SetState(BuildingState::WaitingForConstructionFinish);
    return;
  }
  // Below a second there is nothing to wait for, and nothing is raised.
  if (_buildingProperties.ConstructionDurationSeconds() < 1) {
    SetState(BuildingState::WaitingForConstructionFinish);
    return;
  }
  StartConstructionRoutine();
}

void TARNBuilding::StartConstructionRoutine() {
  // A second start replaces the waiting routine. Left running, the old one would also complete the
  // construction and raise the finished event twice.
  if (_constructionRoutine) _dependencies.RoutineRunner.StopRoutine(*_constructionRoutine);
  _constructionRoutine = ConstructionRoutine();
  _dependencies.RoutineRunner.StartRoutine(*_constructionRoutine);
}

host::Routine TARNBuilding::ConstructionRoutine() {
  const int32_t duration = _buildingProperties.ConstructionDurationSeconds();
  // The timer has to exist before the cranes are booked, because the booking takes its end time. A
  // restored timer skips the whole block.
  if (duration > 0 && !_constructionProcess) {
    _constructionProcess = std::make_shared<app::VIPUpspeedableProcess>(
        _dependencies.Timing, _dependencies.GameState,
        _dependencies.GoldCostBucketsProperties.BuildingConstructionBuckets(), duration,
        foundation::CurrenciesSpentReason::SpeedupBuild);
    _dependencies.CraneManager.StartTracking(UniqueIdentifier(), _constructionProcess->EndTime(),
                                             _buildingProperties.ConstructionCranes());
  }
  SetState(BuildingState::Constructing);
  // The routine holds its own share of the timer, so the object it waits on lives on even if the
  // member is cleared meanwhile.
  if (std::shared_ptr<app::VIPUpspeedableProcess> process = _constructionProcess) {
    co_yield std::static_pointer_cast<host::WaitObject>(process);
  }
  // ConstructionFinishedEvent fires while the state is still Constructing, then the state moves
  // on. The members are cleared last, so listeners of both events still find the timer on the
  // building.
  OnConstructionCompleted();
  SetState(BuildingState::WaitingForConstructionFinish);
  _constructionRoutine.reset();
  _constructionProcess.reset();
}

void TARNBuilding::OnConstructionCompleted() {
  _dependencies.CraneManager.FinishTracking(UniqueIdentifier());
  ConstructionFinishedEvent.Raise();
}

void TARNBuilding::OverrideConstructionDuration(double seconds) {
  if (_constructionProcess) _constructionProcess->OverrideDuration(seconds);
}

// The state is not checked here. OnPressed calls this only while the building waits for its
// finishing tap; another caller must make sure of that too, since each call counts the building
// and pays the reward once more.
void TARNBuilding::FinishConstruction() {
  _dependencies.GameEventSequenceManager.LogBuildingUnlock(Area().Index, IslandId());
  _dependencies.GameStats.Buildings().HandleNewBuilding(*this);
  SetState(BuildingState::Normal);
  EarnConstructionReward();
}

void TARNBuilding::EarnConstructionReward() {
  const app::Currency reward = _buildingProperties.ConstructionReward();
  if (!reward.IsValid()) return;
  // Levels beyond the last earn nothing; every other currency is paid as it is.
  const foundation::CurrencyType type = reward.ToCurrencyType();
  // Leaving here also skips ConstructionRewardEarnedEvent, so listeners hear only of rewards that
  // were handed to the game state. XP and Appeal each have their own limit: a player at the top
  // level but below the top zoo level still earns Appeal.
  if (type == foundation::CurrencyType::XP && _dependencies.GameState.ReachedMaxLevel()) return;
  if (type == foundation::CurrencyType::Appeal && _dependencies.GameState.ReachedMaxZooLevel()) return;
  _dependencies.GameState.EarnCurrencies(reward, foundation::CurrenciesEarnedReason::BuildingConstruction,
                                         economy::FlyingCurrenciesData(this, 1, 1.0f));
  ConstructionRewardEarnedEvent.Raise(reward, foundation::decimal(1));
}

void TARNBuilding::StartingBuildingConstructed() { _dependencies.GameStats.Buildings().HandleNewBuilding(*this); }

void TARNBuilding::PlacedFromWarehouse() { _dependencies.GameStats.Buildings().HandleWarehouseBuilding(*this); }

// ---- demolition ----

void TARNBuilding::StartDemolishing() {
  if (!_buildingProperties.Destructible()) {
    host::EngineLog::Error(CannotDemolishMessage(BaseKey()));
    return;
  }
  // The Destructible check sits in the public method only. A demolition resumed from a save enters
  // the routine directly and goes on even if the record no longer allows a new one.
  StartDemolishRoutine();
}

void TARNBuilding::StartDemolishRoutine() {
  if (_demolishRoutine) _dependencies.RoutineRunner.StopRoutine(*_demolishRoutine);
  _demolishRoutine = DemolishRoutine();
  _dependencies.RoutineRunner.StartRoutine(*_demolishRoutine);
}

host::Routine TARNBuilding::DemolishRoutine() {
  if (!_demolishProcess) {
    _demolishProcess = std::make_shared<app::VIPUpspeedableProcess>(
        _dependencies.Timing, _dependencies.GameState, _dependencies.GoldCostBucketsProperties.BuildingDemolishBuckets(),
        _buildingProperties.DemolishDurationSeconds(), foundation::CurrenciesSpentReason::SpeedupBuild);
  }
  SetState(BuildingState::Demolishing);
  // This copy outlives the member, which is cleared right after the wait, and it still has to
  // answer whether the timer was cancelled.
  std::shared_ptr<app::VIPUpspeedableProcess> process = _demolishProcess;
  co_yield std::static_pointer_cast<host::WaitObject>(process);
  // Cleared first: the building is released below, and its release stops a routine it still holds.
  _demolishRoutine.reset();
  _demolishProcess.reset();
  if (process->Cancelled()) {
    OnDemolishCancelled();
    co_return;
  }
  // The log entry needs the building's position and island, so it has to come before
  // OnDemolishCompleted, which destroys the building.
  _dependencies.GameEventSequenceManager.LogDemolishBuilding(Area().Index, IslandId());
  OnDemolishCompleted();
}

void TARNBuilding::CancelDemolish() {
  // The state is not touched here. The routine finds the timer cancelled once its wait ends, and
  // only then returns the building to Normal.
  if (_demolishProcess) _demolishProcess->Cancel();
}

void TARNBuilding::OnDemolishCompleted() {
  // The state is set first so that listeners get the Destroyed event while the building still
  // exists. Nothing may use the building after Destroy.
  SetState(BuildingState::Destroyed);
  Destroy();
}

void TARNBuilding::OnDemolishCancelled() { SetState(BuildingState::Normal); }

// ---- presses ----

bool TARNBuilding::OnPressed() {
  switch (_state) {
    case BuildingState::Constructing:
      RequestSpeedupPopup(false);
      return true;
    case BuildingState::WaitingForConstructionFinish:
      FinishConstruction();
      return true;
    case BuildingState::Normal:
      return IslandBuilding::OnPressed();
    case BuildingState::Demolishing:
      RequestSpeedupPopup(true);
      return true;
    default:
      return false;
  }
}

bool TARNBuilding::OnLongPressed() {
  if (_state != BuildingState::Normal) return false;
  if (IslandBuilding::OnLongPressed()) return true;
  // The press counts as taken even when the building cannot move or nobody handles move requests;
  // in that case it simply has no effect.
  if (CanMove() && _dependencies.MoveRequests) _dependencies.MoveRequests->RequestMove(*this);
  return true;
}

void TARNBuilding::RequestSpeedupPopup(bool demolishing) {
  // The popup shares the timer with the building, so the timer stays valid for an open popup after
  // the routine has cleared its member.
  std::shared_ptr<app::UpspeedableProcessBase> process =
      demolishing ? std::shared_ptr<app::UpspeedableProcessBase>(_demolishProcess)
                  : std::shared_ptr<app::UpspeedableProcessBase>(_constructionProcess);
  auto request = std::make_shared<app::BuildingSpeedupPopupRequest>(
      std::move(process), &_buildingProperties, demolishing ? "building_demolish" : "building_construction", nullptr,
      demolishing);
  request->SetTexts(_buildingProperties.LocalizedName(), SpeedupSubtitle(_buildingProperties.BuildingType(), demolishing));
  // For a construction this action stays empty: the "wait" button stops nothing, while "stop"
  // cancels the demolition.
  app::ButtonSettings::Action cancel;
  if (demolishing) {
    // The popup may outlive the building.
    cancel = [building = host::LifetimePtr<TARNBuilding>(*this)] {
      if (TARNBuilding* alive = building.get()) alive->CancelDemolish();
    };
  }
  std::shared_ptr<host::Sprite> icon =
      _dependencies.UISprites ? _dependencies.UISprites->GetUISprite(demolishing ? kDemolishIcon : kWaitIcon) : nullptr;
  request->SetCancelButton(foundation::Localization::Key(demolishing ? "stop" : "wait"), nullptr, std::move(cancel),
                           std::move(icon), nullptr);
  request->SetContext(demolishing ? app::SpeedUpContext::Demolish : app::SpeedUpContext::Construction);
  _dependencies.PopupManager.RequestSinglePopup(std::move(request));
}

// ---- island, moves, warehouse ----

void TARNBuilding::OnMoved() {
  IslandBuilding::OnMoved();
  _dependencies.GameStats.Buildings().BuildingMoved(*this);
}

void TARNBuilding::OnRemovedFromIsland(island::BaseIsland& island) {
  _dependencies.GameStats.Buildings().BuildingRemoved(*this);
  IslandBuilding::OnRemovedFromIsland(island);
}

void TARNBuilding::OnRoadSuspensionChanged() {
  // The module is used without a null check because this handler is subscribed only where the
  // constructor has created it. The counts go by base key, so buildings of one kind share them.
  if (_roadModule->HasRoad()) {
    _dependencies.GameStats.Buildings().BuildingRoadConnectionAdded(BaseKey());
  } else {
    _dependencies.GameStats.Buildings().BuildingRoadConnectionRemoved(BaseKey());
  }
}

bool TARNBuilding::CanMoveToWarehouse() const { return _buildingProperties.Movable(); }

bool TARNBuilding::TryMoveToWarehouse(IBuildingWarehouseStorage& manager) {
  if (!IsOnIsland()) return false;
  // Stored mid-construction, mid-demolition or while a kind's rule objects, the building would
  // come back out of the warehouse broken.
  if (_state != BuildingState::Normal || !CanMoveToWarehouse()) {
    LogError("'" + BaseKey() + "' (" + UniqueIdentifier() + ") cannot go into the warehouse now.");
    return false;
  }
  // Island, index and island id are read while the tile is still on the island. Once it has been
  // taken they could no longer be relied on for the log entry.
  island::BaseIsland* from = Island();
  const foundation::GridIndex index = Area().Index;
  const foundation::IslandId islandId = IslandId();
  // The island hands the object over as it lets it go; the warehouse keeps it from then on.
  std::unique_ptr<island::GridTile> owned = from->TakeGridTile(*this);
  if (!owned) {
    LogError("'" + BaseKey() + "' (" + UniqueIdentifier() + ") was not held by its island.");
    return false;
  }
  _dependencies.GameEventSequenceManager.LogMoveBuildingToWarehouse(index, islandId);
  // The island returns the building as a GridTile, while the warehouse wants a TARNBuilding.
  // Ownership is given up without deleting the object and taken again through this pointer; if
  // both pointers kept it, the building would be deleted twice.
  owned.release();
  manager.AddBuilding(std::unique_ptr<TARNBuilding>(this));
  return true;
}

// ---- life ----

void TARNBuilding::StopRoutines() {
  if (_constructionRoutine) {
    _dependencies.RoutineRunner.StopRoutine(*_constructionRoutine);
    _constructionRoutine.reset();
  }
  if (_demolishRoutine) {
    _dependencies.RoutineRunner.StopRoutine(*_demolishRoutine);
    _demolishRoutine.reset();
  }
}

void TARNBuilding::Release() {
  StopRoutines();
  IslandBuilding::Release();
}

persistence::StorageDictionary TARNBuilding::Serialize() const {
  persistence::StorageDictionary storage = IslandBuilding::Serialize();
  storage.Set(StateKey, _state);
  storage.Set(BoostedPercentageKey, _boostPercentage);
  storage.Set(BuildingObtainSourceKey, _obtainSource);
  if (_roadModule) {
    storage.Set(RoadModuleKey, _roadModule->Serialize());
  } else {
    storage.Remove(RoadModuleKey);
  }
  // The timers are written by whether they exist, not by state. Once a construction routine has
  // ended, a save holds WaitingForConstructionFinish and no timer, and after loading the building
  // just waits for its tap.
  if (_constructionProcess) {
    storage.Set(ConstructionUpspeedableProcessKey, _constructionProcess->Serialize());
  } else {
    storage.Remove(ConstructionUpspeedableProcessKey);
  }
  if (_demolishProcess) {
    storage.Set(DemolishUpspeedableProcessKey, _demolishProcess->Serialize());
  } else {
    storage.Remove(DemolishUpspeedableProcessKey);
  }
  return storage;
}

}  // namespace fernwake::buildings

/*
 * Holds one reward from its spawn or its saved node until it is let go. Restored and spawned
 * rewards both enter through SetReward, which refuses invalid ones. Collection, suspension and
 * release all leave through ClearReward, which parks the reward instead of destroying it, since
 * the call may come from the reward's own event.
 */
#include "buildings/modules/action_based_event_reward_building_module.h"

#include "app/device/record_reads.h"

namespace fernwake::buildings {
namespace {
constexpr const char* kOwner = "ActionBasedEventRewardBuildingModule";
}

ActionBasedEventRewardBuildingModule::ActionBasedEventRewardBuildingModule(persistence::StorageDictionary storage,
                                                                           IActionBasedEventRewardSpawner* spawner,
                                                                           IActionBasedEventRoster* eventRoster)
    : _storage(std::move(storage)), _spawner(spawner) {
  std::optional<persistence::StorageDictionary> stored = app::records::OptionalChild(_storage, CurrentRewardKey, kOwner);
  if (!stored) return;
  if (!eventRoster) {
    _uncheckedReward = std::move(stored);
    return;
  }
  // A refused reward leaves both reward members empty, so the next save drops the stored node.
  SetReward(eventRoster->RestoreReward(*stored));
}

ActionBasedEventRewardBuildingModule::~ActionBasedEventRewardBuildingModule() {
  // Let go here without ClearReward, so no state change is raised from a module being destroyed.
  if (_currentReward) {
    _currentReward->RewardSuspendedEvent.Unsubscribe({this, &ActionBasedEventRewardBuildingModule::OnRewardSuspended});
    _currentReward->Release();
  }
}

void ActionBasedEventRewardBuildingModule::SetReward(std::unique_ptr<IActionBasedEventReward> reward) {
  if (!reward || !reward->IsValid()) {
    // Not taken: it must not keep following its event.
    if (reward) reward->Release();
    return;
  }
  // The live reward now owns the saved key; a refused one returns above and leaves the unchecked
  // node in place.
  _uncheckedReward.reset();
  _currentReward = std::move(reward);
  _currentReward->RewardSuspendedEvent.Subscribe({this, &ActionBasedEventRewardBuildingModule::OnRewardSuspended});
}

void ActionBasedEventRewardBuildingModule::TrySpawnReward(foundation::ActionType action) {
  if (!_currentReward && _spawner) SetReward(_spawner->TrySpawnReward(action));
  RewardStateChangedEvent.Raise();
}

void ActionBasedEventRewardBuildingModule::ClearReward() {
  if (!_currentReward) return;
  _currentReward->Release();
  _currentReward->RewardSuspendedEvent.Unsubscribe({this, &ActionBasedEventRewardBuildingModule::OnRewardSuspended});
  // The move empties _currentReward before the raise, so listeners see no reward and a nested
  // ClearReward returns at once. A reward parked earlier is destroyed here.
  _retiredReward = std::move(_currentReward);
  RewardStateChangedEvent.Raise();
}

void ActionBasedEventRewardBuildingModule::OnRewardSuspended() { ClearReward(); }

void ActionBasedEventRewardBuildingModule::Release() {
  ClearReward();
  _retiredReward.reset();
}

bool ActionBasedEventRewardBuildingModule::OnPressUp() {
  if (!_currentReward) return false;
  _isCollecting = true;
  const app::Currency paid = _currentReward->Collect();
  RewardCollectedEvent.Raise(paid);
  // Does nothing if the reward was already cleared during the collection or by a listener.
  ClearReward();
  return true;
}

bool ActionBasedEventRewardBuildingModule::OnPressed() {
  if (!_isCollecting) return false;
  // Cleared on first use, so the next tap reaches the other modules again.
  _isCollecting = false;
  return true;
}

persistence::StorageDictionary ActionBasedEventRewardBuildingModule::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  if (_currentReward) {
    storage.Set(CurrentRewardKey, _currentReward->Serialize());
  } else if (_uncheckedReward) {
    storage.Set(CurrentRewardKey, *_uncheckedReward);
  } else {
    // _storage still holds the node as loaded; without the removal a collected reward would return
    // on the next load.
    storage.Remove(CurrentRewardKey);
  }
  return storage;
}

}  // namespace fernwake::buildings

/*
 * Keeps an event's reward entries registered with the spawner in step with its milestones.
 * Activate registers them and starts listening, each milestone change then compares the
 * registration with the availability, and Release ends the listening. Clear removes the entries
 * but leaves the subscription alone.
 */
#include "milestones/model/milestones_event_modules.h"

namespace fernwake::milestones {

MilestonesEventActionBasedEventRewardsModule::MilestonesEventActionBasedEventRewardsModule(
    persistence::StorageDictionary storage, IMilestonesEvent& event, const MilestonesEventProperties& eventProperties,
    ActionBasedEventRewardSpawner* spawner)
    : MilestonesEventModule(std::move(storage), event, eventProperties), _spawner(spawner) {}

// The event must still be alive here, because Release unsubscribes through the _event reference.
MilestonesEventActionBasedEventRewardsModule::~MilestonesEventActionBasedEventRewardsModule() { Release(); }

void MilestonesEventActionBasedEventRewardsModule::Activate() {
  if (_spawner != nullptr && ActionBasedEventRewardsAvailable())
    _spawner->AddEventProperties(Identifier(), ActionBasedEventRewards());
  // There is room for one token: a second Subscribe would overwrite the one Release needs for the
  // first.
  if (_subscribed) return;
  _subscribed = true;
  _milestoneToken = _event.MilestoneStateChangedEvent.Subscribe(
      host::Delegate<void(IMilestonesEvent&, MilestonesEventMilestone&)>::Keyed(
          this, "milestone",
          [this](IMilestonesEvent&, MilestonesEventMilestone&) { OnMilestoneStateChanged(); }));
}

void MilestonesEventActionBasedEventRewardsModule::OnMilestoneStateChanged() {
  if (_spawner == nullptr || _event.State() != events::EventState::Active) return;
  const bool registered = _spawner->IsSubscribed(Identifier());
  const bool available = ActionBasedEventRewardsAvailable();
  // Acting only on a mismatch keeps repeated notifications from adding or removing the entries
  // twice.
  if (registered && !available) {
    _spawner->RemoveEventProperties(Identifier());
  } else if (!registered && available) {
    _spawner->AddEventProperties(Identifier(), ActionBasedEventRewards());
  }
}

void MilestonesEventActionBasedEventRewardsModule::Clear() {
  if (_spawner != nullptr) _spawner->RemoveEventProperties(Identifier());
}

void MilestonesEventActionBasedEventRewardsModule::Release() {
  if (!_subscribed) return;
  _subscribed = false;
  _event.MilestoneStateChangedEvent.Unsubscribe(_milestoneToken);
}

}  // namespace fernwake::milestones

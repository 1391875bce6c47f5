#pragma once
// The action-based rewards module of a milestone event: while the event's last milestone is still
// locked, its entries are registered with the game's spawner, so park actions may spawn its points
// on buildings; once the last milestone unlocks, or the event is cleared, they are taken back.

#include <vector>

#include "milestones/ports/milestones_events.h"
#include "milestones/rewards/action_based_event_rewards.h"

namespace fernwake::milestones {

class MilestonesEventActionBasedEventRewardsModule final : public MilestonesEventModule {
 public:
  // The spawner may be none (then nothing registers); it outlives the module.
  MilestonesEventActionBasedEventRewardsModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                                               const MilestonesEventProperties& eventProperties,
                                               ActionBasedEventRewardSpawner* spawner);
  ~MilestonesEventActionBasedEventRewardsModule() override;

  const std::vector<ActionBasedEventRewardProperties>& ActionBasedEventRewards() const {
    return _eventProperties.ActionBasedRewards();
  }
  bool ActionBasedEventRewardsAvailable() const { return !_event.LastMilestoneUnlocked(); }

  void Activate() override;
  void Clear() override;
  void Release() override;

 private:
  void OnMilestoneStateChanged();

  ActionBasedEventRewardSpawner* _spawner;
  uint64_t _milestoneToken = 0;
  bool _subscribed = false;
};

}  // namespace fernwake::milestones

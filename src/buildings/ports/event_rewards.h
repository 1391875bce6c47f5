#pragma once
// What the buildings use of the live events for the rewards a player action may spawn on a
// building. The milestone events' ActionBasedEventRewardSpawner and its rewards implement these
// (milestones/rewards/); a spawn needs a running event that registered its entries.

#include <memory>

#include "app/currency/currency.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::buildings {

// A reward tied to one live event ("EventIdentifier", "Reward" in its node).
class IActionBasedEventReward : public persistence::IStorable {
 public:
  // Its currency is valid: the event's organizer was there and Active when it was made or loaded.
  virtual bool IsValid() const = 0;
  virtual const app::Currency& Reward() const = 0;
  // Earns the reward (with the event's multiplier and earned reason) and answers what it paid.
  virtual app::Currency Collect() = 0;
  // Stops following the roster and the organizer.
  virtual void Release() = 0;
  // The event's downloadable asset, or none.
  virtual const economy::RequestableAsset* EventAsset() const = 0;
  // Raised, after releasing, when the event's organizer is removed or leaves Active.
  host::Event<> RewardSuspendedEvent;
};

class IActionBasedEventRewardSpawner {
 public:
  virtual ~IActionBasedEventRewardSpawner() = default;
  // A new reward of the first running event that yields one for the action, or none.
  virtual std::unique_ptr<IActionBasedEventReward> TrySpawnReward(foundation::ActionType action) = 0;
};

// The event roster as far as a stored reward is rebuilt against it.
class IActionBasedEventRoster {
 public:
  virtual ~IActionBasedEventRoster() = default;
  // The reward stored in the node, checked against the roster's organizers (invalid when its event
  // is missing or not Active).
  virtual std::unique_ptr<IActionBasedEventReward> RestoreReward(const persistence::StorageDictionary& node) = 0;
};

}  // namespace fernwake::buildings

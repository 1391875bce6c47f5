#pragma once
// The rewards that ordinary park actions may spawn on a building while a milestone event runs.
// Each running event registers its entries with the game-wide spawner; a building reports its
// action and holds the spawned reward, which stays valid only while its event's organizer is
// Active, and which its building drops once it is not.
//
// The spawner is also how a building's stored reward is rebuilt against the roster.

#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "buildings/ports/event_rewards.h"
#include "foundation/collections/ordered_map.h"
#include "milestones/properties/milestones_event_properties.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {
class GameState;
}  // namespace fernwake::economy
namespace fernwake::events {
class LiveEventRoster;
class EventOrganizerBase;
}  // namespace fernwake::events

namespace fernwake::milestones {

class ActionBasedEventReward final : public buildings::IActionBasedEventReward {
 public:
  static constexpr const char* EventIdentifierKey = "EventIdentifier";
  static constexpr const char* RewardKey = "Reward";

  // Both end with the check against the roster: invalid unless the event's organizer is Active.
  // The game state and the roster outlive the reward.
  ActionBasedEventReward(std::string eventIdentifier, app::Currency reward, economy::GameState& gameState,
                         events::LiveEventRoster& eventRoster);
  // A wrong-kind value reads as its default, logged; an unreadable reward is invalid.
  ActionBasedEventReward(const persistence::StorageDictionary& storage, economy::GameState& gameState,
                         events::LiveEventRoster& eventRoster);
  ~ActionBasedEventReward() override;
  ActionBasedEventReward(const ActionBasedEventReward&) = delete;
  ActionBasedEventReward& operator=(const ActionBasedEventReward&) = delete;

  bool IsValid() const override { return _reward.IsValid(); }
  const app::Currency& Reward() const override { return _reward; }
  const std::string& EventIdentifier() const { return _eventIdentifier; }
  const economy::RequestableAsset* EventAsset() const override;
  // Earns the reward, times the milestone event's point multiplier, with the organizer's reason.
  app::Currency Collect() override;
  // Stops following the event and raises the suspension, as the event's end does.
  void Suspend();
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

 private:
  void Setup();
  void Withdraw();

  persistence::StorageDictionary _storage;
  std::string _eventIdentifier;
  app::Currency _reward;
  economy::GameState& _gameState;
  events::LiveEventRoster& _eventRoster;
  events::EventOrganizerBase* _eventOrganizer = nullptr;
  uint64_t _removedToken = 0;
  uint64_t _stateToken = 0;
  bool _subscribed = false;
};

class ActionBasedEventRewardSpawner final : public buildings::IActionBasedEventRewardSpawner,
                                            public buildings::IActionBasedEventRoster {
 public:
  ActionBasedEventRewardSpawner(economy::GameState& gameState, events::LiveEventRoster& eventRoster)
      : _gameState(gameState), _eventRoster(eventRoster) {}

  // Keeps a copy for the event, replacing an earlier one.
  void AddEventProperties(const std::string& eventIdentifier,
                          const std::vector<ActionBasedEventRewardProperties>& properties);
  // Nothing for an event that has none.
  void RemoveEventProperties(const std::string& eventIdentifier);
  bool IsSubscribed(const std::string& eventIdentifier) const { return _activeProperties.contains(eventIdentifier); }

  // Walks the events in registration order: each entry of the action rolls once, and the first
  // event with a passing entry gives one of them, drawn at random; later events are not rolled.
  std::unique_ptr<buildings::IActionBasedEventReward> TrySpawnReward(foundation::ActionType action) override;
  std::unique_ptr<buildings::IActionBasedEventReward> RestoreReward(const persistence::StorageDictionary& node) override;

 private:
  economy::GameState& _gameState;
  events::LiveEventRoster& _eventRoster;
  OrderedMap<std::string, std::vector<ActionBasedEventRewardProperties>> _activeProperties;
};

}  // namespace fernwake::milestones

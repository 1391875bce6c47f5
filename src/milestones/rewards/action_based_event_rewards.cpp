/*
 * Ties a currency reward to a live event and follows that event's organizer until it stops being
 * Active or leaves the roster. The spawner rolls the registered entries for an action and builds a
 * reward from the one drawn, or rebuilds a reward from storage. Both reward constructors end in
 * Setup, which either voids the amount or subscribes to the roster and the organizer. Withdraw and
 * the destructor both end the subscriptions through Release, with _subscribed guarding against a
 * second pass.
 */
#include "milestones/rewards/action_based_event_rewards.h"

#include <algorithm>
#include <exception>

#include "economy/state/game_state.h"
#include "events/director/event_roster.h"
#include "events/model/event_base.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "milestones/ports/milestones_events.h"

namespace fernwake::milestones {
namespace {

constexpr const char* kOwner = "[ActionBasedEventReward] ";

}  // namespace

ActionBasedEventReward::ActionBasedEventReward(std::string eventIdentifier, app::Currency reward,
                                               economy::GameState& gameState, events::LiveEventRoster& eventRoster)
    : _eventIdentifier(std::move(eventIdentifier)), _reward(std::move(reward)), _gameState(gameState), _eventRoster(eventRoster) {
  Setup();
}

ActionBasedEventReward::ActionBasedEventReward(const persistence::StorageDictionary& storage,
                                               economy::GameState& gameState, events::LiveEventRoster& eventRoster)
    : _storage(storage), _gameState(gameState), _eventRoster(eventRoster) {
  try {
    _eventIdentifier = _storage.Get<std::string>(EventIdentifierKey, std::string());
  } catch (const std::exception& error) {
    // The error stops here so the constructor still completes; the identifier stays empty, and
    // Setup then voids the reward.
    host::EngineLog::Error(std::string(kOwner) + "\"" + EventIdentifierKey + "\" " + error.what() + "; it reads as empty");
  }
  try {
    std::optional<persistence::StorageDictionary> node;
    if (_storage.TryGetStorageDict(RewardKey, node) && node) _reward = app::Currency(*node);
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string(kOwner) + "\"" + RewardKey + "\" " + error.what() + "; the reward is dropped");
    _reward = app::Currency::Invalid();
  }
  Setup();
}

ActionBasedEventReward::~ActionBasedEventReward() { Release(); }

void ActionBasedEventReward::Setup() {
  events::EventOrganizerBase* organizer = _eventRoster.FindOrganizerById(_eventIdentifier);
  // An empty identifier is refused whatever the lookup gives. Returning here leaves _subscribed
  // false and the organizer null, so Release and Withdraw do nothing later.
  if (organizer == nullptr || organizer->State() != economy::EventOrganizerState::Active || _eventIdentifier.empty()) {
    _reward = app::Currency::Invalid();
    return;
  }
  _eventOrganizer = organizer;
  _subscribed = true;
  // Both delegates capture this, so they must be unsubscribed before the object goes; the
  // destructor does that through Release.
  _removedToken = _eventRoster.EventOrganizerRemovedEvent().Subscribe(host::Delegate<void(economy::IEventOrganizer&)>::Keyed(
      this, "removed", [this](economy::IEventOrganizer& removed) {
        // Compared as interface pointers, because the roster reports removals for other organizers
        // too and only this one counts.
        if (&removed == static_cast<economy::IEventOrganizer*>(_eventOrganizer)) Withdraw();
      }));
  _stateToken = _eventOrganizer->StateChangedEvent().Subscribe(host::Delegate<void(economy::IEventOrganizer&)>::Keyed(
      this, "state", [this](economy::IEventOrganizer& changed) {
        if (changed.State() != economy::EventOrganizerState::Active) Withdraw();
      }));
}

const economy::RequestableAsset* ActionBasedEventReward::EventAsset() const {
  return _eventOrganizer ? _eventOrganizer->EventAsset() : nullptr;
}

app::Currency ActionBasedEventReward::Collect() {
  app::Currency amount = _reward;
  foundation::CurrenciesEarnedReason reason = foundation::CurrenciesEarnedReason::LiveOpsEvent;
  // A reward of 10 with a multiplier of 2 earns 20. Without a running milestone event the plain
  // amount is earned, and after Release the reason is the general LiveOpsEvent. Neither _reward
  // nor the subscriptions change here, so every call earns again.
  if (_eventOrganizer != nullptr) {
    reason = _eventOrganizer->EarnedReason();
    if (auto* milestones = dynamic_cast<IMilestonesEvent*>(_eventOrganizer->RunningEvent()))
      amount = _reward * foundation::decimal(milestones->MilestonesEventCurrencyMultiplier());
  }
  _gameState.EarnCurrencies(amount, reason, economy::FlyingCurrenciesData(this, 1, 1));
  return amount;
}

void ActionBasedEventReward::Withdraw() {
  // Once: a cancel both changes the organizer's state and removes it.
  if (!_subscribed) return;
  // Releasing before raising means that handlers meet a reward already detached from its event,
  // and a nested signal returns at the check above.
  Release();
  RewardSuspendedEvent.Raise();
}

void ActionBasedEventReward::Suspend() { Withdraw(); }

void ActionBasedEventReward::Release() {
  if (!_subscribed) return;
  _subscribed = false;
  _eventRoster.EventOrganizerRemovedEvent().Unsubscribe(_removedToken);
  // The organizer pointer is needed for this unsubscribe, so it is cleared only afterwards.
  if (_eventOrganizer != nullptr) _eventOrganizer->StateChangedEvent().Unsubscribe(_stateToken);
  _eventOrganizer = nullptr;
}

persistence::StorageDictionary ActionBasedEventReward::Serialize() const {
  // Starting from a copy of the restored node carries its other keys along; only the two set below
  // are replaced.
  persistence::StorageDictionary storage = _storage;
  storage.Set(EventIdentifierKey, _eventIdentifier);
  storage.Set(RewardKey, _reward.Serialize());
  return storage;
}

void ActionBasedEventRewardSpawner::AddEventProperties(const std::string& eventIdentifier,
                                                       const std::vector<ActionBasedEventRewardProperties>& properties) {
  _activeProperties[eventIdentifier] = properties;
}

void ActionBasedEventRewardSpawner::RemoveEventProperties(const std::string& eventIdentifier) {
  _activeProperties.erase(eventIdentifier);
}

std::unique_ptr<buildings::IActionBasedEventReward> ActionBasedEventRewardSpawner::TrySpawnReward(
    foundation::ActionType action) {
  const float progress = std::clamp(_gameState.PercentageToMaxLevel(), 0.0f, 1.0f);
  for (const auto& [identifier, entries] : _activeProperties) {
    std::vector<const ActionBasedEventRewardProperties*> passed;
    for (const ActionBasedEventRewardProperties& entry : entries) {
      if (entry.ActionType() != action) continue;
      // The chance falls from the maximum at progress 0 to the minimum at progress 1. With 0.5 and
      // 0.1 at progress 0.25 it is 0.5 - 0.4 * 0.25 = 0.4.
      const float chance = entry.MaxSpawnChance() + (entry.MinSpawnChance() - entry.MaxSpawnChance()) * progress;
      if (host::Random::Value() <= chance) passed.push_back(&entry);
    }
    if (passed.empty()) continue;
    const int pick = passed.size() == 1 ? 0 : host::Random::Range(0, static_cast<int>(passed.size()));
    // The clamp keeps the index inside the list: with three passed entries, a pick of 3 would
    // become 2.
    const auto* chosen = passed[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(passed.size()) - 1))];
    // A non-null result can still hold an invalid reward, since Setup voids it when the organizer
    // is not Active; callers should ask IsValid.
    return std::make_unique<ActionBasedEventReward>(identifier, chosen->Reward(), _gameState, _eventRoster);
  }
  return nullptr;
}

std::unique_ptr<buildings::IActionBasedEventReward> ActionBasedEventRewardSpawner::RestoreReward(
    const persistence::StorageDictionary& node) {
  return std::make_unique<ActionBasedEventReward>(node, _gameState, _eventRoster);
}

}  // namespace fernwake::milestones

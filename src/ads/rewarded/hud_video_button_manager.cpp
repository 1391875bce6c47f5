/*
 * Decides when the video button offers a reward, with one coroutine per state. SetState stops the
 * running routine and starts that of the new state, and a routine that ends normally names its
 * successor. From PreStart the path leads through a delay to Pending, which waits for enough
 * minutes played, then to OfferActive, by way of VideoUnavailable while no video is ready. When
 * the offer ends, the cycle returns to Pending. StopTiming ends the routine but keeps the offer,
 * so StartTiming can resume it.
 */
#include "ads/rewarded/hud_video_button_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "app/telemetry/telemetry.h"
#include "foundation/collections/list_queries.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::ads {

namespace {
constexpr const char* kPrefix = "[HUDVideoButtonManager] ";
}  // namespace

HUDVideoButtonManager::HUDVideoButtonManager(persistence::StorageDictionary storage,
                                             const app::HUDVideoButtonProperties& properties,
                                             HUDVideoButtonOffer::Services services, economy::GameState& gameState,
                                             foundation::RoutineRunner& routineRunner,
                                             const app::FeatureFlagProperties& featureFlagProperties)
    : _storage(std::move(storage)),
      _properties(properties),
      _services(std::move(services)),
      _gameState(gameState),
      _routineRunner(routineRunner),
      _featureFlagProperties(featureFlagProperties) {
  // The services must hold a random source before an offer is restored or drawn with them. The
  // remainder keeps the tick count within 0 to 2147483646, so the cast to int32 loses nothing.
  if (_services.random == nullptr) {
    _ownRandom = std::make_unique<foundation::SystemRandomProvider>(
        static_cast<int32_t>(foundation::TrustedClock::UtcNow().Ticks() % 2147483647));
    _services.random = _ownRandom.get();
  }
  std::optional<persistence::StorageDictionary> offerNode;
  if (_storage.TryGetStorageDict(CurrentOfferKey, offerNode) && offerNode) {
    try {
      _currentOffer = HUDVideoButtonOffer::CreateFromStorage(*offerNode, _services);
    } catch (const persistence::StorageError& error) {
      host::EngineLog::Error(std::string(kPrefix) + "The stored offer cannot be read and is dropped: " + error.what());
    }
  }
  // Read in a try block of its own, so that an unreadable offer does not also cost the stored
  // minutes.
  try {
    _lastShownAtMinutesPlayed = _storage.Get<int64_t>(LastShownAtMinutesPlayedKey, 0);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error(std::string(kPrefix) + error.what());
  }
  if (_lastShownAtMinutesPlayed < 0) _lastShownAtMinutesPlayed = 0;
  if (_currentOffer && !_currentOffer->Reward().IsValid())
    host::EngineLog::Error(std::string(kPrefix) + "The stored offer's reward " + _currentOffer->Reward().ToString() +
                           " is no currency; the offer is dropped.");
  ValidateCurrentOffer();
}

HUDVideoButtonManager::~HUDVideoButtonManager() { Release(); }

void HUDVideoButtonManager::Release() {
  // The routine is stopped first, because it looks at the offer on each frame.
  StopStateRoutine();
  if (_currentOffer) _currentOffer->Release();
}

void HUDVideoButtonManager::ValidateCurrentOffer() {
  if (!_currentOffer || !_currentOffer->Reward().IsValid()) RemoveOffer();
}

void HUDVideoButtonManager::StartTiming() {
  if (!_featureFlagProperties.HUDVideoButtonEnabled())
    SetState(State::Inactive);
  else if (_currentOffer)
    SetState(State::OfferActive);
  else
    SetState(State::PreStart);
}

void HUDVideoButtonManager::StopTiming() { SetState(State::Inactive); }

void HUDVideoButtonManager::SetState(State state) {
  StopStateRoutine();
  _currentState = state;
  if (state == State::Inactive) return;
  _stateRoutine = StateRoutine(state);
  _routineRunner.StartRoutine(*_stateRoutine);
}

void HUDVideoButtonManager::StopStateRoutine() {
  if (!_stateRoutine) return;
  // The member is emptied before the runner is called, so a nested call to this method finds
  // nothing left to stop.
  host::Routine routine = std::move(*_stateRoutine);
  _stateRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

host::Routine HUDVideoButtonManager::StateRoutine(State state) {
  std::optional<State> next;
  switch (state) {
    case State::PreStart:
      co_yield host::RealSeconds{_properties.ShowAfterSeconds()};
      // StartTiming enters PreStart only without an offer; this check covers one that was set
      // during the delay.
      next = _currentOffer ? State::OfferActive : State::Pending;
      break;
    case State::Pending:
      // Nothing to draw: stay here rather than run through the offer state every frame.
      if (_properties.RewardProperties().empty()) {
        // next stays empty, so the routine ends while the state remains Pending. Nothing runs
        // after that until SetState is called again, for example by StartTiming.
        LogNoRewards();
        break;
      }
      while (TotalMinutesPlayed() < NextOfferTime()) co_yield host::NextFrame{};
      next = _services.videoAdsManager.IsReady() ? State::OfferActive : State::VideoUnavailable;
      break;
    case State::VideoUnavailable:
      while (!_services.videoAdsManager.IsReady()) co_yield host::NextFrame{};
      next = State::OfferActive;
      break;
    case State::OfferActive:
      // A restored offer is shown as it is; drawing here regardless would swap the reward the
      // player was promised.
      if (!_currentOffer) GenerateNewOffer();
      app::Analytics::HUDVideoButtonShown();
      while (_currentOffer && !_currentOffer->HasExpired()) co_yield host::NextFrame{};
      // If the offer already went away during the wait, this does nothing and raises no second
      // event.
      RemoveOffer();
      next = State::Pending;
      break;
    case State::Inactive:
      break;
    default:
      host::EngineLog::Error(std::string(kPrefix) + "Invalid State: " + std::to_string(static_cast<int32_t>(state)));
      break;
  }
  // The routine gives up its own handle before it changes state. Otherwise SetState would find it
  // in StopStateRoutine and stop the very routine that is making the call.
  _stateRoutine.reset();
  if (next) SetState(*next);
}

void HUDVideoButtonManager::RemoveOffer() {
  if (!_currentOffer) return;
  _currentOffer->Release();
  // The view may still hold the offer while it hears of the change; it goes after the event.
  std::unique_ptr<HUDVideoButtonOffer> removed = std::move(_currentOffer);
  // The move has left _currentOffer null, so a listener that asks the manager during the event
  // already finds no offer.
  OfferChangedEvent.Raise(nullptr);
}

bool HUDVideoButtonManager::GenerateNewOffer() {
  const auto& rewards = _properties.RewardProperties();
  if (rewards.empty()) {
    LogNoRewards();
    return false;
  }
  // Holds pointers into the properties' list, so no entry is copied and the picked one is still
  // valid for CreateNew below.
  std::vector<const app::HUDVideoButtonRewardProperties*> entries;
  for (const auto& entry : rewards) entries.push_back(&entry);
  const app::HUDVideoButtonRewardProperties* reward = foundation::PickWeightedRandom(
      entries, [](const app::HUDVideoButtonRewardProperties* entry) { return entry->DrawWeight(); }, _services.random);
  SetNewOffer(HUDVideoButtonOffer::CreateNew(_services, *reward, _properties.AvailableDurationSeconds()));
  return true;
}

void HUDVideoButtonManager::SetNewOffer(std::unique_ptr<HUDVideoButtonOffer> offer) {
  // Listeners hear of a replaced offer in two steps, first null and then the new one. The minutes
  // are noted before the second event, so they already belong to the new offer when it is
  // announced.
  RemoveOffer();
  _lastShownAtMinutesPlayed = TotalMinutesPlayed();
  _currentOffer = std::move(offer);
  OfferChangedEvent.Raise(_currentOffer.get());
}

void HUDVideoButtonManager::LogNoRewards() {
  // Both Pending and GenerateNewOffer can get here, and Pending does so on every restart of the
  // timing; the flag keeps the log to one line per manager.
  if (_loggedNoRewards) return;
  _loggedNoRewards = true;
  host::EngineLog::Error(std::string(kPrefix) + "The balance has no \"hudVideoButtonReward\" entry; no offer is made.");
}

// Writes into the storage the manager was built with, so the offer key has to be removed when
// there is nothing to save; otherwise the node of an earlier save would bring the old offer back.
persistence::StorageDictionary HUDVideoButtonManager::Serialize() {
  // A collected offer is over even before the routine removes it: saving it would offer it again.
  if (_currentOffer && !_currentOffer->IsCollected())
    _storage.Set(CurrentOfferKey, _currentOffer->Serialize());
  else
    _storage.Remove(CurrentOfferKey);
  _storage.Set(LastShownAtMinutesPlayedKey, _lastShownAtMinutesPlayed);
  return _storage;
}

}  // namespace fernwake::ads

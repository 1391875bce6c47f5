#pragma once
// When the HUD's video button makes an offer: a wait after the timing starts, then one offer per
// interval of play time (counted in minutes played from the making of the last offer), and only
// while a video of the first video budget is ready. It draws each offer's reward by weight, keeps
// the current offer across restarts and removes it when it expires or is collected.
//
// One state routine runs at a time; each run handles one state and names the next. Without any
// reward entry in the balance no offer can be made: the manager stays Pending and logs that once.
//
// Saved on "HUDVideoManager": "CurrentOffer" (removed without an offer, or once its reward was
// collected) and "LastShownAtMinutesPlayed". A stored offer whose reward is no valid currency, or
// that cannot be read, is dropped with an error; a negative minute count reads as 0.

#include <cstdint>
#include <memory>
#include <optional>

#include "ads/rewarded/hud_video_button_offer.h"
#include "app/records/feature_flag_properties.h"
#include "economy/state/game_state.h"
#include "foundation/routines/routine_runner.h"
#include "host/routines/routine.h"

namespace fernwake::ads {

class HUDVideoButtonManager final : public app::IHUDVideoButtonManager {
 public:
  static constexpr const char* StorageKey = "HUDVideoManager";
  static constexpr const char* CurrentOfferKey = "CurrentOffer";
  static constexpr const char* LastShownAtMinutesPlayedKey = "LastShownAtMinutesPlayed";

  enum class State : int32_t { Inactive = 0, PreStart = 1, Pending = 2, VideoUnavailable = 3, OfferActive = 4 };

  HUDVideoButtonManager(persistence::StorageDictionary storage, const app::HUDVideoButtonProperties& properties,
                        HUDVideoButtonOffer::Services services, economy::GameState& gameState,
                        foundation::RoutineRunner& routineRunner,
                        const app::FeatureFlagProperties& featureFlagProperties);
  ~HUDVideoButtonManager() override;
  HUDVideoButtonManager(const HUDVideoButtonManager&) = delete;
  HUDVideoButtonManager& operator=(const HUDVideoButtonManager&) = delete;

  // Stops the routine and releases the offer (the game's release).
  void Release();

  app::IHUDVideoButtonOffer* CurrentOffer() const override { return _currentOffer.get(); }
  HUDVideoButtonOffer* Offer() const { return _currentOffer.get(); }
  State CurrentState() const { return _currentState; }
  // In minutes played.
  int64_t NextOfferTime() const { return _lastShownAtMinutesPlayed + _properties.AvailableIntervalMinutes(); }
  int64_t LastShownAtMinutesPlayed() const { return _lastShownAtMinutesPlayed; }

  void StartTiming() override;
  void StopTiming() override;
  void SetState(State state);
  void ValidateCurrentOffer();
  void RemoveOffer();
  // False, with an error logged once, when the balance has no reward to draw.
  bool GenerateNewOffer();
  void SetNewOffer(std::unique_ptr<HUDVideoButtonOffer> offer);

  persistence::StorageDictionary Serialize();

 private:
  host::Routine StateRoutine(State state);
  void StopStateRoutine();
  int64_t TotalMinutesPlayed() const { return _gameState.TotalMinutesPlayed().Value(); }
  void LogNoRewards();

  persistence::StorageDictionary _storage;
  // Without a given source the rewards are drawn from the manager's own, so its draws leave the
  // engine's sequence (which the scenery and the replays follow) as it was.
  std::unique_ptr<foundation::SystemRandomProvider> _ownRandom;
  const app::HUDVideoButtonProperties& _properties;
  HUDVideoButtonOffer::Services _services;
  economy::GameState& _gameState;
  foundation::RoutineRunner& _routineRunner;
  const app::FeatureFlagProperties& _featureFlagProperties;
  int64_t _lastShownAtMinutesPlayed = 0;
  std::optional<host::Routine> _stateRoutine;
  std::unique_ptr<HUDVideoButtonOffer> _currentOffer;
  State _currentState = State::Inactive;
  bool _loggedNoRewards = false;
};

}  // namespace fernwake::ads

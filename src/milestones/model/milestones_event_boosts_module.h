#pragma once
// The video-ad boosts of a milestone event: the configured boosts are offered one after the other,
// at most "maxBoostsPerDay" a day and one of this event at a time. A watched video starts the
// boost through the game's boosts manager, for twice its minutes while the player holds the
// event's premium unlock currency; collecting that currency later doubles this event's running
// boosts once.
//
// The daily count resets at every coming local midnight of the trusted clock, also while the game
// stays open for days. Saved in the event's "BoostsModule" node: "CurrentIndex", "TotalStarted"
// and "ResetDateTime". The node comes from the player's save: a value of the wrong kind reads as
// its default, an index or a count out of range is clamped, and a reset moment beyond the coming
// midnight reads as that midnight (each logged), so a damaged node can neither stop the resets nor
// the cycle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ads/ads_manager.h"
#include "economy/boosts/boosts_manager.h"
#include "events/model/event_base.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"
#include "milestones/ports/milestones_events.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::milestones {

class MilestonesEventBoostsModule final : public MilestonesEventModule, public walkers::IMilestonesEventBoostsModule {
 public:
  static constexpr const char* CurrentIndexKey = "CurrentIndex";
  static constexpr const char* TotalStartedKey = "TotalStarted";
  static constexpr const char* ResetDateTimeKey = "ResetDateTime";

  // Reads the node and starts waiting for the daily reset. `eventBase` is the same event as
  // `event`, seen as a live event (its state changes).
  MilestonesEventBoostsModule(persistence::StorageDictionary storage, IMilestonesEvent& event,
                              events::IEventBase& eventBase, const MilestonesEventProperties& eventProperties,
                              const events::EventDirector::EventDependencies& dependencies);
  ~MilestonesEventBoostsModule() override;

  // The coming local midnight of the trusted clock, in UTC.
  static foundation::DateTime NextResetMoment();

  int32_t MaxBoostsPerDay() const;
  int32_t TotalBoosts() const { return static_cast<int32_t>(Boosts().size()); }
  int32_t CurrentIndex() const { return _currentIndex; }
  int32_t TotalStarted() const { return _totalStarted; }
  foundation::DateTime ResetDateTime() const { return _resetDateTime; }
  // The boost offered next; none without boosts.
  const MilestonesEventBoostProperties* CurrentBoostProperties() const;
  app::Currency MilestonesEventPremiumUnlockCurrency() const { return _event.MilestonesEventPremiumUnlockCurrency(); }
  bool HasDoubleDurationBoosts() const { return MilestonesEventPremiumUnlockCurrency().Value() > 0; }

  // The event is active, its last milestone is not unlocked, fewer boosts than the daily maximum
  // were started today, none of this event runs, and a rewarded video is ready.
  bool CanStartBoost() const;
  // The boost offered next; Unknown without one.
  foundation::BoostType CurrentAvailableBoostType() const;
  // Raised when the event's state, a milestone, a boost of this event or the video's readiness
  // changes.
  host::Event<> AvailabilityChangedEvent;
  // Expires with the object: the HUD's buttons that follow it may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

  // Shows a video when one is ready; once watched, starts the current boost (when it still may
  // start) and calls the action.
  void WatchVideo(std::function<void()> onSuccess);
  // The video budget the boosts are watched from; none without one or once it has gone.
  app::BaseVideoAdsManager* VideoAdsManager() const { return _videoAdsAlive.expired() ? nullptr : _videoAdsManager; }

  // This event's running boost of class M and the configured boost of its type; none, none when
  // no such boost runs.
  template <class M>
  std::pair<M*, const MilestonesEventBoostProperties*> GetActiveBoostOfType() const {
    M* boost = _boostsManager != nullptr ? _boostsManager->FindEventBoostOfType<M>(Identifier()) : nullptr;
    if (boost == nullptr) return {nullptr, nullptr};
    return {boost, PropertiesOfType(boost->BoostType())};
  }
  // The multiplier of this event's running boost of class T; 1 without one.
  template <class T>
  int GetMultiplier() const {
    T* boost = _boostsManager != nullptr ? _boostsManager->FindEventBoostOfType<T>(Identifier()) : nullptr;
    return boost != nullptr ? boost->Multiplier() : 1;
  }

  // walkers::IMilestonesEventBoostsModule (the walker balloons)
  walkers::IWalkerEventCurrencyBoost* GetActiveBoostOfType(foundation::BoostType boostType) override;

  void Activate() override;
  void Release() override;
  void Clear() override {}
  persistence::StorageDictionary Serialize() override;

 private:
  class WalkerBoost;

  const std::vector<MilestonesEventBoostProperties>& Boosts() const;
  const MilestonesEventBoostProperties* PropertiesOfType(foundation::BoostType type) const;
  // Every condition of CanStartBoost but the video's readiness.
  bool MayStartBoost() const;
  bool StartBoost(const MilestonesEventBoostProperties& boost);
  void OnVideoWatched(bool watched, const std::function<void()>& onSuccess);
  void TopUpDurations(MilestonesEventMilestone& milestone);
  template <class T>
  void DoubleIfRunning() {
    if (_boostsManager == nullptr) return;
    if (T* boost = _boostsManager->FindEventBoostOfType<T>(Identifier()); boost && !boost->HasDoubleDuration())
      boost->DoubleTheDuration();
  }
  void OnBoostChanged(economy::IBoost& boost);
  void FireAvailabilityChanged() { AvailabilityChangedEvent.Raise(); }
  host::Routine ResetRoutine();
  void StopResetRoutine();

  host::LifetimeToken _lifetime;
  events::IEventBase& _eventBase;
  economy::BoostsManager* _boostsManager = nullptr;
  std::weak_ptr<const void> _boostsManagerAlive;
  app::BaseVideoAdsManager* _videoAdsManager = nullptr;
  std::weak_ptr<const void> _videoAdsAlive;
  foundation::RoutineRunner* _runner = nullptr;
  std::optional<host::Routine> _resetRoutine;
  int32_t _currentIndex = 0;
  int32_t _totalStarted = 0;
  foundation::DateTime _resetDateTime;
  bool _active = false;
  bool _unknownTypeLogged = false;
  uint64_t _stateToken = 0, _milestoneToken = 0, _refreshToken = 0, _startedToken = 0, _endedToken = 0, _videoToken = 0;
  std::unique_ptr<WalkerBoost> _walkerBoost;
  // Video callbacks may come after the module is gone.
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace fernwake::milestones

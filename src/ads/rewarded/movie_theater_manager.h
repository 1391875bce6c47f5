#pragma once
// The movie theater's chains of video rewards: the n-th video watched in a chain earns the chain's
// n-th milestone reward. So many chains can be completed a day; then the theater is closed until
// the next local midnight of the trusted clock. Videos come from the third video budget.
//
// Each milestone reward popup is bound to its milestone, and a milestone whose popup waits is
// marked pending (not saved), so two videos watched before the first popup is collected pay
// milestones 1 and 2, each once; a restart offers a reward still due again. Every collected
// reward is saved at once.
//
// Without a drawable chain in the balance (no "milestoneRewardsChain" entry, or none enabled) no
// chain is made: the theater reads as closed, without a reset countdown, and logs that once.
//
// Saved on "MovieTheaterManager": "VideosWatched", "CurrentRewardsChain" ("milestones": each with
// "videoAmount", "reward", "isAchieved"; removed without a chain), "RewardsChainsCollected" and
// "NextRewardsChainResetUTCDateTime". Bad values are logged and read as the safe form: negative
// counts as 0, a completed count above the day's as the day's, a chain without milestones as no
// chain, a missing or non-positive "videoAmount" by position, a reset moment more than a day
// ahead as the next local midnight.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/records/movie_theater_manager_properties.h"
#include "buildings/ports/movie_theater.h"
#include "foundation/collections/random_provider.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::ads {

class MovieTheaterManager;

class MovieTheaterMilestone final : public persistence::IStorable {
 public:
  static constexpr const char* VideoAmountKey = "videoAmount";
  static constexpr const char* RewardKey = "reward";
  static constexpr const char* IsAchievedKey = "isAchieved";

  MovieTheaterMilestone(int32_t videoAmount, app::Currency reward);
  // A missing "videoAmount" reads as -1; a value of the wrong kind throws persistence::StorageError.
  explicit MovieTheaterMilestone(persistence::StorageDictionary storage);

  int32_t VideoAmount() const { return _videoAmount; }
  const app::Currency& RewardCurrency() const { return _rewardCurrency; }
  bool IsAchieved() const { return _isAchieved; }
  // Raises IsAchievedChangedEvent when the value changes.
  void SetIsAchieved(bool achieved);
  // Its reward popup waits to be collected.
  bool IsPending() const { return _isPending; }

  persistence::StorageDictionary Serialize() const override;

  host::Event<> IsAchievedChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  friend class MovieTheaterRewardsChain;

  persistence::StorageDictionary _storage;
  int32_t _videoAmount;
  app::Currency _rewardCurrency;
  bool _isAchieved = false;
  bool _isPending = false;
  host::LifetimeToken _lifetime;
};

class MovieTheaterRewardsChain final : public persistence::IStorable {
 public:
  static constexpr const char* MilestonesKey = "milestones";

  // One milestone per reward of the entry, the i-th (from 1) needing i videos.
  MovieTheaterRewardsChain(MovieTheaterManager& manager, app::PopupManager& popupManager,
                           const app::MovieTheaterMilestoneRewardsChainProperties& entry);
  // Restores "milestones"; throws persistence::StorageError for a value of the wrong kind.
  MovieTheaterRewardsChain(MovieTheaterManager& manager, app::PopupManager& popupManager,
                           persistence::StorageDictionary storage);

  const std::vector<std::shared_ptr<MovieTheaterMilestone>>& Milestones() const { return _milestones; }
  bool AllMilestonesAchieved() const;
  // Requests the reward popup of the first milestone due (one per call); collecting it achieves
  // that milestone and then runs the callback.
  void TryAchieving(std::function<void()> mileStoneRewardCollectedCallback);
  // The first milestone, in order, with VideoAmount <= VideosWatched, neither achieved nor
  // waiting for its popup; none otherwise.
  MovieTheaterMilestone* GetNextUncollectedMilestone() const;

  persistence::StorageDictionary Serialize() const override;

 private:
  MovieTheaterManager& _manager;
  app::PopupManager& _popupManager;
  persistence::StorageDictionary _storage;
  std::vector<std::shared_ptr<MovieTheaterMilestone>> _milestones;
};

class MovieTheaterManager final : public buildings::IMovieTheaterManager {
 public:
  static constexpr const char* StorageKey = "MovieTheaterManager";
  static constexpr const char* VideosWatchedKey = "VideosWatched";
  static constexpr const char* CurrentRewardsChainKey = "CurrentRewardsChain";
  static constexpr const char* RewardsChainsCollectedKey = "RewardsChainsCollected";
  static constexpr const char* NextRewardsChainResetUTCDateTimeKey = "NextRewardsChainResetUTCDateTime";

  // `saveNow` (may be empty) runs after every collected milestone reward. Without `random` the
  // chains are drawn from a source of the manager's own.
  MovieTheaterManager(persistence::StorageDictionary storage, const app::MovieTheaterManagerProperties& properties,
                      app::BaseVideoAdsManager& videoAdsManager, app::PopupManager& popupManager,
                      foundation::RoutineRunner& routineRunner, const app::Properties& gameProperties,
                      std::function<void()> saveNow, foundation::IRandomProvider* random = nullptr);
  ~MovieTheaterManager() override;
  MovieTheaterManager(const MovieTheaterManager&) = delete;
  MovieTheaterManager& operator=(const MovieTheaterManager&) = delete;

  // Stops listening to the budget and stops the reset routine.
  void Release();

  int32_t VideosWatched() const { return _videosWatched; }
  foundation::DateTime NextRewardsChainResetUTCDateTime() const { return _nextRewardsChainResetUTCDateTime; }
  MovieTheaterRewardsChain* CurrentRewardsChain() const { return _currentRewardsChain.get(); }
  int32_t RewardsChainsCompleted() const { return _rewardsChainsCompleted; }
  int32_t RewardsChainsPerPerDay() const { return _properties.RewardsChainsPerPerDay(); }
  app::BaseVideoAdsManager& VideoAdsManager() const { return _videoAdsManager; }
  const app::Properties& GameProperties() const { return _gameProperties; }

  bool CanWatchVideo() const override;
  host::Event<>& CanWatchVideoChangedEvent() override { return _canWatchVideoChangedEvent; }
  bool CompletedAllRewardsChains() const { return _rewardsChainsCompleted >= RewardsChainsPerPerDay(); }
  bool VideoReady() const { return _videoAdsManager.IsReady(); }
  bool CanGenerateRewardsChain() const { return !_currentRewardsChain && !CompletedAllRewardsChains(); }
  // The balance has an enabled chain entry to draw from.
  bool HasRewardsChains() const;
  bool IsResetRoutineRunning() const { return _resetRewardsChainRoutine.has_value(); }

  // The current chain; a new one is drawn first when there is none and chains remain today.
  MovieTheaterRewardsChain* GetCurrentRewardsChain();
  // Shows a video when the budget is ready and allows it and a chain exists. The sequence is not
  // used.
  void WatchVideo(const std::shared_ptr<app::PopupSequence>& popupSequence = nullptr);

  persistence::StorageDictionary Serialize();

  void FireProgressChangedEvent() { ProgressChangedEvent.Raise(); }
  void FireCanWatchVideoChangedEvent() { _canWatchVideoChangedEvent.Raise(); }
  void FireVideoWatchedEvent() { VideoWatchedEvent.Raise(); }

  host::Event<> ProgressChangedEvent;
  host::Event<> VideoWatchedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void Deserialize();
  void TryGenerateRewardChain();
  void TryAchieveRewardChainMilestone();
  void OnVideoWatched();
  void OnMilestoneAchieved();
  void StartResetRoutine();
  void StopResetRoutine();
  host::Routine ResetRewardsChainRoutine(foundation::DateTime resetTime);
  static foundation::DateTime NextLocalMidnightUtc();

  persistence::StorageDictionary _storage;
  const app::MovieTheaterManagerProperties& _properties;
  app::BaseVideoAdsManager& _videoAdsManager;
  app::PopupManager& _popupManager;
  foundation::RoutineRunner& _routineRunner;
  const app::Properties& _gameProperties;
  std::function<void()> _saveNow;
  // Without a given source the theater draws from its own, so its draws leave the engine's
  // sequence (which the scenery and the replays follow) as it was.
  std::unique_ptr<foundation::SystemRandomProvider> _ownRandom;
  foundation::IRandomProvider* _random;
  int32_t _videosWatched = 0;
  foundation::DateTime _nextRewardsChainResetUTCDateTime;
  std::unique_ptr<MovieTheaterRewardsChain> _currentRewardsChain;
  int32_t _rewardsChainsCompleted = 0;
  std::optional<host::Routine> _resetRewardsChainRoutine;
  host::Event<> _canWatchVideoChangedEvent;
  host::EventSubscription<> _availabilityChanged;
  bool _loggedNoChains = false;
  std::shared_ptr<MovieTheaterManager*> _self = std::make_shared<MovieTheaterManager*>(this);
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::ads

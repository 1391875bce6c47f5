#pragma once
// The rules every ad budget shares: an unlock time after the budget's first start in this save, a
// gap after each ad, at most so many ads in a rolling window, an ad of its type cached, nothing
// critical running. `AdsBudget<Interface>` implements one of the abstract budgets of
// app/ads/ads_manager.h over these rules; the concrete budgets add how they count ads.
//
// The save node keeps "UnlockStartTime" and "WatchedVideoTimestamps" (trusted-clock times, oldest
// first, one per finished ad). A stored value of the wrong kind is logged and read as the trusted
// now (the start) or skipped (a timestamp); a timestamp after now reads as now, and at most the
// newest 1,000 are read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/ad_audio.h"
#include "ads/core/ad_provider_collection.h"
#include "ads/core/ad_provider_pool.h"
#include "app/ads/ads_manager.h"
#include "app/records/video_ads_properties.h"
#include "app/services/critical_processes.h"
#include "economy/state/game_state.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::ads {

// The shared part of every budget, without the interface it is seen through.
class AdsBudgetCore {
 public:
  static constexpr float ProviderAvailabilityValidationDelayInSeconds = 30;
  static constexpr const char* UnlockStartTimeStorageKey = "UnlockStartTime";
  static constexpr const char* WatchedVideoTimestampsStorageKey = "WatchedVideoTimestamps";
  static constexpr size_t MaxStoredTimestamps = 1000;

  struct Hooks {
    std::function<void(VideoSource)> trackAdOpen;
    std::function<void(VideoSource, bool completed)> trackAdWatch;
    std::function<void()> availabilityChanged;
  };

  // `name` prefixes the budget's log lines.
  AdsBudgetCore(std::string name, persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
                const app::VideoAdsProperties& properties, const economy::GameState& gameState, AdType adType,
                IAdAudio& audio, Hooks hooks);
  ~AdsBudgetCore();
  AdsBudgetCore(const AdsBudgetCore&) = delete;
  AdsBudgetCore& operator=(const AdsBudgetCore&) = delete;

  bool IsReady() const;
  bool CanShowAd() const;
  void ShowAd(app::BaseAdsManager::AdWatchedDelegate callback, VideoSource source, SecondarySource secondarySource);
  float RemainingSecondsUntilNextVideo() const;
  double RemainingUnlockSeconds() const;
  double RemainingVideoTimeoutSeconds() const;
  double RemainingVideoTimespanTimeoutSeconds() const;
  int32_t WatchedVideoTimespanSeconds() const { return _properties.TimespanDurationHours() * 3600; }
  foundation::DateTime UnlockTime() const { return _unlockTime; }
  const std::vector<foundation::DateTime>& WatchedVideoTimestamps() const { return _watchedVideoTimestamps; }
  bool IsAvailabilityRoutineRunning() const { return _availabilityRoutine.has_value(); }
  const AdProviderCollection& Waterfall() const { return _adWaterfall; }

  persistence::StorageDictionary Serialize();

 private:
  void Deserialize();
  void StartAvailabilityRoutine(float delay);
  void StopAvailabilityRoutine();
  static host::Routine AvailabilityRoutine(AdsBudgetCore* self, std::weak_ptr<bool> alive, float delay);
  void OnVideoWatched(VideoSource source, bool success, const app::BaseAdsManager::AdWatchedDelegate& callback);
  void PruneWatchedVideoTimestamps();

  std::string _name;
  persistence::StorageDictionary _storage;
  const app::VideoAdsProperties& _properties;
  AdProviderCollection _adWaterfall;
  foundation::RoutineRunner& _routineRunner;
  app::CriticalProcesses& _criticalProcesses;
  const economy::GameState& _gameState;
  IAdAudio& _audio;
  Hooks _hooks;
  foundation::DateTime _unlockStartTime;
  foundation::DateTime _unlockTime;
  std::vector<foundation::DateTime> _watchedVideoTimestamps;
  std::optional<host::Routine> _availabilityRoutine;
  host::EventSubscription<> _waterfallSubscription;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <class Interface>
class AdsBudget : public Interface {
 public:
  bool IsReady() const override { return _core.IsReady(); }
  // The player has the budget's level; IsReady does not look at it.
  bool CanShowAd() const override { return _core.CanShowAd(); }
  void ShowAd(app::BaseAdsManager::AdWatchedDelegate callback, VideoSource source,
              SecondarySource secondarySource) override {
    _core.ShowAd(std::move(callback), source, secondarySource);
  }
  float RemainingSecondsUntilNextVideo() const override { return _core.RemainingSecondsUntilNextVideo(); }
  persistence::StorageDictionary Serialize() { return _core.Serialize(); }
  const AdsBudgetCore& Core() const { return _core; }

 protected:
  AdsBudget(std::string name, persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
            app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
            const app::VideoAdsProperties& properties, const economy::GameState& gameState, AdType adType,
            IAdAudio& audio)
      : _core(std::move(name), std::move(storage), adProviderPool, criticalProcesses, routineRunner, properties,
              gameState, adType, audio,
              AdsBudgetCore::Hooks{[this](VideoSource source) { TrackAdOpen(source); },
                                   [this](VideoSource source, bool completed) { TrackAdWatch(source, completed); },
                                   [this] { this->AvailabilityChangedEvent.Raise(); }}) {}

  virtual void TrackAdOpen(VideoSource source) = 0;
  virtual void TrackAdWatch(VideoSource source, bool completed) = 0;

 private:
  AdsBudgetCore _core;
};

}  // namespace fernwake::ads

#pragma once
// Every ad passes through the pool: it owns the provider groups (given as a list; the running game
// has none until the ads SDK's manager joins), initialises them once, tells them the player's ads
// consent, keeps them caching while consent is given, retries caching after a failure with a
// growing delay (120 s, then 10 s longer each time, at most 600 s), and shows at most one ad at a
// time, registered as a critical process while it shows. A provider that never calls back is given
// up after 10 minutes of real time: the error is logged, the show ends as not watched and a late
// answer is ignored.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/ad_types.h"
#include "app/services/critical_processes.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event_subscription.h"

namespace fernwake::ads {

class AdProviderPool {
 public:
  static constexpr float RetryDurationIncrementSeconds = 10;
  // The first retry's delay: a floor.
  static constexpr float MaxRetryDurationSeconds = 120;
  // The longest retry delay.
  static constexpr float RetryDurationCapSeconds = 600;
  // How long a showing ad may go without calling back.
  static constexpr float ShowTimeoutSeconds = 600;

  // Starts the initialisation at once on the runner.
  AdProviderPool(foundation::RoutineRunner& routineRunner, app::CriticalProcesses& criticalProcesses,
                 std::vector<std::shared_ptr<IAdProviderGroup>> adProviderGroups);
  ~AdProviderPool();
  AdProviderPool(const AdProviderPool&) = delete;
  AdProviderPool& operator=(const AdProviderPool&) = delete;

  // The provider of the type of each group that has one, in group order.
  std::vector<IAdProvider*> GetAdProviders(AdType adType) const;
  // False (no callback) while an ad shows or when the provider is not ready; false with an error
  // log when the provider refuses.
  bool ShowAd(IAdProvider& adProvider, AdWatchedCallback callback, VideoSource source, SecondarySource secondarySource);

  void StartCaching();
  void StopCaching();
  void StartRetryCaching();
  void StopRetryCaching();
  // Passes the consent read now to every group.
  void UpdateConsent();
  void ClearCache();
  void ApplicationPaused(bool paused);
  // Releases every group and stops following the consent.
  void Release();

  bool IsWatchingAd() const { return _watchingAd; }
  bool IsInitialized() const { return _initialized; }
  bool IsCaching() const { return _cacheRoutine.has_value(); }
  bool IsRetryScheduled() const { return _retryCacheRoutine.has_value(); }
  float RetryCacheDelay() const { return _retryCacheDelay; }
  size_t GroupCount() const { return _adProviderGroups.size(); }

 private:
  static host::Routine InitializeRoutine(AdProviderPool* self, std::weak_ptr<bool> alive);
  static host::Routine CacheRoutine(AdProviderPool* self, std::weak_ptr<bool> alive);
  static host::Routine RetryRoutine(AdProviderPool* self, std::weak_ptr<bool> alive, float delay);
  static host::Routine ShowTimeoutRoutine(AdProviderPool* self, std::weak_ptr<bool> alive, uint64_t show);
  void OnConsentChanged(bool hasConsent);
  void OnAdWatched(uint64_t show, bool success, const AdWatchedCallback& callback);
  void EndShow();

  foundation::RoutineRunner& _routineRunner;
  app::CriticalProcesses& _criticalProcesses;
  const std::vector<std::shared_ptr<IAdProviderGroup>> _adProviderGroups;
  std::optional<host::Routine> _cacheRoutine;
  std::optional<host::Routine> _retryCacheRoutine;
  std::optional<host::Routine> _showTimeoutRoutine;
  float _retryCacheDelay = 0;
  bool _watchingAd = false;
  bool _initialized = false;
  bool _released = false;
  // Which show is in flight; an answer of an earlier one is ignored.
  uint64_t _show = 0;
  AdWatchedCallback _showCallback;
  host::EventSubscription<bool> _consentSubscription;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::ads

/*
 * Drives the provider groups through routines on one runner. Once all groups have initialised,
 * caching starts; a pass that leaves a group uncached schedules a retry, which starts caching
 * again, and a finished show refills the cache as well. Shows are numbered through _show, by which
 * answers and the timeout tell whether their show is still the current one. Routines and show
 * answers hold _alive weakly and check it before they touch the pool.
 */
#include "ads/core/ad_provider_pool.h"

#include <algorithm>
#include <utility>

#include "ads/consent/ad_consent_manager.h"
#include "host/core/log.h"

namespace fernwake::ads {
namespace {

void Log(const std::string& text) { host::EngineLog::Log("[AdProviderPool] " + text); }

}  // namespace

AdProviderPool::AdProviderPool(foundation::RoutineRunner& routineRunner, app::CriticalProcesses& criticalProcesses,
                               std::vector<std::shared_ptr<IAdProviderGroup>> adProviderGroups)
    : _routineRunner(routineRunner),
      _criticalProcesses(criticalProcesses),
      _adProviderGroups(std::move(adProviderGroups)) {
  _routineRunner.StartRoutine(InitializeRoutine(this, _alive));
}

// The initialisation routine is not stored and can't be stopped here; it ends itself when it finds
// _alive expired. A show in flight ends without its callback, but must be unregistered, since the
// registration holds this pointer.
AdProviderPool::~AdProviderPool() {
  StopCaching();
  StopRetryCaching();
  if (_showTimeoutRoutine) _routineRunner.StopRoutine(*_showTimeoutRoutine);
  if (_watchingAd) _criticalProcesses.UnregisterCriticalProcess(this);
}

host::Routine AdProviderPool::InitializeRoutine(AdProviderPool* self, std::weak_ptr<bool> alive) {
  for (size_t i = 0; i < self->_adProviderGroups.size(); ++i) {
    co_yield self->_adProviderGroups[i]->Initialize();
    // The pool may have been destroyed during the wait, so this comes before any use of self, the
    // loop condition included.
    if (alive.expired()) co_return;
  }
  if (self->_released) co_return;
  // Reads the consent as it is now, which covers changes made while the groups initialised; later
  // ones arrive through the subscription below.
  self->UpdateConsent();
  self->_initialized = true;
  Log("Initialized " + std::to_string(self->_adProviderGroups.size()) + " provider group" +
      (self->_adProviderGroups.size() == 1 ? "" : "s") + "; ads consent: " +
      (AdConsentManager::HasConsent() ? "given" : "not given"));
  self->StartCaching();
  self->_consentSubscription =
      host::EventSubscription<bool>(AdConsentManager::ConsentChangedEvent(), [self](bool hasConsent) {
        self->OnConsentChanged(hasConsent);
      });
}

std::vector<IAdProvider*> AdProviderPool::GetAdProviders(AdType adType) const {
  std::vector<IAdProvider*> providers;
  for (const auto& group : _adProviderGroups) {
    IAdProvider* provider = nullptr;
    // A group may answer true and still leave the pointer null; callers use the pointers
    // unchecked.
    if (group->TryGetAdProvider(adType, provider) && provider) providers.push_back(provider);
  }
  return providers;
}

// Stopping both routines first keeps at most one pass or one retry pending. Without consent
// nothing new starts, so this call also serves to halt caching.
void AdProviderPool::StartCaching() {
  StopCaching();
  StopRetryCaching();
  if (_released || !AdConsentManager::HasConsent()) return;
  // Stored before it is started, because the routine clears this member when it finishes.
  _cacheRoutine = CacheRoutine(this, _alive);
  _routineRunner.StartRoutine(*_cacheRoutine);
}

void AdProviderPool::StopCaching() {
  if (!_cacheRoutine) return;
  host::Routine routine = std::move(*_cacheRoutine);
  _cacheRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

host::Routine AdProviderPool::CacheRoutine(AdProviderPool* self, std::weak_ptr<bool> alive) {
  for (size_t i = 0; i < self->_adProviderGroups.size(); ++i) {
    co_yield self->_adProviderGroups[i]->StartCaching();
    if (alive.expired()) co_return;
  }
  // Cleared first: StartRetryCaching calls StopCaching, which would otherwise stop the routine now
  // running.
  self->_cacheRoutine.reset();
  // True for an empty list, so a pool without groups never retries.
  const bool allCached = std::all_of(self->_adProviderGroups.begin(), self->_adProviderGroups.end(),
                                     [](const auto& group) { return group->HasCachedSuccessfully(); });
  if (allCached)
    self->_retryCacheDelay = 0;
  else
    self->StartRetryCaching();
}

// Consecutive failures lengthen the delay: 0 + 10 is raised to the floor of 120, then come 130,
// 140 and so on; the 49th reaches 600 and it stays there.
void AdProviderPool::StartRetryCaching() {
  StopCaching();
  StopRetryCaching();
  // Unbounded growth would leave a long session without ads for hours after a short outage.
  _retryCacheDelay = std::min(std::max(_retryCacheDelay + RetryDurationIncrementSeconds, MaxRetryDurationSeconds),
                              RetryDurationCapSeconds);
  _retryCacheRoutine = RetryRoutine(this, _alive, _retryCacheDelay);
  _routineRunner.StartRoutine(*_retryCacheRoutine);
}

// Keeps _retryCacheDelay, so a refill after a show does not shorten the next retry; only a fully
// successful pass sets it back to 0.
void AdProviderPool::StopRetryCaching() {
  if (!_retryCacheRoutine) return;
  host::Routine routine = std::move(*_retryCacheRoutine);
  _retryCacheRoutine.reset();
  _routineRunner.StopRoutine(routine);
}

host::Routine AdProviderPool::RetryRoutine(AdProviderPool* self, std::weak_ptr<bool> alive, float delay) {
  co_yield host::RealSeconds{delay};
  if (alive.expired()) co_return;
  // Cleared before StartCaching, whose StopRetryCaching would otherwise stop this very routine.
  self->_retryCacheRoutine.reset();
  self->StartCaching();
}

void AdProviderPool::UpdateConsent() {
  const bool hasConsent = AdConsentManager::HasConsent();
  for (const auto& group : _adProviderGroups) group->UpdateConsent(hasConsent);
}

void AdProviderPool::OnConsentChanged(bool) {
  // The consent is read again rather than taken from the event.
  UpdateConsent();
  Log(std::string("Ads consent changed: ") + (AdConsentManager::HasConsent() ? "given" : "not given"));
  StartCaching();
}

void AdProviderPool::ClearCache() {
  for (const auto& group : _adProviderGroups) group->ClearCache();
}

void AdProviderPool::ApplicationPaused(bool) {}

bool AdProviderPool::ShowAd(IAdProvider& adProvider, AdWatchedCallback callback, VideoSource source,
                            SecondarySource secondarySource) {
  if (_watchingAd || !adProvider.IsReady()) return false;
  // A provisional number, stored only once the provider accepts. With _show at 4 this show is 5;
  // if the provider answers inside its ShowAd, OnAdWatched sets _show to 5, and a callback that
  // shows another ad takes it to 6. Hence the >= below.
  const uint64_t show = _show + 1;
  std::weak_ptr<bool> alive = _alive;
  auto answered = [this, alive, show, callback](bool success) {
    if (alive.expired()) return;
    OnAdWatched(show, success, callback);
  };
  if (!adProvider.ShowAd(source, secondarySource, answered)) {
    host::EngineLog::Error("Failed to ShowAd for '" + ProviderClassName(adProvider) + "'");
    // A provider whose queued ads all refused is empty now: fill it again.
    StartCaching();
    return false;
  }
  // A provider may answer inside its ShowAd: then the show is already over.
  if (_show >= show) return true;
  _show = show;
  _watchingAd = true;
  // Kept for the timeout; the answer lambda has its own copy.
  _showCallback = std::move(callback);
  _criticalProcesses.RegisterCriticalProcess(this);
  _showTimeoutRoutine = ShowTimeoutRoutine(this, _alive, show);
  _routineRunner.StartRoutine(*_showTimeoutRoutine);
  return true;
}

host::Routine AdProviderPool::ShowTimeoutRoutine(AdProviderPool* self, std::weak_ptr<bool> alive, uint64_t show) {
  co_yield host::RealSeconds{ShowTimeoutSeconds};
  if (alive.expired() || !self->_watchingAd || self->_show != show) co_return;
  // Cleared so that EndShow does not stop the routine it is called from.
  self->_showTimeoutRoutine.reset();
  host::EngineLog::Error("[AdProviderPool] The ad shown has not called back after " +
                         std::to_string(static_cast<int>(ShowTimeoutSeconds)) +
                         " s; the show ends as not watched and a late answer is ignored");
  // Taken out before EndShow clears it, and called after, so that the callback can start another
  // show.
  AdWatchedCallback callback = std::move(self->_showCallback);
  self->EndShow();
  if (callback) callback(false);
  self->StartCaching();
}

void AdProviderPool::EndShow() {
  _watchingAd = false;
  _showCallback = nullptr;
  _criticalProcesses.UnregisterCriticalProcess(this);
  if (_showTimeoutRoutine) {
    host::Routine routine = std::move(*_showTimeoutRoutine);
    _showTimeoutRoutine.reset();
    _routineRunner.StopRoutine(routine);
  }
}

// With show 5 in flight, answer 5 ends it; a repeated 5 or a late 4 is dropped. A number above
// _show can only come from inside the provider's ShowAd.
void AdProviderPool::OnAdWatched(uint64_t show, bool success, const AdWatchedCallback& callback) {
  if (show <= _show && !(_watchingAd && show == _show)) {
    // Given up on (or a second answer): the show has ended already.
    return;
  }
  if (show > _show) {
    // Answered inside the provider's ShowAd, before the show was registered.
    _show = show;
  } else {
    EndShow();
  }
  // The show is over by now, so the callback may call ShowAd again.
  if (callback) callback(success);
  StartCaching();
}

void AdProviderPool::Release() {
  if (_released) return;
  // From here on StartCaching starts nothing, so a show that ends later is not followed by a
  // refill. An initialisation still under way stops before it subscribes to the consent.
  _released = true;
  for (const auto& group : _adProviderGroups) group->Release();
  _consentSubscription.Reset();
}

}  // namespace fernwake::ads

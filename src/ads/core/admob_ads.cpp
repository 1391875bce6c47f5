/*
 * Carries each full-screen ad from load to destruction and keeps a queue of loaded ads per
 * provider. A caching run creates a wrapper, waits for its load and queues it; a show takes
 * wrappers from the front until one accepts. The close travels back from the SDK handler through
 * the routine runner to the wrapper's callback, and from there to the provider's caller. SDK
 * handlers and queued work hold weak references, so work that arrives after its target has gone
 * does nothing. A shown wrapper owns itself until its close, then a release routine owns it until
 * revenue arrives or the wait ends.
 */
#include "ads/core/admob_ads.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/device/user.h"
#include "app/telemetry/telemetry.h"
#include "host/core/log.h"
#include "host/math/guid.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::ads {

namespace PluginBreadcrumbs = persistence::PluginBreadcrumbs;

// Replaces the first "{0}" only: "admob_show_ad_{0}" for AdMobVideo becomes
// "admob_show_ad_AdMobVideo". A key without the placeholder comes back unchanged.
std::string AdMobBreadcrumbKeys::Fill(std::string_view key, AdProviderType type) {
  std::string text(key);
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::string(AdProviderTypeName(type)));
  return text;
}

namespace {

void Complete(const std::shared_ptr<persistence::PluginBreadcrumb>& breadcrumb) {
  if (breadcrumb) breadcrumb->Complete();
}

// Resumes once the flag is set.
struct WaitForFlag final : host::WaitObject {
  // The predicate says when to stop, so KeepWaiting inverts it. It must become true at some point,
  // or the waiting routine never resumes.
  explicit WaitForFlag(std::function<bool()> done) : _done(std::move(done)) {}
  bool KeepWaiting() override { return !_done(); }
  std::function<bool()> _done;
};

}  // namespace

// ---- AdMobAd

AdMobAd::AdMobAd(foundation::RoutineRunner& routineRunner, std::string adUnitId, AdProviderType providerType,
                 std::string loggerTag, bool useSmartSegmentation)
    : _routineRunner(routineRunner),
      _adUnitId(std::move(adUnitId)),
      _providerType(providerType),
      _loggerTag(std::move(loggerTag)),
      _useSmartSegmentation(useSmartSegmentation),
      _uniqueIdentifier(host::NewGuid()) {}

// The pointer is moved out under the lock and destroyed after it, so the SDK is not called with
// the mutex held. After Release the pointer is already null and nothing happens here.
AdMobAd::~AdMobAd() {
  std::shared_ptr<host::sdk::FullScreenAd> ad;
  {
    std::lock_guard lock(_adMutex);
    ad = std::move(_ad);
  }
  if (ad) ad->Destroy();
}

// Provider kinds without a case of their own count as interstitials, here and in Format; the two
// mappings have to stay in step.
ads::AdType AdMobAd::AdType() const {
  switch (_providerType) {
    case AdProviderType::AdMobVideo: return AdType::Video;
    case AdProviderType::AdMobRewardedInterstitial: return AdType::RewardedInterstitial;
    case AdProviderType::AdMobAppOpenAds: return AdType::AppOpen;
    default: return AdType::Interstitial;
  }
}

bool AdMobAd::Rewarded() const {
  return _providerType == AdProviderType::AdMobVideo || _providerType == AdProviderType::AdMobRewardedInterstitial;
}

host::sdk::AdFormat AdMobAd::Format() const {
  switch (_providerType) {
    case AdProviderType::AdMobVideo: return host::sdk::AdFormat::Rewarded;
    case AdProviderType::AdMobRewardedInterstitial: return host::sdk::AdFormat::RewardedInterstitial;
    case AdProviderType::AdMobAppOpenAds: return host::sdk::AdFormat::AppOpen;
    default: return host::sdk::AdFormat::Interstitial;
  }
}

// Returns a second owner taken under the lock. A caller can go on using the ad even if Release
// clears the member on another thread meanwhile.
std::shared_ptr<host::sdk::FullScreenAd> AdMobAd::SdkAd() const {
  std::lock_guard lock(_adMutex);
  return _ad;
}

void AdMobAd::Warning(const std::string& text) const { host::EngineLog::Warning("[" + _loggerTag + "] " + text); }

bool AdMobAd::IsLoaded() const {
  auto ad = SdkAd();
  return ad && ad->CanShowAd();
}

std::string AdMobAd::AdapterName() const {
  auto ad = SdkAd();
  // The placeholder's spelling depends on whether the format is rewarded. A showable ad whose
  // response names no adapter gives an empty string instead.
  if (!ad || !ad->CanShowAd()) return Rewarded() ? "Unknown adapter" : "unknown_adapter";
  auto info = ad->GetResponseInfo();
  if (!info || !info->mediationAdapterClassName) return {};
  return *info->mediationAdapterClassName;
}

// The request is a reference that is read before the first yield, so the caller must keep it alive
// until then; the caching routine holds it in its own frame. The outcome is not returned: callers
// ask IsLoaded afterwards.
host::Routine AdMobAd::LoadAd(const host::sdk::AdRequest& request) {
  if (IsLoaded()) co_return;
  auto breadcrumb = PluginBreadcrumbs::AddBreadcrumb(AdMobBreadcrumbKeys::Fill(
      _providerType == AdProviderType::AdMobVideo ? AdMobBreadcrumbKeys::AdMobCreateAd : AdMobBreadcrumbKeys::AdMobLoadAd,
      _providerType));
  // Reset before the load starts, because the answer may come on another thread before Load
  // returns. A later reset could overwrite that answer and leave the wait below without an end.
  _loadStatus = -1;
  std::weak_ptr<AdMobAd> weak = weak_from_this();
  host::sdk::AdsSdk::Load(Format(), _adUnitId, request,
                          [weak](std::shared_ptr<host::sdk::FullScreenAd> ad, std::optional<host::sdk::AdError> error) {
                            if (auto self = weak.lock()) {
                              self->OnAdLoaded(std::move(ad), std::move(error));
                            } else if (ad) {
                              // With the wrapper gone, nobody else would take this ad, so it is
                              // destroyed on arrival.
                              ad->Destroy();
                            }
                          });
  if (_loadStatus.load() < 0) {
    std::weak_ptr<AdMobAd> watched = weak_from_this();
    // Made before the yield: this compiler destroys a lambda temporary of a co_yield expression
    // twice, which released the weak reference twice and freed the ad's control block early.
    std::function<bool()> loaded = [watched] {
      auto self = watched.lock();
      // A vanished wrapper also ends the wait, since no one would be left to set its status.
      return !self || self->_loadStatus.load() >= 0;
    };
    std::shared_ptr<host::WaitObject> wait = std::make_shared<WaitForFlag>(std::move(loaded));
    co_yield wait;
  }
  Complete(breadcrumb);
}

// Each path stores the status last, because that store is what wakes LoadAd: a waiter that sees 1
// finds the ad already in place. An ad delivered together with an error counts as a failure and is
// destroyed.
void AdMobAd::OnAdLoaded(std::shared_ptr<host::sdk::FullScreenAd> ad, std::optional<host::sdk::AdError> error) {
  if (!ad || error) {
    const std::string reason = error && !error->message.empty() ? error->message : "Unknown reason";
    Warning("OnAdLoaded error:\nReason=" + reason);
    if (ad) ad->Destroy();
    if (_providerType == AdProviderType::AdMobInterstitial) PredictSmartSegmentation(reason);
    _loadStatus = 0;
    return;
  }
  // The wrapper was released while its load was running. Keeping the ad would leave it with an
  // owner that has already finished its cleanup.
  if (_released.load()) {
    ad->Destroy();
    _loadStatus = 0;
    return;
  }
  // Handlers go on before the ad is published in _ad, so no thread can show it while it still has
  // none.
  Subscribe(ad);
  {
    std::lock_guard lock(_adMutex);
    _ad = std::move(ad);
  }
  _loadStatus = 1;
}

// Runs on whichever thread delivered the load failure. Lower-casing makes the match independent of
// case, so "No Fill" and "no fill" both count; the substituted "Unknown reason" never does.
void AdMobAd::PredictSmartSegmentation(const std::string& failedReason) {
  std::string lower = failedReason;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("no fill") == std::string::npos || !_useSmartSegmentation) return;
  // The analytics facade is for the main thread.
  _routineRunner.Invoke([] { app::AdAnalyticsEvents::AdmobSmartSegmentationPredication(); }, 0, true);
}

// The wrapper owns the SDK ad and the ad owns these handlers. Strong references here would close a
// cycle that keeps both alive until the handlers are cleared.
void AdMobAd::Subscribe(const std::shared_ptr<host::sdk::FullScreenAd>& ad) {
  std::weak_ptr<AdMobAd> weak = weak_from_this();
  host::sdk::FullScreenAd::Handlers handlers;
  handlers.opened = [weak] {
    if (auto self = weak.lock()) self->OnAdOpened();
  };
  handlers.closed = [weak] {
    if (auto self = weak.lock()) self->OnAdClosed();
  };
  handlers.failedToShow = [weak](const host::sdk::AdError& error) {
    if (auto self = weak.lock()) self->OnAdFailedToShow(error);
  };
  handlers.impressionRecorded = [weak] {
    if (auto self = weak.lock()) self->OnImpressionRecorded();
  };
  handlers.paid = [weak](const host::sdk::AdValue& value) {
    if (auto self = weak.lock()) self->OnAdPaid(value);
  };
  ad->SetHandlers(std::move(handlers));
}

// A refusal returns before anything is stored, so the callback will not be called and the caller
// must treat the show as not started. _shown is never reset, so a wrapper accepts one show at
// most.
bool AdMobAd::ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdShownEventHandler callback) {
  auto ad = SdkAd();
  if (!ad || !ad->CanShowAd() || _shown.load()) return false;
  auto breadcrumb = PluginBreadcrumbs::AddBreadcrumb(AdMobBreadcrumbKeys::Fill(AdMobBreadcrumbKeys::AdMobShowAd, _providerType));
  // Callback, flags, self-reference and sources are all set before Show, because the SDK may
  // report events as soon as it is called.
  _callback = std::move(callback);
  _shown = true;
  // The provider lets go of a shown ad; it lives on until it has closed and been paid.
  _keepAlive = shared_from_this();
  _source = videoSource;
  _secondarySource = secondarySource;
  if (Rewarded()) {
    std::weak_ptr<AdMobAd> weak = weak_from_this();
    // The reward callback is the only thing that sets _completedAd. It must arrive before the
    // close is processed on the main thread for the ad to count as completed.
    ad->Show([weak](const host::sdk::AdReward& reward) {
      if (auto self = weak.lock()) self->OnAdRewarded(reward);
    });
  } else {
    ad->Show();
  }
  Complete(breadcrumb);
  return true;
}

void AdMobAd::OnAdOpened() {
  // The show's result waits for the close: an opened ad is neither watched nor over.
  _opened = true;
}

void AdMobAd::OnAdRewarded(const host::sdk::AdReward&) { _completedAd = true; }

void AdMobAd::OnAdClosed() { QueueClosed(); }

void AdMobAd::OnAdFailedToShow(const host::sdk::AdError& error) {
  Warning("OnAdFailedToShow:\n" + AdMobUtilities::ToDebugString(error));
  // Only an interstitial reports a failure after it opened; the others wait for their close.
  if (_providerType != AdProviderType::AdMobInterstitial && _opened.load()) return;
  QueueClosed();
}

void AdMobAd::OnImpressionRecorded() { _impressionRecorded = true; }

// SDK events may come on any thread, while the callback, _keepAlive and _releaseStarted belong to
// the main thread, so the close is handed over instead of handled here.
void AdMobAd::QueueClosed() {
  std::weak_ptr<AdMobAd> weak = weak_from_this();
  _routineRunner.Invoke(
      [weak] {
        if (auto self = weak.lock()) self->ExecuteAdClosedOnMainThread();
      },
      0, true);
}

// May run twice for one ad, for instance when an interstitial reports a failure after opening and
// then closes. The emptied callback stops a second report and _releaseStarted stops a second
// release routine.
void AdMobAd::ExecuteAdClosedOnMainThread() {
  if (_callback) {
    // Moved out before the call, so that anything the callback triggers finds the member already
    // empty.
    AdShownEventHandler callback = std::move(_callback);
    _callback = nullptr;
    // Formats without a reward count as completed simply by closing; a rewarded one closed early
    // passes false.
    callback(_impressionRecorded.load(), Rewarded() ? _completedAd.load() : true);
  }
  if (_releaseStarted) return;
  _releaseStarted = true;
  // Ownership passes from _keepAlive to the routine's parameter, so the wrapper outlives this
  // call.
  std::shared_ptr<AdMobAd> self = shared_from_this();
  _keepAlive.reset();
  _routineRunner.StartRoutine(ReleaseWhenPaidRoutine(std::move(self)));
}

// Static, with the wrapper as an owning parameter, so the coroutine frame itself keeps the ad
// alive across yields. Payment is checked about once a second: an ad paid 2.5 s after its close is
// released at the third check, and an unpaid one after 60 waits.
host::Routine AdMobAd::ReleaseWhenPaidRoutine(std::shared_ptr<AdMobAd> ad) {
  double waited = 0;
  while (!ad->IsPaid() && waited < ReleaseUnpaidAfterSeconds) {
    co_yield host::RealSeconds{1.0};
    waited += 1.0;
  }
  if (!ad->IsPaid())
    ad->Warning("No revenue reported " + std::to_string(static_cast<int>(ReleaseUnpaidAfterSeconds)) +
                " s after the ad closed; the ad is released and a later paid event is dropped");
  ad->Release();
}

// Everything that needs the SDK ad is read now and copied into the queued report, since the ad may
// be destroyed before the main thread gets to it. Missing response details leave the placeholder
// source name.
void AdMobAd::OnAdPaid(const host::sdk::AdValue& value) {
  if (_released.load()) {
    Warning("A paid event arrived for a released ad; dropped");
    return;
  }
  std::string adSource = "unknown_adsource";
  if (auto ad = SdkAd()) {
    auto info = ad->GetResponseInfo();
    if (info && info->loadedAdapterResponseInfo && info->loadedAdapterResponseInfo->adSourceName)
      adSource = *info->loadedAdapterResponseInfo->adSourceName;
  }
  const std::string adapter = AdapterName();
  std::weak_ptr<AdMobAd> weak = weak_from_this();
  // Analytics and attribution are for the main thread; the ad is paid once the report is handed on.
  _routineRunner.Invoke(
      [weak, value, adSource, adapter] {
        if (auto self = weak.lock()) self->ReportPaid(value, adSource, adapter);
      },
      0, true);
  _isPaid = true;
}

// Uses the sources stored by ShowAd and sends the same payment to two analytics events and to
// attribution.
void AdMobAd::ReportPaid(const host::sdk::AdValue& value, const std::string& adSource, const std::string& adapter) {
  const std::string adType(AdTypeName(AdType()));
  app::AdAnalyticsEvents::AdmobAdRevenue(value.value, value.currencyCode,
                                         std::string(host::sdk::AdPrecisionName(value.precision)), _source,
                                         _secondarySource, adType);
  app::AdAnalyticsEvents::AdmobAdPaid(value.value, value.currencyCode, _adUnitId, adapter, adSource, adType);
  app::AdjustManager::AdMobVideoAdRevenue(value.value, value.currencyCode);
}

void AdMobAd::Release() {
  // Dropped last, after every member use: it may hold the last reference.
  std::shared_ptr<AdMobAd> keepAlive = std::move(_keepAlive);
  // Set before the ad is taken, so a load that finishes later destroys its ad in OnAdLoaded
  // instead of storing it. Calling Release again finds no ad and does nothing more.
  _released = true;
  std::shared_ptr<host::sdk::FullScreenAd> ad;
  {
    std::lock_guard lock(_adMutex);
    ad = std::move(_ad);
    _ad = nullptr;
  }
  if (ad) {
    auto breadcrumb =
        PluginBreadcrumbs::AddBreadcrumb(AdMobBreadcrumbKeys::Fill(AdMobBreadcrumbKeys::AdMobReleaseAd, _providerType));
    // Handlers are removed before the ad is destroyed, so destruction cannot send events back into
    // this wrapper.
    ad->ClearHandlers();
    ad->Destroy();
    Complete(breadcrumb);
  }
  // A callback still waiting is dropped without being called: releasing an ad on screen gives its
  // show no result.
  _callback = nullptr;
}

// ---- AdMobAdsProvider

AdMobAdsProvider::AdMobAdsProvider(foundation::RoutineRunner& routineRunner, int32_t queueSize, ads::AdType adType,
                                   ads::AdProviderType providerType, std::string loggerTag)
    : _routineRunner(routineRunner),
      _queueSize(queueSize),
      _adType(adType),
      _providerType(providerType),
      _loggerTag(std::move(loggerTag)) {}

// Releasing the wrappers also drops the callbacks that capture this provider. Shown ads are
// reached through weak pointers, because by now they may have closed, been paid and gone.
AdMobAdsProvider::~AdMobAdsProvider() {
  for (auto& ad : _loadedAds) ad->Release();
  for (auto& shown : _shownAds) {
    if (std::shared_ptr<IAdMobAd> ad = shown.lock()) ad->Release();
  }
}

// Asks each ad instead of checking that the queue is not empty, because a queued ad can stop being
// showable after it has loaded.
bool AdMobAdsProvider::HasLoadedAd() const {
  return std::any_of(_loadedAds.begin(), _loadedAds.end(), [](const auto& ad) { return ad->IsLoaded(); });
}

// The fallback applies only when no queued ad can show: Requesting with one ready ad in the queue
// still gives Available. The state changes at once, while listeners hear of it later through the
// runner, and only if the provider still exists.
void AdMobAdsProvider::UpdateAdState(ads::AdState fallbackState) {
  _adState = HasLoadedAd() ? ads::AdState::Available : fallbackState;
  std::weak_ptr<bool> alive = _alive;
  _routineRunner.Invoke(
      [this, alive] {
        if (!alive.expired()) _availabilityChanged.Raise(this);
      },
      0, true);
}

host::Routine AdMobAdsProvider::StartCaching(host::sdk::AdRequest request) {
  return CachingRoutine(this, _alive, request);
}

// Static, with a raw pointer and a liveness token, because the provider may be destroyed while a
// load is pending. Ads load one after another until the queue is full: size 3 with one ad queued
// means two loads. The first failure ends the run but keeps what has already loaded.
host::Routine AdMobAdsProvider::CachingRoutine(AdMobAdsProvider* self, std::weak_ptr<bool> alive,
                                               host::sdk::AdRequest request) {
  self->UpdateAdState(ads::AdState::Requesting);
  // Read once, so every ad of this run uses the same unit id.
  const std::string adUnitId = self->GetAdId();
  while (static_cast<int32_t>(self->_loadedAds.size()) < self->_queueSize) {
    std::shared_ptr<IAdMobAd> ad = self->CreateAd(adUnitId);
    co_yield ad->LoadAd(request);
    // Must come before any use of self after the yield. The ad is still owned by this frame, so it
    // can be released even though the provider is gone.
    if (alive.expired()) {
      ad->Release();
      co_return;
    }
    if (!ad->IsLoaded()) {
      ad->Release();
      // None is only the fallback here: ads queued earlier keep the state at Available.
      self->UpdateAdState(ads::AdState::None);
      co_return;
    }
    self->_loadedAds.push_back(std::move(ad));
    self->UpdateAdState(ads::AdState::None);
  }
  self->UpdateAdState(ads::AdState::None);
}

// Accepts a show only in the Available state. True means that one ad started and the callback will
// be answered at its close, unless the ad is released or a newer show begins first; false means
// the callback is not used.
bool AdMobAdsProvider::ShowAd(VideoSource videoSource, SecondarySource secondarySource, AdWatchedCallback callback) {
  if (_adState != ads::AdState::Available) return false;
  _callback = std::move(callback);
  _adState = ads::AdState::Showing;
  std::weak_ptr<bool> alive = _alive;
  // A caching run can set the state back to Available while an ad is on screen, so a second show
  // may begin before the first has closed. The number tells their answers apart.
  const uint64_t show = ++_lastShow;
  while (!_loadedAds.empty()) {
    std::shared_ptr<IAdMobAd> ad = std::move(_loadedAds.front());
    _loadedAds.pop_front();
    // Wrappers that refuse are released and the next is tried: if the first two of three refuse,
    // the third is shown and the queue ends up empty.
    if (ad->ShowAd(videoSource, secondarySource, [this, alive, show](bool impressionRecorded, bool completed) {
          if (!alive.expired()) OnAdShown(show, impressionRecorded, completed);
        })) {
      // Entries whose wrappers have gone are removed at each successful show, so the list does not
      // grow with every ad ever shown.
      std::erase_if(_shownAds, [](const std::weak_ptr<IAdMobAd>& shown) { return shown.expired(); });
      _shownAds.push_back(ad);
      return true;
    }
    ad->Release();
  }
  // Every queued ad refused: the provider is empty, not showing, so that the next caching run fills it.
  _callback = nullptr;
  UpdateAdState(ads::AdState::None);
  return false;
}

void AdMobAdsProvider::OnAdShown(uint64_t show, bool impressionRecorded, bool completed) {
  // If show 1 never closed and show 2 has begun, _lastShow is 2. A late close from show 1 must not
  // take the callback that now belongs to show 2.
  if (show != _lastShow) {
    // An ad given up on closed after a later show began: that show's answer is its own ad's.
    host::EngineLog::Warning("[" + _loggerTag + "] An earlier ad closed during a later show; its result is dropped");
    return;
  }
  // Updated before the callback runs, so a caller that checks the state there sees Available if
  // another ad is queued and can show again at once.
  UpdateAdState(ads::AdState::None);
  // Moved out first, because the callback may start a new show that stores its own callback in
  // this member.
  AdWatchedCallback callback = std::move(_callback);
  _callback = nullptr;
  // Watched needs both flags: a rewarded ad closed before its reward gives true and false, so
  // false; an interstitial with no recorded impression also gives false.
  if (callback) callback(impressionRecorded && completed);
  _availabilityChanged.Raise(this);
}

// Serves both Release and ClearCache. Only queued ads are dropped; one already on screen stays,
// and its close still answers the stored callback.
void AdMobAdsProvider::ReleaseAllAds() {
  for (auto& ad : _loadedAds) ad->Release();
  _loadedAds.clear();
  // On the main thread, and also while the game shuts down: raised at once, not through the runner.
  _adState = ads::AdState::None;
  _availabilityChanged.Raise(this);
}

// ---- the four providers

AdMobVideoAdsProvider::AdMobVideoAdsProvider(foundation::RoutineRunner& routineRunner,
                                             const app::AdMobVideoAdsProperties& properties)
    : AdMobAdsProvider(routineRunner, properties.CacheSize(), AdType::Video, AdProviderType::AdMobVideo,
                       "AdMobVideoAdsProvider"),
      _adId(properties.GetAdId()) {}

// Leaves smart segmentation at its default of false, as the other rewarded and app-open factories
// do; the interstitial one passes a setting.
std::shared_ptr<IAdMobAd> AdMobVideoAdsProvider::CreateAd(const std::string& adUnitId) {
  return std::make_shared<AdMobAd>(_routineRunner, adUnitId, AdProviderType::AdMobVideo, LoggerTag());
}

AdMobRewardedInterstitialAdsProvider::AdMobRewardedInterstitialAdsProvider(
    foundation::RoutineRunner& routineRunner, const app::AdMobRewardedInterstitialAdsProperties& properties)
    : AdMobAdsProvider(routineRunner, properties.CacheSize(), AdType::RewardedInterstitial,
                       AdProviderType::AdMobRewardedInterstitial, "AdMobRewardedInterstitialAdsProvider"),
      _adId(properties.GetAdId()) {}

std::shared_ptr<IAdMobAd> AdMobRewardedInterstitialAdsProvider::CreateAd(const std::string& adUnitId) {
  return std::make_shared<AdMobAd>(_routineRunner, adUnitId, AdProviderType::AdMobRewardedInterstitial, LoggerTag());
}

AdMobAppOpenAdsProvider::AdMobAppOpenAdsProvider(foundation::RoutineRunner& routineRunner,
                                                 const app::AdMobAppOpenAdsProperties& properties)
    : AdMobAdsProvider(routineRunner, properties.CacheSize(), AdType::AppOpen, AdProviderType::AdMobAppOpenAds,
                       "AdMobAppOpenAdsProvider"),
      _adId(properties.GetAdId()) {}

std::shared_ptr<IAdMobAd> AdMobAppOpenAdsProvider::CreateAd(const std::string& adUnitId) {
  return std::make_shared<AdMobAd>(_routineRunner, adUnitId, AdProviderType::AdMobAppOpenAds, LoggerTag());
}

// The user is kept by reference and must outlive the provider, while the properties are copied.
// The other three providers copy their unit id once, at construction.
AdMobInterstitialAdsProvider::AdMobInterstitialAdsProvider(foundation::RoutineRunner& routineRunner,
                                                           const app::User& user,
                                                           const app::AdMobInterstitialAdsProperties& properties)
    : AdMobAdsProvider(routineRunner, properties.CacheSize(), AdType::Interstitial, AdProviderType::AdMobInterstitial,
                       "AdMobInterstitialAdsProvider"),
      _user(user),
      _properties(properties) {}

// Depends on the user's paying status, so a change during a caching run takes effect with the next
// run.
std::string AdMobInterstitialAdsProvider::GetAdId() const { return _properties.GetAdId(_user.IsPayingUser()); }

std::shared_ptr<IAdMobAd> AdMobInterstitialAdsProvider::CreateAd(const std::string& adUnitId) {
  return std::make_shared<AdMobAd>(_routineRunner, adUnitId, AdProviderType::AdMobInterstitial, LoggerTag(),
                                   _properties.SmartSegmentationEnabled());
}

// ---- AdMobUtilities

std::string AdMobUtilities::ToDebugString(const host::sdk::AdError& error) {
  // Writes one field per line, so that a multi-line warning such as the one for a failed show
  // stays readable.
  return "Code=" + std::to_string(error.code) + "\nMessage=" + error.message + "\nDomain=" + error.domain;
}

std::string AdMobUtilities::ToDebugString(const host::sdk::AdValue& value) {
  return "CurrencyCode=" + value.currencyCode + "\nValue=" + std::to_string(value.value) +
         "\nPrecision=" + std::string(host::sdk::AdPrecisionName(value.precision));
}

std::string AdMobUtilities::ToDebugString(const host::sdk::AdReward& reward) {
  return "Type=" + reward.type + "\nAmount=" + std::to_string(reward.amount);
}

}  // namespace fernwake::ads

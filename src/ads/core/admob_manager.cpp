/*
 * Starts the ads SDK and holds the providers that serve its ads. The initialisation state sits in
 * process-wide atomics shared by successive managers, while the providers belong to one manager.
 * StartCaching does nothing unless Initialize has already brought that state to Initialized. Both
 * run as static coroutines holding a weak pointer to `_alive`, so they can notice after a wait
 * that their manager is gone. Consent takes a separate path to a fixed list of adapters and
 * depends on neither the state nor the enabled formats.
 */
#include "ads/core/admob_manager.h"

#include <exception>
#include <string>

#include "host/core/log.h"
#include "host/sdk/ads_sdk.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::ads {
namespace {

namespace PluginBreadcrumbs = persistence::PluginBreadcrumbs;
using host::sdk::AdsSdk;

std::atomic<AdProviderState>& StateSlot() {
  static std::atomic<AdProviderState> state{AdProviderState::None};
  return state;
}

// The initialisation of the current attempt, set from whichever thread the SDK answers on.
struct InitAttempt {
  std::atomic<bool> received{false};
};

// The last attempt ran out of time (rather than failing): a later game may try again.
std::atomic<bool>& TimedOut() {
  static std::atomic<bool> timedOut{false};
  return timedOut;
}

class AdMobAppLovinAdapter final : public IAdMobAdapter {
 public:
  void UpdateConsent(bool hasConsent) override {
    AdsSdk::AppLovinSetHasUserConsent(hasConsent);
    // The flag is the reverse of consent: consent true sends do-not-sell false.
    AdsSdk::AppLovinSetDoNotSell(!hasConsent);
  }
};
class AdMobLiftOffAdapter final : public IAdMobAdapter {
 public:
  void UpdateConsent(bool hasConsent) override {
    AdsSdk::LiftOffUpdateGdprConsentStatus(hasConsent, "v1.0.0");
    AdsSdk::LiftOffUpdateCcpaStatus(hasConsent);
  }
};
class AdMobMetaAdapter final : public IAdMobAdapter {
 public:
  void UpdateConsent(bool) override {}
};
class AdMobUnityAdsAdapter final : public IAdMobAdapter {
 public:
  void UpdateConsent(bool hasConsent) override {
    AdsSdk::UnityAdsSetConsentMetaData("gdpr.consent", hasConsent);
    AdsSdk::UnityAdsSetConsentMetaData("privacy.consent", hasConsent);
  }
};

void Error(const std::string& text) { host::EngineLog::Error("[AdMobManager] " + text); }

}  // namespace

const std::vector<std::unique_ptr<IAdMobAdapter>>& AdMobAdapters::Adapters() {
  // Built once, on the first call. A lambda fills the list because unique_ptr elements cannot be
  // copied out of an initializer list.
  static const std::vector<std::unique_ptr<IAdMobAdapter>> adapters = [] {
    std::vector<std::unique_ptr<IAdMobAdapter>> list;
    list.push_back(std::make_unique<AdMobAppLovinAdapter>());
    list.push_back(std::make_unique<AdMobLiftOffAdapter>());
    list.push_back(std::make_unique<AdMobMetaAdapter>());
    list.push_back(std::make_unique<AdMobUnityAdsAdapter>());
    return list;
  }();
  return adapters;
}

AdMobManager::AdMobManager(foundation::RoutineRunner& routineRunner, const app::User& user,
                           const AdMobManagerProperties& properties) {
  if (properties.VideoAdsProperties.Enabled())
    _providers.push_back(std::make_unique<AdMobVideoAdsProvider>(routineRunner, properties.VideoAdsProperties));
  if (properties.RewardedInterstitialAdsProperties.Enabled())
    _providers.push_back(std::make_unique<AdMobRewardedInterstitialAdsProvider>(
        routineRunner, properties.RewardedInterstitialAdsProperties));
  if (properties.AppOpenAdsProperties.Enabled())
    _providers.push_back(std::make_unique<AdMobAppOpenAdsProvider>(routineRunner, properties.AppOpenAdsProperties));
  if (properties.InterstitialAdsProperties.Enabled())
    _providers.push_back(
        std::make_unique<AdMobInterstitialAdsProvider>(routineRunner, user, properties.InterstitialAdsProperties));
}

// Destroying `_alive` expires the weak pointers held by routines that are still waiting.
AdMobManager::~AdMobManager() = default;

AdProviderState AdMobManager::State() { return StateSlot().load(); }
void AdMobManager::ResetStateForTesting() {
  StateSlot() = AdProviderState::None;
  TimedOut() = false;
}

host::Routine AdMobManager::Initialize() { return InitializeRoutine(_alive); }

host::Routine AdMobManager::InitializeRoutine(std::weak_ptr<bool> alive) {
  // An attempt of this process that timed out may be tried again by a later game.
  const AdProviderState state = StateSlot().load();
  // Only None, or Errored with the timeout flag set, gets past here. An initialisation that threw
  // leaves Errored with the flag clear and is not repeated; a call made while the state is
  // Initializing ends at once.
  if (state != AdProviderState::None && !(state == AdProviderState::Errored && TimedOut().load())) co_return;
  TimedOut() = false;
  StateSlot() = AdProviderState::Initializing;
  auto breadcrumb = PluginBreadcrumbs::AddBreadcrumb("admob_initialize");
  auto attempt = std::make_shared<InitAttempt>();
  try {
    // The callback shares ownership of the attempt, so an answer that comes after this routine has
    // ended still writes to live memory. Each attempt has its own flag, so a late answer to a
    // timed-out one cannot mark its successor as received.
    AdsSdk::Initialize([attempt](const host::sdk::InitializationStatus&) { attempt->received = true; });
  } catch (const std::exception& exception) {
    Error(std::string("Initialization error:\n") + exception.what());
    StateSlot() = AdProviderState::Errored;
    co_return;
  }
  double waited = 0;
  // Polls once per real second, at most 30 times with the limit of 30. An answer during the last
  // wait still counts, because the flag is read again after the loop.
  while (!attempt->received.load() && waited < InitializeTimeoutSeconds) {
    co_yield host::RealSeconds{1.0};
    waited += 1.0;
    if (alive.expired()) {
      // With no answer yet, None lets the next manager start its own attempt; Initializing would
      // turn it away.
      if (!attempt->received.load()) StateSlot() = AdProviderState::None;
      co_return;
    }
  }
  if (!attempt->received.load()) {
    Error("The ads SDK has not initialised after " + std::to_string(static_cast<int>(InitializeTimeoutSeconds)) +
          " s; no ads this game");
    StateSlot() = AdProviderState::Errored;
    TimedOut() = true;
    co_return;
  }
  if (breadcrumb) breadcrumb->Complete();
  // Set before the state becomes Initialized, because that state is what lets caching begin.
  AdsSdk::SetRequestConfiguration(host::sdk::RequestConfiguration{});
  StateSlot() = AdProviderState::Initialized;
}

void AdMobManager::Release() {
  for (auto& provider : _providers) provider->Release();
}

void AdMobManager::ClearCache() {
  for (auto& provider : _providers) provider->ClearCache();
}

void AdMobManager::UpdateConsent(bool hasConsent) {
  auto breadcrumb = PluginBreadcrumbs::AddBreadcrumb("admob_update_consent");
  for (const auto& adapter : AdMobAdapters::Adapters()) adapter->UpdateConsent(hasConsent);
  if (breadcrumb) breadcrumb->Complete();
}

// A format that was not enabled has no provider, so asking for it gives false and a null pointer.
bool AdMobManager::TryGetAdProvider(AdType adType, IAdProvider*& adProvider) {
  for (auto& provider : _providers) {
    if (provider->AdType() == adType) {
      adProvider = provider.get();
      return true;
    }
  }
  adProvider = nullptr;
  return false;
}

host::Routine AdMobManager::StartCaching() { return CachingRoutine(this, _alive); }

host::Routine AdMobManager::CachingRoutine(AdMobManager* self, std::weak_ptr<bool> alive) {
  if (StateSlot().load() != AdProviderState::Initialized) co_return;
  const host::sdk::AdRequest request{};
  for (size_t i = 0; i < self->_providers.size(); ++i) {
    co_yield self->_providers[i]->StartCaching(request);
    // `self` may have been destroyed during the wait, so this comes before the loop reads it
    // again.
    if (alive.expired()) co_return;
  }
}

// One provider that is not ready makes this false; with no provider at all it is true.
bool AdMobManager::HasCachedSuccessfully() const {
  for (const auto& provider : _providers)
    if (!provider->IsReady()) return false;
  return true;
}

}  // namespace fernwake::ads

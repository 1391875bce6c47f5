/*
 * Turns a return of the app to the foreground into an attempt to show an app-open ad. The SDK's
 * state callback queues an action on the routine runner, that action raises the trigger's event,
 * and the manager's handler asks the budget and shows the ad. The manager owns the trigger and
 * listens to its event, so on release it stops listening before it lets the trigger go.
 */
#include "ads/core/app_open_ads_manager.h"

#include <utility>

#include "host/sdk/ads_sdk.h"

namespace fernwake::ads {

AppOpenTrigger::AppOpenTrigger(foundation::RoutineRunner& routineRunner) : _routineRunner(routineRunner) {}

AppOpenTrigger::~AppOpenTrigger() = default;

void AppOpenTrigger::TriggerAdOnMainThread() {
  // The queued action can outlive this object, so it holds a weak reference beside the raw `this`
  // and touches `this` only while `_alive` still exists.
  std::weak_ptr<bool> alive = _alive;
  _routineRunner.Invoke(host::Action([this, alive] {
                          if (!alive.expired()) FireAdTriggeredEvent();
                        }),
                        0, false);
}

AdMobAppOpenTrigger::AdMobAppOpenTrigger(foundation::RoutineRunner& routineRunner) : AppOpenTrigger(routineRunner) {
  _subscription = host::sdk::AdsSdk::SubscribeAppState([this](host::sdk::AdsSdk::AppState state) {
    if (state == host::sdk::AdsSdk::AppState::Foreground) TriggerAdOnMainThread();
  });
}

AdMobAppOpenTrigger::~AdMobAppOpenTrigger() { Release(); }

void AdMobAppOpenTrigger::Release() {
  // Zero stands for "not subscribed", so an explicit release followed by the one in the destructor
  // unsubscribes once.
  if (_subscription == 0) return;
  host::sdk::AdsSdk::UnsubscribeAppState(_subscription);
  _subscription = 0;
}

AppOpenAdsManager::AppOpenAdsManager(persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                                     app::CriticalProcesses& criticalProcesses,
                                     foundation::RoutineRunner& routineRunner,
                                     const app::VideoAdsProperties& properties, economy::GameStats& gameStats,
                                     const economy::GameState& gameState, IAdAudio& audio)
    : AdsBudget(StorageKey, std::move(storage), adProviderPool, criticalProcesses, routineRunner, properties,
                gameState, AdType::AppOpen, audio),
      _gameStats(gameStats),
      _appOpenTrigger(CreateAppOpenTrigger(routineRunner)) {
  _triggerSubscription = host::EventSubscription<>(_appOpenTrigger->AdTriggeredEvent, [this] { OnAdTriggered(); });
}

AppOpenAdsManager::~AppOpenAdsManager() { Release(); }

std::unique_ptr<AppOpenTrigger> AppOpenAdsManager::CreateAppOpenTrigger(foundation::RoutineRunner& routineRunner) {
  return std::make_unique<AdMobAppOpenTrigger>(routineRunner);
}

void AppOpenAdsManager::ApplicationPause(bool) {
  if (_appOpenTrigger->TriggerOnApplicationPause()) _appOpenTrigger->FireAdTriggeredEvent();
}

void AppOpenAdsManager::Release() {
  if (_released) return;
  _released = true;
  // An action already queued may still raise the event after this; with the handler gone it no
  // longer reaches the budget.
  _triggerSubscription.Reset();
  _appOpenTrigger->Release();
}

void AppOpenAdsManager::OnAdTriggered() {
  // No retry when it cannot show: the next return to the front asks again.
  if (IsReady() && CanShowAd()) ShowAd(nullptr, VideoSource::AppOpen, SecondarySource::Unknown);
}

void AppOpenAdsManager::TrackAdOpen(VideoSource source) { _gameStats.Ads().AppOpenAdOpened(source); }

void AppOpenAdsManager::TrackAdWatch(VideoSource source, bool completed) {
  _gameStats.Ads().AppOpenAdWatched(source, completed);
}

}  // namespace fernwake::ads

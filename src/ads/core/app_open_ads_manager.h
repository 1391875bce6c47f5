#pragma once
// The app-open budget ("AppOpenAdsManager", balance group "appOpenAds"): an ad with no reward and
// no caller, shown when the app comes back to the front, if the budget is ready and the player has
// its level at that moment; otherwise nothing, and no retry while the app stays in front. An
// `AppOpenTrigger` says when. It counts its ads as app-open ads in the ad statistics.
//
// The trigger of this game follows the ads SDK's app-state notifier, which may report on another
// thread: a return to the foreground is only queued on the routine runner, so the budget is asked
// on the main thread at its next update. Going to the background triggers nothing.

#include <memory>
#include <mutex>

#include "ads/core/ads_budget.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"

namespace fernwake::ads {

class AppOpenTrigger {
 public:
  explicit AppOpenTrigger(foundation::RoutineRunner& routineRunner);
  virtual ~AppOpenTrigger();
  AppOpenTrigger(const AppOpenTrigger&) = delete;
  AppOpenTrigger& operator=(const AppOpenTrigger&) = delete;

  // Whether the owner's pause handling raises the event itself.
  virtual bool TriggerOnApplicationPause() const = 0;
  virtual void Release() {}

  // May be called on any thread: raises the event on the main thread at the runner's next update.
  void TriggerAdOnMainThread();
  void FireAdTriggeredEvent() { AdTriggeredEvent.Raise(); }

  host::Event<> AdTriggeredEvent;

 protected:
  foundation::RoutineRunner& _routineRunner;

 private:
  // Lets a queued trigger find out that its trigger is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class AdMobAppOpenTrigger final : public AppOpenTrigger {
 public:
  explicit AdMobAppOpenTrigger(foundation::RoutineRunner& routineRunner);
  ~AdMobAppOpenTrigger() override;

  bool TriggerOnApplicationPause() const override { return false; }
  // Stops following the notifier; a call in flight ends first.
  void Release() override;

 private:
  int _subscription = 0;
};

class AppOpenAdsManager final : public AdsBudget<app::BaseAdsManager> {
 public:
  static constexpr const char* StorageKey = "AppOpenAdsManager";

  AppOpenAdsManager(persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                    app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
                    const app::VideoAdsProperties& properties, economy::GameStats& gameStats,
                    const economy::GameState& gameState, IAdAudio& audio);
  ~AppOpenAdsManager() override;

  static std::unique_ptr<AppOpenTrigger> CreateAppOpenTrigger(foundation::RoutineRunner& routineRunner);

  // Raises the trigger's event when the trigger works from the pause (never with this game's).
  void ApplicationPause(bool paused);
  void Release();

  const AppOpenTrigger& Trigger() const { return *_appOpenTrigger; }

 protected:
  void TrackAdOpen(VideoSource source) override;
  void TrackAdWatch(VideoSource source, bool completed) override;

 private:
  void OnAdTriggered();

  economy::GameStats& _gameStats;
  std::unique_ptr<AppOpenTrigger> _appOpenTrigger;
  host::EventSubscription<> _triggerSubscription;
  bool _released = false;
};

}  // namespace fernwake::ads

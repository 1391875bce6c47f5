#pragma once
// The three rewarded-video budgets, so that each group of features uses up its own allowance; all
// three show through the one rewarded-video cache. They count videos in the ad statistics and may
// ask first, in the watch confirmation popup that shows the reward.
//
//   VideoAds1Manager ("videoAds1"): the gift shop, card packs, the HUD video button, event offers
//   VideoAds2Manager ("videoAds2"): the speed-ups
//   VideoAds3Manager ("videoAds3"): doubling the starting currencies, the movie theater, quests

#include <memory>
#include <string>

#include "ads/core/ads_budget.h"
#include "app/popups/popup_manager.h"
#include "economy/stats/game_stats.h"

namespace fernwake::ads {

class BaseVideoAdsManager : public AdsBudget<app::BaseVideoAdsManager> {
 public:
  ~BaseVideoAdsManager() override;

  // Below the budget's level nothing happens and the callback is never called; so too when the
  // player closes the confirmation without confirming. A confirmed request shows the ad, or calls
  // back false when the budget stopped being ready meanwhile.
  void ShowAdWithConfirmation(AdWatchedDelegate callback, VideoSource source, SecondarySource secondarySource,
                              const std::shared_ptr<app::PopupSequence>& activeSequence,
                              app::Currency reward) override;

 protected:
  BaseVideoAdsManager(std::string name, persistence::StorageDictionary storage, AdProviderPool& adProviderPool,
                      app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,
                      const app::VideoAdsProperties& properties, economy::GameStats& gameStats,
                      const economy::GameState& gameState, app::PopupManager& popupManager, IAdAudio& audio);

  void TrackAdOpen(VideoSource source) override;
  void TrackAdWatch(VideoSource source, bool completed) override;

 private:
  economy::GameStats& _gameStats;
  app::PopupManager& _popupManager;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

#define FERNWAKE_VIDEO_ADS_MANAGER(Name)                                                                          \
  class Name final : public BaseVideoAdsManager {                                                                 \
   public:                                                                                                        \
    static constexpr const char* StorageKey = #Name;                                                              \
    Name(persistence::StorageDictionary storage, AdProviderPool& adProviderPool,                                  \
         app::CriticalProcesses& criticalProcesses, foundation::RoutineRunner& routineRunner,                     \
         const app::VideoAdsProperties& properties, economy::GameStats& gameStats,                                \
         const economy::GameState& gameState, app::PopupManager& popupManager, IAdAudio& audio)                   \
        : BaseVideoAdsManager(#Name, std::move(storage), adProviderPool, criticalProcesses, routineRunner,        \
                              properties, gameStats, gameState, popupManager, audio) {}                           \
  };

FERNWAKE_VIDEO_ADS_MANAGER(VideoAds1Manager)
FERNWAKE_VIDEO_ADS_MANAGER(VideoAds2Manager)
FERNWAKE_VIDEO_ADS_MANAGER(VideoAds3Manager)

#undef FERNWAKE_VIDEO_ADS_MANAGER

}  // namespace fernwake::ads

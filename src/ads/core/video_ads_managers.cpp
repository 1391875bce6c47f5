/*
 * Connects the shared ad budget to rewarded videos: it fixes the ad type, sends opened and watched
 * counts to the video statistics, and adds a way to ask the player first. The confirmation path
 * checks the level, requests the popup, and calls `ShowAd` only from the popup's confirm action.
 */
#include "ads/core/video_ads_managers.h"

#include <utility>

#include "app/popups/ad_popup_requests.h"

namespace fernwake::ads {

BaseVideoAdsManager::BaseVideoAdsManager(std::string name, persistence::StorageDictionary storage,
                                         AdProviderPool& adProviderPool, app::CriticalProcesses& criticalProcesses,
                                         foundation::RoutineRunner& routineRunner,
                                         const app::VideoAdsProperties& properties, economy::GameStats& gameStats,
                                         const economy::GameState& gameState, app::PopupManager& popupManager,
                                         IAdAudio& audio)
    : AdsBudget(std::move(name), std::move(storage), adProviderPool, criticalProcesses, routineRunner, properties,
                gameState, AdType::Video, audio),
      _gameStats(gameStats),
      _popupManager(popupManager) {}

BaseVideoAdsManager::~BaseVideoAdsManager() = default;

void BaseVideoAdsManager::ShowAdWithConfirmation(AdWatchedDelegate callback, VideoSource source,
                                                 SecondarySource secondarySource,
                                                 const std::shared_ptr<app::PopupSequence>& activeSequence,
                                                 app::Currency reward) {
  if (!CanShowAd()) return;
  // The popup can be confirmed after this manager is gone, so the action checks this weak
  // reference before it uses `this`.
  std::weak_ptr<bool> alive = _alive;
  // The callback and both sources travel inside the action, because confirmation may come after
  // this method has returned. Nothing is reserved in the budget meanwhile.
  auto confirmed = [this, alive, callback = std::move(callback), source, secondarySource] {
    if (!alive.expired()) ShowAd(callback, source, secondarySource);
  };
  _popupManager.RequestInSequence(
      activeSequence,
      std::make_shared<app::WatchVideoAdConfirmationPopupRequest>(std::move(reward), std::move(confirmed), false));
}

void BaseVideoAdsManager::TrackAdOpen(VideoSource source) { _gameStats.Ads().VideoOpened(source); }

void BaseVideoAdsManager::TrackAdWatch(VideoSource source, bool completed) {
  _gameStats.Ads().VideoWatched(source, completed);
}

}  // namespace fernwake::ads

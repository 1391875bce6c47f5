#pragma once
// Decides when an interstitial interrupts play. It has no caller: each time a popup closes it
// tries one, as the level-up interstitial after the level-up popup (every few levels) or as the
// in-game interstitial after any other popup (once enough of this session was played). Nothing
// critical may run, no subsystem may hold them back, the session's maximum and the quiet time after
// a store purchase must allow it, and the player may not be above the highest level.
//
// Interstitials report when they close, so the shown count rises and the sound comes back then;
// while one shows the pool is a critical process, so no second one stacks on it. A shown
// interstitial counts towards the session's maximum whether it was watched or not.
//
// Saved: "NextLevelUpInterstitialLevel", the player level from which the next level-up
// interstitial may show (1 when missing; a stored value below 1 or of another kind reads as 1,
// logged).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ads/core/ad_audio.h"
#include "ads/core/ad_provider_collection.h"
#include "ads/core/ad_provider_pool.h"
#include "ads/ports/store_purchases.h"
#include "app/popups/popup_manager.h"
#include "app/records/interstitial_ads_properties.h"
#include "app/services/critical_processes.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"
#include "tutorials/ports/interstitial_ads_manager.h"

namespace fernwake::ads {

class InterstitialAdsManager final : public tutorials::IInterstitialAdsManager {
 public:
  static constexpr const char* StorageKey = "InterstitialAdsManager";
  static constexpr const char* NextLevelUpInterstitialLevelStorageKey = "NextLevelUpInterstitialLevel";

  // Everything must outlive the manager (or its Release).
  InterstitialAdsManager(persistence::StorageDictionary storage, economy::GameState& gameState,
                         app::PopupManager& popupManager, AdProviderPool& adProviderPool,
                         app::CriticalProcesses& criticalProcesses, IStorePurchases& iapStore,
                         const app::InterstitialAdsProperties& properties, economy::GameStats& gameStats,
                         IAdAudio& audio);
  ~InterstitialAdsManager() override;
  InterstitialAdsManager(const InterstitialAdsManager&) = delete;
  InterstitialAdsManager& operator=(const InterstitialAdsManager&) = delete;

  bool IsReady() const;
  bool LevelUpInterstitialIsReady();
  bool InGameInterstitialReady();

  // Shows an interstitial when ready and the level allows; true when one began to show.
  bool ShowAd();
  void TryShowInGameInterstitial();

  void PushDisableInterstitialsRequest(const void* requester) override;
  void PopDisableInterstitialsRequest(const void* requester) override;

  persistence::StorageDictionary Serialize();
  // Stops following the popups, the providers and the store.
  void Release();

  int32_t InterstitialsShownCount() const { return _interstitialsShownCount; }
  int32_t LevelUpNextInterstitialLevel() const { return _levelUpNextInterstitialLevel; }
  int32_t InGameNextInterstitialSecondsPlayed() const { return _inGameNextInterstitialSecondsPlayed; }
  foundation::DateTime CooldownAfterIAPPurchased() const { return _cooldownAfterIAPPurchased; }
  size_t DisableRequestCount() const { return _disableInterstitialsRequesters.size(); }

  // The interstitials' availability may have changed.
  host::Event<> AvailabilityChangedEvent;

 private:
  void OnPopupClosed(const app::PopupManager::RequestPtr& request);
  void OnInterstitialWatched(bool success);
  void OnPurchaseSuccess();

  persistence::StorageDictionary _storage;
  AdProviderCollection _adWaterfall;
  economy::GameState& _gameState;
  economy::GameStats& _gameStats;
  app::CriticalProcesses& _criticalProcesses;
  app::PopupManager& _popupManager;
  const app::InterstitialAdsProperties& _properties;
  IAdAudio& _audio;
  int32_t _interstitialsShownCount = 0;
  int32_t _levelUpNextInterstitialLevel = 1;
  int32_t _inGameNextInterstitialSecondsPlayed = 0;
  foundation::DateTime _cooldownAfterIAPPurchased;
  std::vector<const void*> _disableInterstitialsRequesters;
  host::EventSubscription<app::PopupManager::RequestPtr, bool> _popupClosedSubscription;
  host::EventSubscription<> _availabilitySubscription;
  host::EventSubscription<const app::FERNStoreProduct&> _purchaseSubscription;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::ads

#pragma once
// The game's side of the cross-promotion: `CrossPromo` owns the package for the life of the server
// clients; `CrossPromoPopupScheduler` holds one interstitial promotion and decides when its popup
// may open.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/crosspromo/cross_promo_ad.h"
#include "ads/crosspromo/cross_promo_behaviour.h"
#include "app/ads/cross_promo_ad.h"
#include "app/popups/popup_manager.h"
#include "app/records/cross_promo_properties.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "economy/state/game_state.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::ads {

// The engine's time since the current scene was loaded (scaled seconds), from the scene manager's
// load event.
class SceneLoadClock {
 public:
  SceneLoadClock();
  ~SceneLoadClock();
  SceneLoadClock(const SceneLoadClock&) = delete;
  SceneLoadClock& operator=(const SceneLoadClock&) = delete;
  double TimeSinceLevelLoad() const;

 private:
  uint64_t _subscription = 0;
  double _loadedAt = 0;
};

class CrossPromo final : public app::ICrossPromo {
 public:
  // The app's own package id (a setting of the build); interstitials, banners and icons on, small
  // assets off. `apiUrl` is the service's base address (empty: offline).
  CrossPromo(std::string appId, std::string apiUrl, CrossPromoIdentity identity);
  ~CrossPromo() override { Release(); }

  // New promotions each call; the receiver releases them.
  std::shared_ptr<CrossPromoAd> Interstitial() const;
  std::optional<std::vector<std::shared_ptr<app::ICrossPromoAd>>> Banners() const override;
  std::optional<std::vector<std::shared_ptr<CrossPromoAd>>> Icons() const;
  void Release();
  // The package saves itself when the application is paused.
  void ApplicationPaused(bool paused);

  CrossPromoAPI* Api() const { return _crossPromoAPI.get(); }

 private:
  std::unique_ptr<CrossPromoAPI> _crossPromoAPI;
};

class CrossPromoPopupScheduler final : public app::ICrossPromoPopupScheduler {
 public:
  static constexpr const char* LastPromoPopupKey = "LastPromoPopupKey";
  using CrossPromoAdChangedEventHandler = std::function<void(std::shared_ptr<CrossPromoAd>)>;

  // `timeSinceLevelLoad` answers the engine's seconds since the current scene was loaded.
  CrossPromoPopupScheduler(persistence::StorageDictionary storage, app::PopupManager& popupManager,
                           const economy::GameState& gameState, const CrossPromo* crossPromo,
                           const app::CrossPromoProperties& crossPromoProperties,
                           const app::TutorialIntermediary& tutorialIntermediary,
                           std::function<double()> timeSinceLevelLoad);
  ~CrossPromoPopupScheduler() override { Release(); }

  // Seconds until the next popup may open (trusted clock); negative when due.
  float TimeToNextPopup() const;
  bool CanShowPopup() const;
  double TimeSinceLevelLoad() const { return _timeSinceLevelLoad(); }
  // The held interstitial promotion, or none.
  const std::shared_ptr<ads::CrossPromoAd>& HeldCrossPromoAd() const { return _crossPromoAd; }

  void TryGetCrossPromoAd();
  void ShowCrossPromo();
  void ShowedPromo() override;
  persistence::StorageDictionary Serialize();
  void Release();

  host::Event<std::shared_ptr<ads::CrossPromoAd>> CrossPromoAdChangedEvent;

 private:
  persistence::StorageDictionary _storage;
  app::PopupManager& _popupManager;
  const economy::GameState& _gameState;
  const CrossPromo* _crossPromo;
  const app::CrossPromoProperties& _crossPromoProperties;
  const app::TutorialIntermediary& _tutorialIntermediary;
  std::function<double()> _timeSinceLevelLoad;
  foundation::DateTime _lastPromoPopupDay;
  std::shared_ptr<ads::CrossPromoAd> _crossPromoAd;
};

}  // namespace fernwake::ads

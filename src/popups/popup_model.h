#pragma once
// What popup views read of the game's model and of the game scene. The model and the running game
// live in the composition root, which nothing may include: the game scene implements PopupModel
// over its model. Popups that need more of the model add the accessors they read here.

#include <memory>

#include "app/device/user.h"
#include "app/ads/ads_manager.h"
#include "app/feedback/feedback_submitter.h"
#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/scenes/input_disable_port.h"
#include "app/scenes/scene_request.h"
#include "app/services/game_quitter.h"
#include "app/settings/settings.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/reward_distributor_view.h"
#include "economy/startingcurrencies/starting_currencies_manager.h"
#include "economy/state/game_state.h"
#include "foundation/time/event_query.h"
#include "foundation/time/timing.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "island/ports/building_warehouse.h"
#include "island/ports/zoo_entrance_styles.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/tutorial_manager_port.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/ad_consent.h"
#include "ui/ports/backend.h"
#include "ui/ports/cards.h"
#include "ui/ports/islands.h"
#include "ui/ports/live_events.h"
#include "ui/ports/quests.h"
#include "ui/ports/shop.h"
#include "ui/ports/store_purchases.h"

namespace fernwake::buildings {
class GameplayModeManager;
}
namespace fernwake::island {
class BuildingsManager;
class CraneManager;
class IslandsManager;
}  // namespace fernwake::island

namespace fernwake::habitats {
class BreedingManager;
}  // namespace fernwake::habitats

namespace fernwake::cards {
class CardPackManager;
}  // namespace fernwake::cards

namespace fernwake::shop {
class ShopManager;
}  // namespace fernwake::shop

namespace fernwake::ads {
class GiftShopManager;
class MovieTheaterManager;
}  // namespace fernwake::ads

namespace fernwake::app {
class AboutYouData;
}  // namespace fernwake::app
namespace fernwake::economy {
class GameStats;
}  // namespace fernwake::economy

namespace fernwake::popups {

class PopupModel {
 public:
  virtual ~PopupModel() = default;
  // The running game's popup queue; none while no game runs.
  virtual app::PopupManager* GamePopupManager() = 0;
  // The running game's managers, balance and clocks; each none while no game runs.
  virtual economy::DailyBonusManager* DailyBonusManager() = 0;
  virtual economy::StartingCurrenciesManager* StartingCurrenciesManager() = 0;
  virtual const app::Properties* Properties() = 0;
  virtual foundation::Timing* Timing() = 0;
  // None until the tutorials subsystem lands.
  virtual ITutorialManagerCharacter* TutorialManager() = 0;
  // The running game's reward queue; none while no game runs.
  virtual economy::RewardDistributor* RewardDistributor() = 0;
  // None until the shop subsystem lands: the player is then not VIP and no VIP offer exists.
  virtual ui::VIPGameManager* VIPGameManager() = 0;
  // The model's pending quit request, which lives as long as the model.
  virtual app::GameQuitter& GameQuitter() = 0;
  // The running game's state; none while no game runs.
  virtual economy::GameState* GameState() = 0;
  // None until the shop subsystem lands: no sale runs.
  virtual ui::ShopManager* ShopManager() = 0;
  // The running game's currency shop with its bundles; none while no game runs.
  virtual shop::ShopManager* GameShopManager() = 0;
  // None until the live events subsystem lands: no event runs.
  virtual foundation::EventQuerier* EventQuerier() = 0;
  // The device's records, which live as long as the model; none without one.
  virtual app::Settings* Settings() = 0;
  virtual app::User* User() = 0;
  // The running game's player profile and statistics (the entrance popup); none while no game runs.
  virtual app::AboutYouData* AboutYouData() = 0;
  virtual economy::GameStats* GameStats() = 0;
  // A request that enters the game scene again with the running model (a reload, e.g. in another
  // language); none without a model.
  virtual std::shared_ptr<app::SceneRequest> CreateGameSceneRequest() = 0;
  // None until the backend and online services land: nobody can sign in.
  virtual ui::ISocialLoginManager* SocialLoginManager() = 0;
  virtual ui::IHavrelServer* HavrelServer() = 0;
  virtual ui::IAccountsDeleter* AccountsDeleter() = 0;
  // None until the ads and cross-promotion subsystem lands: no banner and no promotion popup.
  virtual ui::ICrossPromo* CrossPromo() = 0;
  virtual ui::ICrossPromoPopupScheduler* CrossPromoPopupScheduler() = 0;
  // None without a running game: the quest popup then shows an empty list.
  virtual ui::IQuestsManager* QuestsManager() = 0;
  // The running game's story campaign; none while no game runs.
  virtual ui::IStoryChaptersManager* StoryChaptersManager() = 0;
  // The running game's feedback sender; none while no game runs.
  virtual app::FeedbackSubmitter* FeedbackSubmitter() = 0;
  // The island popups' managers. The second rewarded-video budget (speed-ups); none while no game
  // runs. The islands manager; none until it joins the game. The warehouse and the entrance styles
  // (buildings), the store and its purchase flow (shop); none until those subsystems land.
  virtual app::BaseVideoAdsManager* VideoAds2Manager() = 0;
  virtual island::IslandsManager* IslandsManager() = 0;
  // The movie theater's chains of video rewards; none while no game runs.
  virtual ads::MovieTheaterManager* MovieTheaterManager() { return nullptr; }
  virtual island::IBuildingWarehouseCounts* BuildingWarehouseManager() = 0;
  virtual island::IZooEntranceStylesManager* ZooEntranceStylesManager() = 0;
  virtual ui::IAPStoreWatchers* IAPStore() = 0;
  virtual ui::PurchaseHandler* PurchaseHandler() = 0;
  // The running game's buildings and cranes; each none while no game runs or while the game does
  // not hold it yet.
  virtual island::BuildingsManager* BuildingsManager() = 0;
  virtual island::CraneManager* CraneManager() = 0;
  // None until the cards subsystem lands: nothing offers cards.
  virtual ui::ICardsManager* CardsManager() = 0;
  // The running game's gameplay mode (feed and water mode set it); none while no game runs.
  virtual buildings::GameplayModeManager* GameplayModeManager() = 0;
  // The running game's breeding center model; none while no game runs.
  virtual habitats::BreedingManager* BreedingManager() = 0;
  // The running game's gift shop; none while no game runs.
  virtual ads::GiftShopManager* GiftShopManager() = 0;
  // The running live events; none while no game runs.
  virtual ui::EventDirector* EventDirector() = 0;
  // The running game's event roster (the event calendar lists it); none while no game runs.
  virtual ui::EventRoster* EventRoster() { return nullptr; }
  // The running game's card packs, the first rewarded-video budget (the free pack's bonus video)
  // and the rewarded-interstitial budget; each none while no game runs.
  virtual cards::CardPackManager* CardPackManager() { return nullptr; }
  virtual app::BaseVideoAdsManager* VideoAds1Manager() { return nullptr; }
  virtual std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitialAdsManager() { return nullptr; }
};

// What popups use of the game scene's session restarter (which the composition root holds).
class ISessionRestarter {
 public:
  virtual ~ISessionRestarter() = default;
  // Restarts now, or once the last critical process ends.
  virtual void RequestSessionRestart() = 0;
  virtual bool CanRestartSession() const = 0;
};

// The scene services handed to every popup view. Each may be absent; members join as their
// subsystems land.
class PopupViewModel {
 public:
  PopupViewModel() = default;
  PopupViewModel(host::Camera* uiCamera, popups::HUDRegionUpdater* hudRegionUpdater,
                 economy::RewardDistributorView* rewardDistributorView,
                 app::IInputDisableRequestHandler* inputDisableRequestHandler = nullptr,
                 ISessionRestarter* sessionRestarter = nullptr)
      : _uiCamera(uiCamera),
        _hudRegionUpdater(hudRegionUpdater),
        _rewardDistributorView(rewardDistributorView),
        _inputDisableRequestHandler(inputDisableRequestHandler),
        _sessionRestarter(sessionRestarter) {}

  // The camera of the UI canvases.
  host::Camera* UICamera() const { return _uiCamera.get(); }
  popups::HUDRegionUpdater* HUDRegionUpdater() const { return _hudRegionUpdater.get(); }
  economy::RewardDistributorView* RewardDistributorView() const { return _rewardDistributorView.get(); }
  // None until the island subsystem brings the handler.
  app::IInputDisableRequestHandler* InputDisableRequestHandler() const { return _inputDisableRequestHandler.get(); }
  ISessionRestarter* SessionRestarter() const { return _sessionRestarter.get(); }
  // The islands view and photo mode of the game scene; none until the scene has them.
  ui::IIslandsManagerView* IslandsManagerView() const { return _islandsManagerView.get(); }
  ui::IPhotoModeView* PhotoModeView() const { return _photoModeView.get(); }
  void SetIslandsManagerView(ui::IIslandsManagerView* view) { _islandsManagerView = view; }
  void SetPhotoModeView(ui::IPhotoModeView* view) { _photoModeView = view; }

 private:
  host::Ref<host::Camera> _uiCamera;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  host::Ref<economy::RewardDistributorView> _rewardDistributorView;
  ui::InterfaceRef<app::IInputDisableRequestHandler> _inputDisableRequestHandler;
  ui::InterfaceRef<ISessionRestarter> _sessionRestarter;
  ui::InterfaceRef<ui::IIslandsManagerView> _islandsManagerView;
  ui::InterfaceRef<ui::IPhotoModeView> _photoModeView;
};

}  // namespace fernwake::popups

#pragma once
// What the popup views read of the model and its running game, answered from the model itself.

#include <memory>
#include <utility>

#include "root/model.h"
#include "root/scene_requests.h"
#include "popups/popup_model.h"

namespace fernwake::root {
using namespace app;

// Without a running game the shop's sale banners read a shop manager that answers that no sale
// runs, as the real one does when none is scheduled. It never raises its event and is never
// released, so the banners may follow it from any scene.
class NoSaleShopManager final : public ui::ShopManager {
 public:
  // Built on the first call and then shared by every caller until the program ends, so the
  // reference can be kept without any owner.
  static NoSaleShopManager& Instance() {
    static NoSaleShopManager manager;
    return manager;
  }
  bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType /*currencyType*/,
                                       foundation::IRoutineAction*& process) override {
    // Cleared as well as answering false, so a caller that reads the pointer without checking the
    // result finds null and not a leftover from an earlier query.
    process = nullptr;
    return false;
  }
};

// Nothing from the game is cached here. After a session restart the same adapter answers from the
// new game, while a pointer a view fetched before the restart refers to a destroyed one. Views
// should therefore ask again and not store the answer across a restart. A released model still
// holds its game, so after Model::Release these getters are not null but lead into a released
// game.
class ModelPopupModel final : public popups::PopupModel {
 public:
  // The model must outlive the adapter.
  explicit ModelPopupModel(Model& model) : _model(model) {}
  // Also makes game scene requests for the model, with the services a later restart calls.
  ModelPopupModel(std::shared_ptr<Model> model, std::shared_ptr<const ModelLoadingServices> services)
      : _model(*model), _sharedModel(std::move(model)), _services(std::move(services)) {}

  PopupManager* GamePopupManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->PopupManager() : nullptr;
  }
  economy::DailyBonusManager* DailyBonusManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->DailyBonusManager() : nullptr;
  }
  economy::StartingCurrenciesManager* StartingCurrenciesManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->StartingCurrenciesManager() : nullptr;
  }
  const app::Properties* Properties() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->Properties() : nullptr;
  }
  foundation::Timing* Timing() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->Timing() : nullptr;
  }
  // The game supplies a port that implements the popups' interface here, and the view sees only
  // what that interface declares. VIPGameManager, SocialLoginManager and HavrelServer below are
  // answered through ports in the same way.
  popups::ITutorialManagerCharacter* TutorialManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->TutorialManagerPopupsPort() : nullptr;
  }
  economy::RewardDistributor* RewardDistributor() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->RewardDistributor() : nullptr;
  }
  ui::VIPGameManager* VIPGameManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->VIPGameManagerPort() : nullptr;
  }
  app::GameQuitter& GameQuitter() override { return _model.GameQuitter(); }
  economy::GameState* GameState() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->GameState() : nullptr;
  }
  // The running game's shop (its sales come with the live events); without a game no sale runs.
  ui::ShopManager* ShopManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->ShopManagerPort() : &NoSaleShopManager::Instance();
  }
  // Unlike ShopManager above, this has no fallback and is null without a game. The two also return
  // different types: this one is shop::ShopManager, the other the interface in ui.
  shop::ShopManager* GameShopManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->ShopManager() : nullptr;
  }
  // No event runs in this build, so no button badge refills.
  foundation::EventQuerier* EventQuerier() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->EventQuerier() : nullptr;
  }
  // Settings and User come from the device record, which Model builds in its constructor, so they
  // need no null check for a missing game.
  app::Settings* Settings() override { return &_model.Device().Settings(); }
  app::User* User() override { return &_model.Device().User(); }
  app::AboutYouData* AboutYouData() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->AboutYouData() : nullptr;
  }
  economy::GameStats* GameStats() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->GameStats() : nullptr;
  }
  std::shared_ptr<app::SceneRequest> CreateGameSceneRequest() override {
    // The lock fails in two cases: the adapter was made by the constructor that takes only a
    // reference, or the last owner has let go of the model. Both give a null request, which the
    // caller has to expect.
    std::shared_ptr<root::Model> model = _sharedModel.lock();
    if (!model) return nullptr;
    // The request receives a shared owner, so the model stays alive through the scene switch even
    // when the scene that asked is torn down.
    return std::make_shared<GameSceneRequest>(std::move(model), _services);
  }
  ui::ISocialLoginManager* SocialLoginManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->SocialLoginManagerPort() : nullptr;
  }
  // Null without a game, although the backend server itself sits in the zodurod record and exists
  // from the model's construction.
  ui::IHavrelServer* HavrelServer() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->HavrelServerPort() : nullptr;
  }
  // Account deletion and cross promotion are reached through the zodurod record, so both answer
  // before a game starts and after it stops.
  ui::IAccountsDeleter* AccountsDeleter() override { return &_model.Zodurod().AccountsDeleterPort(); }
  ui::ICrossPromo* CrossPromo() override { return &_model.Zodurod().GameServer().CrossPromo(); }
  // Belongs to the game, so it can be null while CrossPromo above is not; check the two
  // separately.
  ui::ICrossPromoPopupScheduler* CrossPromoPopupScheduler() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->CrossPromoPopupScheduler() : nullptr;
  }
  ui::IQuestsManager* QuestsManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->QuestsManager() : nullptr;
  }
  ui::IStoryChaptersManager* StoryChaptersManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->StoryChaptersManager() : nullptr;
  }
  app::FeedbackSubmitter* FeedbackSubmitter() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->FeedbackSubmitter() : nullptr;
  }
  // Row 32.
  app::BaseVideoAdsManager* VideoAds2Manager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->VideoAds2Manager() : nullptr;
  }
  ads::MovieTheaterManager* MovieTheaterManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->MovieTheaterManager() : nullptr;
  }
  island::IslandsManager* IslandsManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->IslandsManager() : nullptr;
  }
  island::IBuildingWarehouseCounts* BuildingWarehouseManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->BuildingWarehouseManager() : nullptr;
  }
  island::IZooEntranceStylesManager* ZooEntranceStylesManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->ZooEntranceStylesManager() : nullptr;
  }
  ui::IAPStoreWatchers* IAPStore() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->StoreWatchers() : nullptr;
  }
  ui::PurchaseHandler* PurchaseHandler() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->PurchaseHandler() : nullptr;
  }
  ui::EventDirector* EventDirector() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->EventDirector() : nullptr;
  }
  ui::EventRoster* EventRoster() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->EventRoster() : nullptr;
  }
  cards::CardPackManager* CardPackManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->CardPackManager() : nullptr;
  }
  // Has the same return type as VideoAds2Manager, so the compiler will not notice if a view asks
  // for the wrong one.
  app::BaseVideoAdsManager* VideoAds1Manager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->VideoAds1Manager() : nullptr;
  }
  // Returned as a shared pointer, so unlike the raw pointers here the manager can outlive the game
  // while a caller holds it.
  std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitialAdsManager() override {
    Game* game = _model.Game();
    return game != nullptr ? game->RewardedInterstitialAdsManager() : nullptr;
  }
  island::BuildingsManager* BuildingsManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->BuildingsManager() : nullptr;
  }
  island::CraneManager* CraneManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->CraneManager() : nullptr;
  }
  ads::GiftShopManager* GiftShopManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->GiftShopManager() : nullptr;
  }
  ui::ICardsManager* CardsManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->CardsManager() : nullptr;
  }
  buildings::GameplayModeManager* GameplayModeManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->GameplayModeManager() : nullptr;
  }
  habitats::BreedingManager* BreedingManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->BreedingManager() : nullptr;
  }

 private:
  // Read without a check by nearly every getter, and it does not keep the model alive. Only
  // CreateGameSceneRequest can notice, through the weak pointer below, that the model has gone.
  Model& _model;
  // Weak: the adapter lives in the game scene, which must not keep the model alive.
  std::weak_ptr<root::Model> _sharedModel;
  // Empty with the reference-only constructor, which does no harm: CreateGameSceneRequest returns
  // before using it, since the weak pointer is empty too.
  std::shared_ptr<const ModelLoadingServices> _services;
};

}  // namespace fernwake::root

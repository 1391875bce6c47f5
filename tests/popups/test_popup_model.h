/*
 * Stands in for the game's services when popup code asks its model for them. A test assigns the
 * public fields it needs, and each overridden accessor reads its field at the time of the call, so
 * a service can be set or swapped after the model was handed over. Apart from the quitter, the
 * shared interstitial manager and the scene request factory, the fields are plain pointers that
 * own nothing, so the test must keep those objects alive while the model is in use.
 */
#pragma once
// A popup model that hands out what the test sets: each accessor none until then. Header only, so
// that benchmarks and fuzz targets include it too (`#include "../tests/popups/test_popup_model.h"`).

#include <functional>
#include <memory>

#include "popups/popup_model.h"

namespace fernwake::popups::testing {

// Accessors share their names with the types they return, which is why the return types are
// written with their namespace and the fields carry different names: a data member and a method of
// one class cannot share a name. A new accessor needs both an override here and a field that
// starts out empty.
class TestPopupModel final : public PopupModel {
 public:
  app::PopupManager* GamePopupManager() override { return Manager; }
  economy::DailyBonusManager* DailyBonusManager() override { return DailyBonus; }
  economy::StartingCurrenciesManager* StartingCurrenciesManager() override { return StartingCurrencies; }
  const app::Properties* Properties() override { return Balance; }
  foundation::Timing* Timing() override { return GameTiming; }
  ITutorialManagerCharacter* TutorialManager() override { return Tutorials; }
  // Returns a reference, so unlike the pointer accessors it cannot report none; the model holds
  // the object itself and a test need not supply one.
  app::GameQuitter& GameQuitter() override { return Quitter; }
  economy::RewardDistributor* RewardDistributor() override { return Rewards; }
  ui::VIPGameManager* VIPGameManager() override { return VIP; }
  economy::GameState* GameState() override { return Game; }
  // Two unrelated types are called ShopManager: this accessor gives the one from ui,
  // GameShopManager the one from shop. They have separate fields, so setting Shop leaves
  // GameShopManager at none.
  ui::ShopManager* ShopManager() override { return Shop; }
  shop::ShopManager* GameShopManager() override { return CurrencyShop; }
  foundation::EventQuerier* EventQuerier() override { return Events; }
  app::Settings* Settings() override { return DeviceSettings; }
  app::User* User() override { return DeviceUser; }
  app::AboutYouData* AboutYouData() override { return AboutYou; }
  economy::GameStats* GameStats() override { return Stats; }
  // Calling an empty std::function throws std::bad_function_call, so the check turns an unset
  // factory into a null request. A set factory runs on every call, and it decides whether callers
  // get a new request or the same one again.
  std::shared_ptr<app::SceneRequest> CreateGameSceneRequest() override {
    return MakeGameSceneRequest ? MakeGameSceneRequest() : nullptr;
  }
  ui::ISocialLoginManager* SocialLoginManager() override { return SocialLogin; }
  ui::IHavrelServer* HavrelServer() override { return Havrel; }
  ui::IAccountsDeleter* AccountsDeleter() override { return Deleter; }
  ui::ICrossPromo* CrossPromo() override { return Promo; }
  ui::ICrossPromoPopupScheduler* CrossPromoPopupScheduler() override { return PromoScheduler; }
  ui::IQuestsManager* QuestsManager() override { return Quests; }
  ui::IStoryChaptersManager* StoryChaptersManager() override { return StoryChapters; }
  app::FeedbackSubmitter* FeedbackSubmitter() override { return Feedback; }
  // VideoAds2 and VideoAds1 have the same type, so the compiler would not notice if the two fields
  // were mixed up here or in a test.
  app::BaseVideoAdsManager* VideoAds2Manager() override { return VideoAds2; }
  island::IslandsManager* IslandsManager() override { return Islands; }
  island::IBuildingWarehouseCounts* BuildingWarehouseManager() override { return Warehouse; }
  island::IZooEntranceStylesManager* ZooEntranceStylesManager() override { return EntranceStyles; }
  ui::IAPStoreWatchers* IAPStore() override { return Store; }
  ui::PurchaseHandler* PurchaseHandler() override { return Purchases; }
  island::BuildingsManager* BuildingsManager() override { return Buildings; }
  island::CraneManager* CraneManager() override { return Cranes; }
  ui::ICardsManager* CardsManager() override { return Cards; }
  buildings::GameplayModeManager* GameplayModeManager() override { return Modes; }
  habitats::BreedingManager* BreedingManager() override { return Breeding; }
  ads::GiftShopManager* GiftShopManager() override { return GiftShop; }
  ui::EventDirector* EventDirector() override { return Director; }
  ui::EventRoster* EventRoster() override { return Roster; }
  cards::CardPackManager* CardPackManager() override { return CardPacks; }
  app::BaseVideoAdsManager* VideoAds1Manager() override { return VideoAds1; }
  // Returned by value, so the caller shares ownership and the manager can outlive both the field
  // and the model.
  std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitialAdsManager() override {
    return RewardedInterstitial;
  }

  // The pointers start at null, so code under test that follows a service without checking it
  // needs that field set first.
  app::PopupManager* Manager = nullptr;
  economy::DailyBonusManager* DailyBonus = nullptr;
  economy::StartingCurrenciesManager* StartingCurrencies = nullptr;
  const app::Properties* Balance = nullptr;
  foundation::Timing* GameTiming = nullptr;
  ITutorialManagerCharacter* Tutorials = nullptr;
  // Default-constructed with the model and destroyed with it; references obtained through
  // GameQuitter must not be used after that.
  app::GameQuitter Quitter;
  economy::RewardDistributor* Rewards = nullptr;
  ui::VIPGameManager* VIP = nullptr;
  economy::GameState* Game = nullptr;
  ui::ShopManager* Shop = nullptr;
  shop::ShopManager* CurrencyShop = nullptr;
  foundation::EventQuerier* Events = nullptr;
  app::Settings* DeviceSettings = nullptr;
  app::User* DeviceUser = nullptr;
  app::AboutYouData* AboutYou = nullptr;
  economy::GameStats* Stats = nullptr;
  // Takes no arguments; whatever it captures by reference must live as long as the model may call
  // it.
  std::function<std::shared_ptr<app::SceneRequest>()> MakeGameSceneRequest;
  ui::ISocialLoginManager* SocialLogin = nullptr;
  ui::IHavrelServer* Havrel = nullptr;
  ui::IAccountsDeleter* Deleter = nullptr;
  ui::ICrossPromo* Promo = nullptr;
  ui::ICrossPromoPopupScheduler* PromoScheduler = nullptr;
  ui::IQuestsManager* Quests = nullptr;
  ui::IStoryChaptersManager* StoryChapters = nullptr;
  app::FeedbackSubmitter* Feedback = nullptr;
  app::BaseVideoAdsManager* VideoAds2 = nullptr;
  island::IslandsManager* Islands = nullptr;
  island::IBuildingWarehouseCounts* Warehouse = nullptr;
  island::IZooEntranceStylesManager* EntranceStyles = nullptr;
  ui::IAPStoreWatchers* Store = nullptr;
  ui::PurchaseHandler* Purchases = nullptr;
  island::BuildingsManager* Buildings = nullptr;
  island::CraneManager* Cranes = nullptr;
  ui::ICardsManager* Cards = nullptr;
  buildings::GameplayModeManager* Modes = nullptr;
  habitats::BreedingManager* Breeding = nullptr;
  ads::GiftShopManager* GiftShop = nullptr;
  ui::EventDirector* Director = nullptr;
  ui::EventRoster* Roster = nullptr;
  cards::CardPackManager* CardPacks = nullptr;
  app::BaseVideoAdsManager* VideoAds1 = nullptr;
  std::shared_ptr<app::RewardedInterstitialAdsManager> RewardedInterstitial;
};

}  // namespace fernwake::popups::testing

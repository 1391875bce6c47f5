#pragma once
// A popup model that hands out what the test sets: each accessor none until then. Header only, so
// that benchmarks and fuzz targets include it too (`#include "../tests/popups/test_popup_model.h"`).

#include "popups/popup_model.h"

namespace fernwake::popups::testing {

class TestPopupModel final : public PopupModel {
 public:
  app::PopupManager* GamePopupManager() override { return Manager; }
  economy::DailyBonusManager* DailyBonusManager() override { return DailyBonus; }
  economy::StartingCurrenciesManager* StartingCurrenciesManager() override { return StartingCurrencies; }
  const app::Properties* Properties() override { return Balance; }
  foundation::Timing* Timing() override { return GameTiming; }
  ITutorialManagerCharacter* TutorialManager() override { return Tutorials; }
  app::GameQuitter& GameQuitter() override { return Quitter; }
  economy::RewardDistributor* RewardDistributor() override { return Rewards; }
  ui::VIPGameManager* VIPGameManager() override { return VIP; }
  economy::GameState* GameState() override { return Game; }
  ui::ShopManager* ShopManager() override { return Shop; }
  foundation::EventQuerier* EventQuerier() override { return Events; }
  app::FeedbackSubmitter* FeedbackSubmitter() override { return Feedback; }
  app::User* User() override { return DeviceUser; }

  app::PopupManager* Manager = nullptr;
  economy::DailyBonusManager* DailyBonus = nullptr;
  economy::StartingCurrenciesManager* StartingCurrencies = nullptr;
  const app::Properties* Balance = nullptr;
  foundation::Timing* GameTiming = nullptr;
  ITutorialManagerCharacter* Tutorials = nullptr;
  app::GameQuitter Quitter;
  economy::RewardDistributor* Rewards = nullptr;
  ui::VIPGameManager* VIP = nullptr;
  economy::GameState* Game = nullptr;
  ui::ShopManager* Shop = nullptr;
  foundation::EventQuerier* Events = nullptr;
  app::FeedbackSubmitter* Feedback = nullptr;
  app::User* DeviceUser = nullptr;
};

}  // namespace fernwake::popups::testing

#pragma once
// What the popup views read of the model and its running game, answered from the model itself.

#include "root/model.h"
#include "popups/popup_model.h"

namespace fernwake::root {
using namespace app;

class ModelPopupModel final : public popups::PopupModel {
 public:
  // The model must outlive the adapter.
  explicit ModelPopupModel(Model& model) : _model(model) {}

  PopupManager* GamePopupManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->PopupManager() : nullptr;
  }
  // The daily bonus joins the game with the special reward distributor.
  economy::DailyBonusManager* DailyBonusManager() override { return nullptr; }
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
  // None until the tutorials subsystem lands.
  popups::ITutorialManagerCharacter* TutorialManager() override { return nullptr; }
  economy::RewardDistributor* RewardDistributor() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->RewardDistributor() : nullptr;
  }
  // None until the shop subsystem lands.
  ui::VIPGameManager* VIPGameManager() override { return nullptr; }
  app::GameQuitter& GameQuitter() override { return _model.GameQuitter(); }
  economy::GameState* GameState() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->GameState() : nullptr;
  }
  // None until the shop subsystem lands (row 44): no sale banner shows.
  ui::ShopManager* ShopManager() override { return nullptr; }
  // None until the live events subsystem lands (row 9): no button badge refills.
  foundation::EventQuerier* EventQuerier() override { return nullptr; }
  app::FeedbackSubmitter* FeedbackSubmitter() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->FeedbackSubmitter() : nullptr;
  }
  app::User* User() override { return &_model.Device().User(); }

 private:
  Model& _model;
};

}  // namespace fernwake::root

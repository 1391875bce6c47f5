#pragma once
// What the popup views read of the model and its running game, answered from the model itself.

#include "app/root/model.h"
#include "popups/popup_model.h"

namespace fernwake::app {

class ModelPopupModel final : public popups::PopupModel {
 public:
  // The model must outlive the adapter.
  explicit ModelPopupModel(Model& model) : _model(model) {}

  PopupManager* GamePopupManager() override {
    Game* game = _model.Game();
    return game != nullptr ? &game->PopupManager() : nullptr;
  }
  app::GameQuitter& GameQuitter() override { return _model.GameQuitter(); }

 private:
  Model& _model;
};

}  // namespace fernwake::app

#include "popups/game_popup_templates.h"

#include "popups/quit_game_popups.h"

namespace fernwake::popups {

const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  static const std::vector<PopupTemplate> kTemplates = {QuitGamePopupGameTemplate()};
  return kTemplates;
}

}  // namespace fernwake::popups

#include "views/app/game_popup_templates.h"

#include "views/app/quit_game_popups.h"

namespace fernwake::views {
using namespace popups;

const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  static const std::vector<PopupTemplate> kTemplates = {QuitGamePopupGameTemplate()};
  return kTemplates;
}

}  // namespace fernwake::views

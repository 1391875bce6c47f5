#include "popups/game_popup_templates.h"

namespace fernwake::popups {

const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  // No popup view has landed yet.
  static const std::vector<PopupTemplate> kTemplates;
  return kTemplates;
}

}  // namespace fernwake::popups

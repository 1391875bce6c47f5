#include "views/app/game_popup_templates.h"

#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "views/app/quit_game_popups.h"

namespace fernwake::views {
using namespace popups;

const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  // QuestPopup::Template() (src/views/quests/) joins once the quests manager is a Game row (53).
  static const std::vector<PopupTemplate> kTemplates = {QuitGamePopupGameTemplate(), GenericPopup::Template(),
                                                         SpinnerPopup::Template()};
  return kTemplates;
}

}  // namespace fernwake::views

#include "views/app/game_popup_templates.h"

#include "popups/generic_popup.h"
#include "popups/spinner_popup.h"
#include "views/app/quit_game_popups.h"

namespace fernwake::views {
using namespace popups;

const std::vector<PopupTemplate>& GameScenePopupTemplates() {
  static const std::vector<PopupTemplate> kTemplates = {QuitGamePopupGameTemplate(), GenericPopup::Template(),
                                                         SpinnerPopup::Template()};
  return kTemplates;
}

}  // namespace fernwake::views

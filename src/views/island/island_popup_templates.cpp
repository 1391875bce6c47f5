#include "views/island/island_popup_templates.h"

#include "views/island/build_confirm_popup.h"
#include "views/island/expansion_popups.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& IslandPopupTemplates() {
  static const std::vector<popups::PopupTemplate> kTemplates{
      popups::PopupTemplate::Of<SpeedupExpansionPopup>(&SpeedupExpansionPopup::Build),
      popups::PopupTemplate::Of<BuildConfirmPopup>(&BuildConfirmPopup::Build),
  };
  return kTemplates;
}

}  // namespace fernwake::views

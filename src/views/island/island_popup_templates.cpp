#include "views/island/island_popup_templates.h"

#include "views/island/expansion_popups.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& IslandPopupTemplates() {
  static const std::vector<popups::PopupTemplate> kTemplates{
      popups::PopupTemplate::Of<SpeedupExpansionPopup>(&SpeedupExpansionPopup::Build),
  };
  return kTemplates;
}

}  // namespace fernwake::views

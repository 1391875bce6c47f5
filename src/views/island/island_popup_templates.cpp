/*
 * Collects the island's popup templates in one list, pairing each popup class with its static
 * Build function.
 */
#include "views/island/island_popup_templates.h"

#include "views/island/build_confirm_popup.h"
#include "views/island/buy_expansion_popup.h"
#include "views/island/expansion_popups.h"
#include "views/island/photo_mode.h"
#include "views/island/road_selection_popup.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& IslandPopupTemplates() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and repeated calls cost nothing. A new island popup needs its entry here.
  static const std::vector<popups::PopupTemplate> kTemplates{
      popups::PopupTemplate::Of<BuyExpansionPopup>(&BuyExpansionPopup::Build),
      popups::PopupTemplate::Of<SpeedupExpansionPopup>(&SpeedupExpansionPopup::Build),
      popups::PopupTemplate::Of<BuildConfirmPopup>(&BuildConfirmPopup::Build),
      popups::PopupTemplate::Of<PhotoModePopup>(&PhotoModePopup::Build),
      popups::PopupTemplate::Of<PreviewModePopup>(&PreviewModePopup::Build),
      popups::PopupTemplate::Of<RoadSelectionPopup>(&RoadSelectionPopup::Build),
  };
  return kTemplates;
}

}  // namespace fernwake::views

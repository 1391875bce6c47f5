/*
 * Keeps one list of five popup templates, made on the first call; later calls return a reference
 * to the same vector, so the templates are not built again.
 */
#include "views/habitats/feed_speedup_popup_templates.h"

#include "views/buildings/water_mode_popup.h"
#include "views/habitats/feed_mode_popup.h"
#include "views/habitats/simple_speedup_popup.h"
#include "views/habitats/tarn_speedup_popup.h"
#include "views/habitats/xp_info_popup.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& FeedSpeedupPopupTemplates() {
  static const std::vector<popups::PopupTemplate> kTemplates{
      FeedModePopup::Template(),      WaterModePopup::Template(), SimpleSpeedupPopup::Template(),
      TARNSpeedupPopup::Template(),   XPInfoPopup::Template(),
  };
  return kTemplates;
}

}  // namespace fernwake::views

/*
 * Gathers the templates of five habitat popups in one list, built on the first call and kept until
 * the program ends, so the returned reference stays valid.
 */
#include "views/habitats/family_popup_templates.h"

#include "views/habitats/habitat_purchase_popups.h"
#include "views/habitats/naming_popups.h"

namespace fernwake::views {

const std::vector<popups::PopupTemplate>& FamilyPopupTemplates() {
  static const std::vector<popups::PopupTemplate> kTemplates = {
      HabitatAddFamilyMemberPopup::Template(), HabitatAddObjectPopup::Template(), HelicopterOccupiedPopup::Template(),
      NameSelectionPopup::Template(), NameInputPopup::Template()};
  return kTemplates;
}

}  // namespace fernwake::views

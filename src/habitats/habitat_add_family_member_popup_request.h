#pragma once
// Asks to buy one family member of a habitat with its cards. The popup's view belongs to the
// habitat popups; until it lands the view side closes the request unanswered and nothing is spent.

#include <string_view>

#include "app/popups/popup_request.h"
#include "island/ports/habitats.h"

namespace fernwake::habitats {

class HabitatAnimalSlot;

namespace HabitatPopupTypes {
inline constexpr app::PopupType HabitatAddFamilyMemberPopup{"HabitatAddFamilyMemberPopup"};
}  // namespace HabitatPopupTypes

// Not enqueued, dismissable, over the modal background, with the default HUD hiding.
class HabitatAddFamilyMemberPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "habitat_add_family_member";

  // The habitat and the slot must outlive the request.
  HabitatAddFamilyMemberPopupRequest(const island::IHabitatBuilding& habitat, HabitatAnimalSlot& animalSlot,
                                     bool closeAllPopups = false)
      : PopupRequest(HabitatPopupTypes::HabitatAddFamilyMemberPopup, false, true, true, false, false),
        _habitat(habitat),
        _animalSlot(animalSlot),
        _closeAllPopups(closeAllPopups) {}

  const island::IHabitatBuilding& Habitat() const { return _habitat; }
  HabitatAnimalSlot& AnimalSlot() const { return _animalSlot; }
  bool CloseAllPopups() const { return _closeAllPopups; }

 private:
  const island::IHabitatBuilding& _habitat;
  HabitatAnimalSlot& _animalSlot;
  bool _closeAllPopups;
};

}  // namespace fernwake::habitats

#pragma once
// Asks to buy one family member of a habitat with its cards, as a timed delivery or instantly. The
// request follows the habitat and the slot: once either is gone it is no longer valid, and the queue
// drops it rather than show a purchase of nothing.

#include <memory>
#include <string_view>

#include "app/popups/popup_request.h"
#include "island/ports/habitats.h"

namespace fernwake::habitats {

class HabitatAnimalSlot;
class HabitatBuilding;

namespace HabitatPopupTypes {
inline constexpr app::PopupType HabitatAddFamilyMemberPopup{"HabitatAddFamilyMemberPopup"};
}  // namespace HabitatPopupTypes

// Not enqueued, dismissable, over the modal background, with the default HUD hiding.
class HabitatAddFamilyMemberPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "habitat_add_family_member";

  // The habitat is the building itself or breeding's view of one (IBreedingHabitat).
  HabitatAddFamilyMemberPopupRequest(const island::IHabitatBuilding& habitat, HabitatAnimalSlot& animalSlot,
                                     bool closeAllPopups = false);
  HabitatAddFamilyMemberPopupRequest(HabitatBuilding& habitat, HabitatAnimalSlot& animalSlot,
                                     bool closeAllPopups = false);

  // Only while IsValid.
  const island::IHabitatBuilding& Habitat() const { return _habitat; }
  HabitatAnimalSlot& AnimalSlot() const { return _animalSlot; }
  bool CloseAllPopups() const { return _closeAllPopups; }
  // The habitat's building; none when the habitat stands for no building or the building is gone.
  HabitatBuilding* Building() const { return _buildingAlive.expired() ? nullptr : _building; }
  bool IsValid() const override;

 private:
  const island::IHabitatBuilding& _habitat;
  HabitatAnimalSlot& _animalSlot;
  bool _closeAllPopups;
  HabitatBuilding* _building = nullptr;
  std::weak_ptr<const void> _buildingAlive;
  std::weak_ptr<const void> _habitatAlive;
  std::weak_ptr<const void> _slotAlive;
  bool _habitatHasLifetime = false;
};

}  // namespace fernwake::habitats

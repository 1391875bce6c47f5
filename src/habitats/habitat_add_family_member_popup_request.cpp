/*
 * Builds the request to buy a family member and decides how long it stays valid. The constructors
 * gather weak lifetimes of the slot and the habitat, and IsValid later tests them without touching
 * the references.
 */
#include "habitats/habitat_add_family_member_popup_request.h"

#include "habitats/breeding/breeding_park.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_building.h"

namespace fernwake::habitats {

HabitatAddFamilyMemberPopupRequest::HabitatAddFamilyMemberPopupRequest(const island::IHabitatBuilding& habitat,
                                                                       HabitatAnimalSlot& animalSlot,
                                                                       bool closeAllPopups)
    : PopupRequest(HabitatPopupTypes::HabitatAddFamilyMemberPopup, false, true, true, false, false),
      _habitat(habitat),
      _animalSlot(animalSlot),
      _closeAllPopups(closeAllPopups),
      _slotAlive(animalSlot.Lifetime()) {
  if (const auto* breeding = dynamic_cast<const IBreedingHabitat*>(&habitat)) {
    _habitatAlive = breeding->Lifetime();
    // The flag is needed because an empty weak pointer also reads as expired: a habitat of unknown
    // lifetime would otherwise look gone from the start.
    _habitatHasLifetime = true;
    _building = breeding->Building();
  }
  if (_building != nullptr) {
    _buildingAlive = _building->Lifetime();
    if (!_habitatHasLifetime) {
      _habitatAlive = _buildingAlive;
      _habitatHasLifetime = true;
    }
  }
}

HabitatAddFamilyMemberPopupRequest::HabitatAddFamilyMemberPopupRequest(HabitatBuilding& habitat,
                                                                       HabitatAnimalSlot& animalSlot,
                                                                       bool closeAllPopups)
    : HabitatAddFamilyMemberPopupRequest(static_cast<const island::IHabitatBuilding&>(habitat), animalSlot,
                                         closeAllPopups) {
  // Runs after the delegated constructor and overrides what it found: here the building itself is
  // known, so its lifetime decides.
  _building = &habitat;
  _buildingAlive = habitat.Lifetime();
  _habitatAlive = _buildingAlive;
  _habitatHasLifetime = true;
}

bool HabitatAddFamilyMemberPopupRequest::IsValid() const {
  if (_slotAlive.expired()) return false;
  // A habitat without a known lifetime leaves the decision to the slot alone.
  return !_habitatHasLifetime || !_habitatAlive.expired();
}

}  // namespace fernwake::habitats

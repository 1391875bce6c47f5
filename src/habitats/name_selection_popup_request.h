#pragma once
// Asks the player to pick another suggested name for an animal; the callback gets the name chosen.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/popups/popup_request.h"
#include "habitats/habitat_animal_slot.h"

namespace fernwake::habitats {

namespace HabitatPopupTypes {
inline constexpr app::PopupType NameSelectionPopup{"NameSelectionPopup"};
}  // namespace HabitatPopupTypes

// Not enqueued, dismissable, over the modal background, with the default HUD hiding.
class NameSelectionPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "habitat_family_members";

  NameSelectionPopupRequest(std::string currentName, HabitatAnimalSlot& animalSlot,
                            std::function<void(const std::string&)> setNameCallback)
      : PopupRequest(HabitatPopupTypes::NameSelectionPopup, false, true, true, false, false),
        _currentName(std::move(currentName)),
        _animalSlot(animalSlot),
        _slotAlive(animalSlot.Lifetime()),
        _setNameCallback(std::move(setNameCallback)) {}

  const std::string& CurrentName() const { return _currentName; }
  // Only while IsValid.
  HabitatAnimalSlot& AnimalSlot() const { return _animalSlot; }
  const std::function<void(const std::string&)>& SetNameCallback() const { return _setNameCallback; }
  bool IsValid() const override { return !_slotAlive.expired(); }

 private:
  std::string _currentName;
  HabitatAnimalSlot& _animalSlot;
  std::weak_ptr<const void> _slotAlive;
  std::function<void(const std::string&)> _setNameCallback;
};

}  // namespace fernwake::habitats

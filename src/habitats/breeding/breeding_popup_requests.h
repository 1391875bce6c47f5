#pragma once
// The requests of the breeding popups: the option list of a free slot, one attempt of a slot (to
// prepare, follow or see its result) and the explanation of breeding. Each is not enqueued,
// dismissable and over the modal background; the first two hide every HUD region, the explanation
// the default ones. They hold the slot and the habitat by lifetime: a request may wait in the
// queue while either goes.

#include <functional>
#include <string_view>
#include <utility>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "foundation/text/enum_types.h"
#include "habitats/breeding/breeding_park.h"
#include "habitats/breeding/breeding_slot.h"
#include "host/core/lifetime.h"

namespace fernwake::habitats {

namespace BreedingPopupTypes {
inline constexpr app::PopupType BreedingSelectionPopup{"BreedingSelectionPopup"};
inline constexpr app::PopupType BreedPopup{"BreedPopup"};
inline constexpr app::PopupType BreedingInfoPopup{"BreedingInfoPopup"};
}  // namespace BreedingPopupTypes

class BreedingSelectionPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "breeding_selection";

  explicit BreedingSelectionPopupRequest(BreedingSlot& breedingSlot)
      : PopupRequest(BreedingPopupTypes::BreedingSelectionPopup, false, true, true, false, false,
                     app::HUDRegionFlags::All),
        _breedingSlot(breedingSlot) {}

  // None once the slot is gone.
  BreedingSlot* Slot() const { return _breedingSlot.get(); }
  bool IsValid() const override { return _breedingSlot.get() != nullptr; }

 private:
  host::LifetimePtr<BreedingSlot> _breedingSlot;
};

class BreedPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "breed";
  using OnClosed = std::function<void()>;

  // A running or finished slot: habitat, gender and rarity are the slot's.
  BreedPopupRequest(BreedingSlot& breedingSlot, OnClosed onClosed)
      : PopupRequest(BreedingPopupTypes::BreedPopup, false, true, true, false, false, app::HUDRegionFlags::All),
        _breedingSlot(breedingSlot),
        _onClosed(std::move(onClosed)) {
    if (IBreedingHabitat* habitat = breedingSlot.Habitat()) _habitat = host::LifetimePtr<IBreedingHabitat>(*habitat);
    if (const HabitatAnimalSlot* animal = breedingSlot.AnimalSlot()) {
      _gender = animal->Gender();
      _rarity = animal->AnimalRarity();
    }
  }
  // An option of the selection popup, for a free slot.
  BreedPopupRequest(IBreedingHabitat& habitat, foundation::AnimalGender gender, foundation::AnimalRarity rarity,
                    BreedingSlot& breedingSlot, OnClosed onClosed)
      : PopupRequest(BreedingPopupTypes::BreedPopup, false, true, true, false, false, app::HUDRegionFlags::All),
        _breedingSlot(breedingSlot),
        _habitat(habitat),
        _gender(gender),
        _rarity(rarity),
        _onClosed(std::move(onClosed)) {}

  // Each none once it is gone.
  BreedingSlot* Slot() const { return _breedingSlot.get(); }
  IBreedingHabitat* Habitat() const { return _habitat.get(); }
  foundation::AnimalGender Gender() const { return _gender; }
  foundation::AnimalRarity Rarity() const { return _rarity; }
  const OnClosed& OnClosedAction() const { return _onClosed; }
  bool IsValid() const override { return Slot() != nullptr && Habitat() != nullptr; }

 private:
  host::LifetimePtr<BreedingSlot> _breedingSlot;
  host::LifetimePtr<IBreedingHabitat> _habitat;
  foundation::AnimalGender _gender = foundation::AnimalGender::Male;
  foundation::AnimalRarity _rarity = foundation::AnimalRarity::Common;
  OnClosed _onClosed;
};

class BreedingInfoPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "breed_info_popup";

  BreedingInfoPopupRequest() : PopupRequest(BreedingPopupTypes::BreedingInfoPopup, false, true, true, false, false) {}
};

}  // namespace fernwake::habitats

#pragma once
// Asks to buy one locked object of a habitat, as a timed delivery or instantly. The request follows
// the habitat and the object: once either is gone it is no longer valid.

#include <memory>
#include <string_view>

#include "app/popups/popup_request.h"
#include "habitats/habitat_base_object.h"
#include "habitats/habitat_building.h"

namespace fernwake::habitats {

namespace HabitatPopupTypes {
inline constexpr app::PopupType HabitatAddObjectPopup{"HabitatAddObjectPopup"};
}  // namespace HabitatPopupTypes

// Not enqueued, dismissable, over the modal background, with the default HUD hiding.
class HabitatAddObjectPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "habitat_add_object";

  HabitatAddObjectPopupRequest(HabitatBuilding& habitat, HabitatBaseObject& habitatObject)
      : HabitatAddObjectPopupRequest(habitat.HabitatProperties(), habitat.Lifetime(), habitatObject) {}
  // A habitat known by its record and lifetime: the popup reads no more of it.
  HabitatAddObjectPopupRequest(const app::HabitatBuildingProperties& habitat, std::weak_ptr<const void> habitatLifetime,
                               HabitatBaseObject& habitatObject)
      : PopupRequest(HabitatPopupTypes::HabitatAddObjectPopup, false, true, true, false, false),
        _habitat(habitat),
        _habitatObject(habitatObject),
        _habitatAlive(std::move(habitatLifetime)),
        _objectAlive(habitatObject.Lifetime()) {}

  // Only while IsValid.
  const app::HabitatBuildingProperties& Habitat() const { return _habitat; }
  HabitatBaseObject& HabitatObject() const { return _habitatObject; }
  bool IsValid() const override { return !_habitatAlive.expired() && !_objectAlive.expired(); }

 private:
  const app::HabitatBuildingProperties& _habitat;
  HabitatBaseObject& _habitatObject;
  std::weak_ptr<const void> _habitatAlive;
  std::weak_ptr<const void> _objectAlive;
};

}  // namespace fernwake::habitats

#pragma once
// The request of the building popup (its view is the buildings subsystem's building popup): the
// placed building it shows with its record, whether its buy buttons are hidden and the tab to open
// on. Not enqueued, dismissable, over the modal background, hiding the default HUD regions. The
// forms built from a record alone (shop, quests) join with those who raise them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/records/building_properties.h"
#include "host/core/lifetime.h"

namespace fernwake::buildings {

class TARNBuilding;

namespace BuildingPopupTypes {
inline constexpr app::PopupType TARNBuildingPopup{"TARNBuildingPopup"};
}  // namespace BuildingPopupTypes

// The tabs of the building popup.
enum class BuildingInfoTab : int32_t { Upgrade = 0, Styles = 1, FamilyMembers = 2, Items = 3 };

class BuildingPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "building";

  // The building must say when it goes (its Lifetime); its record outlives it.
  BuildingPopupRequest(TARNBuilding& building, std::weak_ptr<const void> buildingLifetime,
                       const app::TARNBuildingProperties& buildingProperties, bool hideBuyButtons,
                       std::optional<BuildingInfoTab> selectedTab = std::nullopt)
      : PopupRequest(BuildingPopupTypes::TARNBuildingPopup, false, true, true, false, false),
        _building(building, std::move(buildingLifetime)),
        _buildingProperties(&buildingProperties),
        _hideBuyButtons(hideBuyButtons),
        _selectedTab(selectedTab) {}

  // None once the building is gone (the request may wait in the popup queue meanwhile).
  TARNBuilding* Building() const { return _building.get(); }
  const app::TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }
  bool HideBuyButtons() const { return _hideBuyButtons; }
  const std::optional<BuildingInfoTab>& SelectedTab() const { return _selectedTab; }
  bool IsValid() const override { return Building() != nullptr; }

 private:
  host::LifetimePtr<TARNBuilding> _building;
  const app::TARNBuildingProperties* _buildingProperties;
  bool _hideBuyButtons;
  std::optional<BuildingInfoTab> _selectedTab;
};

}  // namespace fernwake::buildings

#pragma once
// The request of the road selection popup, in which the player picks the road type to build with
// the island's road builder. Enqueued, dismissable, disappearing fast, hiding every HUD region but
// the magnifying-glass toggle.

#include <optional>
#include <string_view>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "foundation/text/enum_types.h"

namespace fernwake::island {

class RoadBuilder;

namespace IslandPopupTypes {
inline constexpr app::PopupType RoadSelectionPopup{"RoadSelectionPopup"};
}  // namespace IslandPopupTypes

class RoadSelectionPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "road_building";

  // The road builder must outlive the request (it lives as long as its island).
  explicit RoadSelectionPopupRequest(RoadBuilder& roadBuilder, std::optional<foundation::RoadType> roadType = std::nullopt)
      : PopupRequest(IslandPopupTypes::RoadSelectionPopup, true, true, false, false, true,
                     ~app::HUDRegionFlags{app::HUDRegionType::MagnifyingGlassToggle}),
        _roadBuilder(roadBuilder),
        _roadType(roadType) {}

  RoadBuilder& GetRoadBuilder() const { return _roadBuilder; }
  const std::optional<foundation::RoadType>& RoadType() const { return _roadType; }

 private:
  RoadBuilder& _roadBuilder;
  std::optional<foundation::RoadType> _roadType;
};

}  // namespace fernwake::island

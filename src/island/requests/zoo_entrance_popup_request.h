#pragma once
// The entrance popup's request: the entrance building, and the tab to open on (none: the popup's
// own choice).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/popups/popup_request.h"
#include "foundation/text/enum_types.h"
#include "island/ports/building_models.h"

namespace fernwake::island {

namespace IslandPopupTypes {
inline constexpr app::PopupType ZooEntrancePopup{"ZooEntrancePopup"};
}  // namespace IslandPopupTypes

enum class ZooEntranceTabType : int32_t { Info = 0, Style = 1, Inventory = 2 };

// Enqueued, dismissable, over the modal background, hiding every HUD region.
class ZooEntrancePopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "entrance";

  explicit ZooEntrancePopupRequest(IZooEntranceBuilding& building,
                                   std::optional<ZooEntranceTabType> tabToOpen = std::nullopt)
      : PopupRequest(IslandPopupTypes::ZooEntrancePopup, true, true, true, false, false, app::HUDRegionFlags::All),
        _building(&building),
        _buildingLifetime(building.Lifetime()),
        _tabToOpen(tabToOpen) {}

  // The entrance; none once the building is gone (a request may wait in the queue meanwhile).
  IZooEntranceBuilding* Building() const { return _buildingLifetime.expired() ? nullptr : _building; }
  std::optional<ZooEntranceTabType> TabToOpen() const { return _tabToOpen; }

 private:
  IZooEntranceBuilding* _building;
  std::weak_ptr<const void> _buildingLifetime;
  std::optional<ZooEntranceTabType> _tabToOpen;
};

}  // namespace fernwake::island

namespace fernwake::foundation {

template <>
struct EnumInfo<island::ZooEntranceTabType> {
  using E = island::ZooEntranceTabType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {{"Info", E::Info}, {"Style", E::Style}, {"Inventory", E::Inventory}};
};

}  // namespace fernwake::foundation

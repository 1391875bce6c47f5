#pragma once
// The requests behind the HUD's own buttons: feed mode, the premium shop, the building warehouse and
// the building shop. Their popups come with their subsystems; until then the view side has no
// template for them and closes such a request at once, like any request without a view.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/popups/hud_region.h"
#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/records/building_properties.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// The premium shop's tabs belong to the shop subsystem.
enum class PremiumShopTab : int32_t;

// Enqueued, dismissable, first in the queue; hides every region.
class FeedModePopupRequest final : public PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "feed_mode";
  FeedModePopupRequest() : PopupRequest(PopupTypes::FeedModePopup, true, true, false, true, false, HUDRegionFlags::All) {}
};

// Dismissable, with the modal background; hides every region.
class PremiumShopPopupRequest final : public PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "premium_shop";
  explicit PremiumShopPopupRequest(std::optional<PremiumShopTab> targetTab = std::nullopt)
      : PopupRequest(PopupTypes::PremiumShopPopup, false, true, true, false, false, HUDRegionFlags::All),
        _targetTab(targetTab) {}
  // None: the popup's own choice.
  std::optional<PremiumShopTab> TargetTab() const { return _targetTab; }

 private:
  std::optional<PremiumShopTab> _targetTab;
};

// Enqueued, dismissable; hides every region.
class BuildingWarehousePopupRequest final : public PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "building_warehouse";
  explicit BuildingWarehousePopupRequest(std::optional<foundation::BuildingType> buildingType = std::nullopt)
      : PopupRequest(PopupTypes::BuildingWarehousePopup, true, true, false, false, false, HUDRegionFlags::All),
        _buildingType(buildingType) {}
  std::optional<foundation::BuildingType> BuildingType() const { return _buildingType; }

 private:
  std::optional<foundation::BuildingType> _buildingType;
};

// Enqueued, dismissable, with the modal background, first in the queue when asked; hides every
// region. Built from a building's record it keeps the record and opens the tab of its type.
class ShopPopupRequest final : public PopupRequest {
 public:
  explicit ShopPopupRequest(std::optional<foundation::BuildingType> tab = std::nullopt, bool firstInQueue = false)
      : PopupRequest(PopupTypes::TARNShopPopup, true, true, true, firstInQueue, false, HUDRegionFlags::All), _tab(tab) {}
  // The record must outlive the request (balance records live with the game).
  explicit ShopPopupRequest(const TARNBuildingProperties& buildingProperties, bool firstInQueue = false)
      : ShopPopupRequest(buildingProperties.BuildingType(), firstInQueue) {
    _buildingProperties = &buildingProperties;
  }
  std::optional<foundation::BuildingType> Tab() const { return _tab; }
  const TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }

 private:
  std::optional<foundation::BuildingType> _tab;
  const TARNBuildingProperties* _buildingProperties = nullptr;
};

}  // namespace fernwake::app

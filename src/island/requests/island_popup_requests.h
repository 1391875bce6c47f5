#pragma once
// The requests of the popups that act on the island while the player looks at it: placing or moving
// a building, taking a picture of the park, and trying an entrance style on the entrance.

#include <memory>
#include <string_view>
#include <utility>

#include "app/popups/popup_request.h"
#include "foundation/grid/grid_coordinates.h"
#include "island/ports/building_builder.h"
#include "island/ports/zoo_entrance_styles.h"

namespace fernwake::island {

namespace IslandPopupTypes {
inline constexpr app::PopupType BuildConfirmPopup{"BuildConfirmPopup"};
inline constexpr app::PopupType PhotoModePopup{"PhotoModePopup"};
inline constexpr app::PopupType PreviewModePopup{"PreviewModePopup"};
}  // namespace IslandPopupTypes

// Enqueued, dismissable and first in its queue, without the modal background, hiding every HUD region.
class BuildConfirmPopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "build_confirm";

  // The builder must outlive the request.
  BuildConfirmPopupRequest(IBuildModeBuilder& buildingBuilder, std::shared_ptr<island::BuildingBuilderRequest> builderRequest,
                           bool moveCameraToTarget)
      : PopupRequest(IslandPopupTypes::BuildConfirmPopup, true, true, false, true, false, app::HUDRegionFlags::All),
        _buildingBuilder(&buildingBuilder),
        _builderLifetime(buildingBuilder.Lifetime()),
        _builderRequest(std::move(builderRequest)),
        _moveCameraToTarget(moveCameraToTarget) {}

  // None once the builder is gone.
  IBuildModeBuilder* BuildingBuilder() const { return _builderLifetime.expired() ? nullptr : _buildingBuilder; }
  const std::shared_ptr<island::BuildingBuilderRequest>& BuildingBuilderRequest() const { return _builderRequest; }
  bool MoveCameraToTarget() const { return _moveCameraToTarget; }

 private:
  IBuildModeBuilder* _buildingBuilder;
  std::weak_ptr<const void> _builderLifetime;
  std::shared_ptr<island::BuildingBuilderRequest> _builderRequest;
  bool _moveCameraToTarget;
};

// Enqueued and dismissable, without the modal background, hiding every HUD region.
class PhotoModePopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "screenshot_tool";

  PhotoModePopupRequest()
      : PopupRequest(IslandPopupTypes::PhotoModePopup, true, true, false, false, false, app::HUDRegionFlags::All) {}
};

// Dismissable, opened at once, without the modal background, hiding every HUD region.
class PreviewModePopupRequest final : public app::PopupRequest {
 public:
  static constexpr std::string_view AnalyticsScreenName = "preview_mode_popup";

  PreviewModePopupRequest(IZooEntranceStyle& style, foundation::GridPoint destination)
      : PopupRequest(IslandPopupTypes::PreviewModePopup, false, true, false, false, false, app::HUDRegionFlags::All),
        _style(&style),
        _styleLifetime(style.Lifetime()),
        _destination(destination) {}

  // None once the style is gone.
  IZooEntranceStyle* ZooEntranceStyle() const { return _styleLifetime.expired() ? nullptr : _style; }
  foundation::GridPoint Destination() const { return _destination; }

 private:
  IZooEntranceStyle* _style;
  std::weak_ptr<const void> _styleLifetime;
  foundation::GridPoint _destination;
};

}  // namespace fernwake::island

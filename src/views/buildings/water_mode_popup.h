#pragma once
// Water mode: the bar with the Water button. A drag over a wilted special decoration waters it
// when the player has a Water: the Water is spent first (reason WaterMode) and the decoration
// restored, with its reward, in the spend's answer; one drag waters each wilted decoration it
// passes once, one Water each, until the Water runs out.

#include <memory>
#include <string>

#include "app/popups/popup_types.h"
#include "app/popups/water_mode_popup_request.h"
#include "buildings/tarn_building.h"
#include "popups/popup_template.h"
#include "views/habitats/needs_popup.h"

namespace fernwake::views {

class WaterModePopup final : public NeedsPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::WaterModePopup;
  static constexpr const char* ScreenName = "water_mode";

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  GamePlayModeType GamePlayMode() const override { return GamePlayModeType::WaterMode; }
  void HandleDragEvent(NeedButton& button, TARNBuildingView* buildingView, bool isDragging) override;
  // Water storage buildings only.
  bool IsValidBuildingForPopup(const app::TARNBuildingProperties& building,
                               foundation::CurrencyType currencyType) const override;

  // Waters one building under the finger when it is a wilted special decoration and a Water is
  // there to pay; true when the Water was asked for. The button (none in tests) is shown again on
  // the floating copy once paid.
  bool WaterBuilding(buildings::TARNBuilding& building, NeedButton* button);

  static WaterModePopup& Build();
  static popups::PopupTemplate Template();
};

}  // namespace fernwake::views

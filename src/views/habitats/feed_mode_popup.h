#pragma once
// Feed mode: the bar of food buttons. A drag that passes over a hungry habitat of the dragged food
// feeds it its whole missing amount, once per pass: the food is spent first (reason FeedMode) and
// the habitat fed in the spend's answer; a habitat that would refuse is left to answer itself (its
// pling for the wrong food, a get-more offer when the balance is short) and nothing is spent.

#include <memory>
#include <string>

#include "app/popups/hud_popup_requests.h"
#include "app/popups/popup_types.h"
#include "buildings/tarn_building.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "popups/popup_template.h"
#include "views/habitats/needs_popup.h"

namespace fernwake::views {

class FeedModePopup final : public NeedsPopup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::FeedModePopup;
  static constexpr const char* ScreenName = "feed_mode";

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }

  GamePlayModeType GamePlayMode() const override { return GamePlayModeType::FeedMode; }
  void HandleDragEvent(NeedButton& button, TARNBuildingView* buildingView, bool isDragging) override;
  // The food storage buildings of that food.
  bool IsValidBuildingForPopup(const app::TARNBuildingProperties& building,
                               foundation::CurrencyType currencyType) const override;

  // The feeding of one building under the finger with the dragged food (the floating copy's currency
  // and the button's balance); the building may be any park building. True when food was asked for.
  bool FeedBuilding(buildings::TARNBuilding& building, foundation::CurrencyType food, int64_t balance);

  const TARNBuildingView* LastDraggedBuildingView() const { return _lastDraggedBuildingView.get(); }

  static FeedModePopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  host::Ref<TARNBuildingView> _lastDraggedBuildingView;
};

}  // namespace fernwake::views

#pragma once
// The bottom bar of road mode: the player picks a road type (or demolition), draws on the island
// through the island's road builder and then confirms or cancels every pending change at once. The
// row of road buttons scrolls with two arrows; a locked type shows grey with its unlock level.
// However the popup closes, road mode ends with it: a close by any route but confirm drops the
// pending changes, so the island's input never stays off behind a popup that is gone.

#include <memory>
#include <string>
#include <vector>

#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "island/requests/road_selection_popup_request.h"
#include "popups/popup.h"
#include "ui/buttons/vrn_button.h"
#include "views/island/road_builder_view.h"

namespace fernwake::island {
class RoadBuilder;
}  // namespace fernwake::island

namespace fernwake::views {

class RoadSelectionPopup : public popups::Popup {
 public:
  static constexpr app::PopupType Type = island::IslandPopupTypes::RoadSelectionPopup;
  // Buttons the row moves per arrow press.
  static constexpr int ButtonsPerStep = 4;
  enum class MoveDirection { Right = 0, Left = 1 };

  // Authored.
  std::vector<host::Ref<RoadSelectionButton>> _roadButtons;
  host::Ref<host::GameObject> scrollContent;
  host::Ref<host::GameObject> roadButtonSelector;
  host::Ref<host::GameObject> demolishSelector;
  host::Ref<host::GameObject> leftArrow;
  host::Ref<host::GameObject> rightArrow;
  float contentSpacing = 0;
  float padding = 5;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(island::RoadSelectionPopupRequest::AnalyticsScreenName);
  }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  void OnDemolishClicked();
  void OnConfirmRoadBuildClicked();
  void OnCancelRoadBuildClicked();
  // Arrow 0 scrolls left, any other right.
  void OnArrowClicked(int arrow);
  // The back key cancels like the cancel button, whether or not the request is dismissable.
  void OnBackButtonPressed() override;

  void MoveContent(MoveDirection direction);
  // The shown request's road builder; none while closed.
  island::RoadBuilder* RoadBuilder() const { return _roadBuilder; }

  static RoadSelectionPopup& Build();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnRoadButtonClicked(RoadSelectionButton& button);
  void SelectRoad(foundation::RoadType roadType);
  void UnlockRoadButtons();
  void CancelRoads();
  void CloseIfOpen();

  island::RoadBuilder* _roadBuilder = nullptr;
  std::vector<host::EventSubscription<RoadSelectionButton&>> _buttonSubscriptions;
};

}  // namespace fernwake::views

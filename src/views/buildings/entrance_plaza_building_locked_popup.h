#pragma once
// The notice of a plaza tile of the park entrance that the player level has not unlocked yet: a
// greyed picture of the tile, its name, that it is locked, the level that unlocks it, an invitation
// to earn experience, and a button to the information on experience points. The picture is
// released whenever the popup closes.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/popups/popup_types.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "island/ports/building_models.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/ports/buildings.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace popups;

class EntrancePlazaBuildingLockedPopup final : public Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::EntrancePlazaBuildingLockedPopup;
  static constexpr const char* ScreenName = "entrance_plaza_building_locked";

  // Authored. The picture is the buildings' own image component: the stand-in template has none
  // until the buildings bring it.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<ui::VRNText> _headerText;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _levelText;
  host::Ref<ui::VRNText> _getMoreText;
  host::Ref<ui::buttons::VRNButton> _xpInfoButton;
  host::Ref<ui::buttons::VRNButton> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override;

  // Asks for the information on experience points in the active sequence.
  void OnXpInfoClicked();

  static EntrancePlazaBuildingLockedPopup& Build();
  static PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;

 private:
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views

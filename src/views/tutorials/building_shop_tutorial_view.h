#pragma once
// The view of the building shop tutorial: an arrow from the HUD's shop button through the shop's
// tab, its content tab and the buy button, then the camera on the placed building, and while it
// waits for its finishing tap an arrow on it whose tap finishes the construction and the run.
//
// It follows the shop popup's content changes and reports them to the tutorial. The HUD is hidden
// while bound (all but the shop button at the first step); island input is off while the building
// is being built. A step this view does not know (a subclass's, say) is logged once and shows
// nothing.

#include "app/popups/hud_region.h"
#include "app/scenes/input_disable_port.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "tutorials/specific_building_shop_tutorial.h"
#include "ui/ports/shop.h"
#include "views/hud/hud_island_elements.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class TutorialManagerView;

class SpecificBuildingShopTutorialView : public TutorialView<tutorials::SpecificBuildingShopTutorial> {
 public:
  static constexpr float ScrollSeconds = 0.6f;
  static constexpr const char* UnlistedStateLog = "[SpecificBuildingShopTutorialView] No picture for step ";
  // Every HUD region but the shop button.
  static const app::HUDRegionFlags AllExceptShopFlags;

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

  // The building's finishing tap: finishes its construction and the run.
  void OnFinishBuildingClicked();

 protected:
  bool CanShow() override;
  void Show() override;
  // At the build confirmation; nothing here.
  virtual void HandleConfirmBuild() {}

  ui::ITARNShopPopup* ShopPopup() const { return _shopPopupObject ? _shopPopup : nullptr; }

 private:
  void FocusOnBuilding(bool showPointer);
  void OnShopContentChanged(foundation::BuildingType type);
  bool TopPopupIs(app::PopupType type) const;
  bool NoPopupShows() const;

  host::Ref<HUDShopButton> _hudShopButton;
  ui::ITARNShopPopup* _shopPopup = nullptr;
  host::Ref<host::Object> _shopPopupObject;
  host::EventSubscription<foundation::BuildingType> _shopContentChanged;
  bool _loggedUnlistedState = false;
  app::HUDRegionHideRequest _hideAllExceptShopRequest{app::HUDRegionHideRequestSource::Tutorial, AllExceptShopFlags};
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
  app::InputDisableRequest _disableIslandInput{app::InputDisableRequestSource::Tutorial, app::InputHandlerFlags::Island};
};

// The shop tutorials' views under `parent` (one for three types, the lounge's own), listed in the
// manager view for each type.
void AddBuildingShopTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views

#pragma once
// The food balloon of a habitat while the needs icons are on (feed mode): the amount and food the
// habitat needs while it is hungry, the feeding timer while it is fed and filling up; and the
// answer to each feeding: a pling, or the get-more popup for food the player lacks.
//
// The class-wide switch lives in the UI library's port, which the HUD turns off when feed mode
// closes.

#include <memory>

#include "app/popups/popup_manager.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "island/ports/building_models.h"
#include "ui/plings/pling_manager.h"
#include "ui/ports/habitats.h"

namespace fernwake::habitats {
class HabitatBuilding;
}

namespace fernwake::views {

class GridTileIconManager;
class HabitatObjectsBuildingModuleView;
class Overlay;
class OverlayManager;

class HabitatFoodNeedsBuildingModuleView : public host::Behaviour {
 public:
  static bool NeedsIconsActive() { return ui::HabitatFoodNeedsBuildingModuleView::NeedsIconsActive(); }
  static void ToggleNeedsIcons(bool active) { ui::HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(active); }
  static host::Event<bool>& ToggleNeedsIconEvent() { return ui::HabitatFoodNeedsBuildingModuleView::ToggleNeedsIconsEvent(); }

  explicit HabitatFoodNeedsBuildingModuleView(host::Ref<HabitatObjectsBuildingModuleView> objectsModuleView = {})
      : _objectsModuleView(objectsModuleView) {}

  void Initialize(habitats::HabitatBuilding& habitat, GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                  OverlayManager* overlayManager, app::PopupManager* popupManager);
  void UpdateNeedsIcon();
  bool HasProfitOverlay() const { return static_cast<bool>(_profitOverlay); }

 protected:
  void OnDestroy() override;

 private:
  habitats::HabitatBuilding* Habitat() const { return _lifetime.expired() ? nullptr : _habitat; }
  void HideProgressOverlay();
  void OnFeedingAttempted(habitats::FeedingResult result, foundation::CurrencyType type);

  // The profit timer as the feeding bar reads it.
  class ProcessReading;

  host::Ref<HabitatObjectsBuildingModuleView> _objectsModuleView;
  habitats::HabitatBuilding* _habitat = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<OverlayManager> _overlayManager;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::Ref<Overlay> _profitOverlay;
  std::unique_ptr<island::IStackingProfitProcess> _reading;
  host::EventSubscription<> _needsSubscription;
  host::EventSubscription<habitats::FeedingResult, foundation::CurrencyType> _feedingSubscription;
  host::EventSubscription<bool> _toggleSubscription;
  host::EventSubscription<> _profitSubscription;
};

}  // namespace fernwake::views

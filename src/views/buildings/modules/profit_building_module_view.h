#pragma once
// The collect icon over a building with profit waiting, and the plings of each collection. The
// icon passes taps, presses and drags on to the module, so holding it collects as holding the
// building does. A facility's view also shows the power that the collected stacks used.
//
// The icon holds actions on the module: it is removed when the view goes, and each action first
// checks that the building is still alive.

#include <memory>

#include "app/currency/currency.h"
#include "buildings/modules/power_module.h"
#include "buildings/modules/profit_building_module.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;
class OverlayManager;

class ProfitBuildingModuleView : public host::Behaviour {
 public:
  static constexpr float PowerPlingDelay = 0.5f;

  // Set in the template: where currencies earned by the module fly from; may be absent.
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;

  // The building owns the modules; it may go before the view. The power module is a facility's.
  void Initialize(buildings::TARNBuilding& building, buildings::ProfitBuildingModule& module,
                  OverlayManager* overlayManager, GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                  buildings::PowerModule* powerModule);
  // The same for a module whose owner is not a park building (the park entrance's): the lifetime
  // is the owner's.
  void Initialize(std::weak_ptr<const void> ownerLifetime, buildings::ProfitBuildingModule& module,
                  OverlayManager* overlayManager, GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                  buildings::PowerModule* powerModule);
  void Unsubscribe();

  // The shown icon's mask, or none.
  host::Transform* ProfitIconMaskTransform() const;
  bool HasProfitIcon() const { return _hasIcon; }

  // (an icon is shown)
  host::Event<bool> ProfitIconVisibilityChangedEvent;

 protected:
  virtual void SetProfitIcon();
  virtual void RemoveProfitIcon();
  void OnDestroy() override;

  buildings::ProfitBuildingModule* Module() const { return _lifetime.expired() ? nullptr : _module; }
  GridTileIconManager* IconManager() const { return _iconManager.get(); }
  // What HasProfitIcon and the visibility event report.
  void SetHasIcon(bool hasIcon) { _hasIcon = hasIcon; }

 private:
  void OnAvailableProfitChanged();
  void OnProfitCollected(const app::Currencies& profit, bool isStackableCurrency);

  buildings::ProfitBuildingModule* _module = nullptr;
  buildings::PowerModule* _powerModule = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<host::Transform> _plingParent;
  bool _hasIcon = false;
  host::EventSubscription<> _availableSubscription;
  host::EventSubscription<const app::Currencies&, bool> _collectedSubscription;
};

}  // namespace fernwake::views

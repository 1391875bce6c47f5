#pragma once
// The balloons of a habitat's animal family: the empty-habitat balloon while neither adult has
// been bought, the new-animal balloon while one can be bought, the ready balloon while an animal
// waits for the helicopter; the unlock timer in Normal mode; the reward plings of an arriving
// animal. The habitat, its module and the services may go before the view.

#include <memory>

#include "app/currency/currency.h"
#include "buildings/building_state.h"
#include "foundation/values/decimal.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/plings/pling_manager.h"

namespace fernwake::buildings {
class TARNBuilding;
}
namespace fernwake::habitats {
class HabitatBuilding;
class HabitatUpgradeBuildingModule;
}  // namespace fernwake::habitats

namespace fernwake::views {

class GridTileIconManager;
class Overlay;
class OverlayManager;

class HabitatUpgradeBuildingModuleView : public host::Behaviour {
 public:
  void Initialize(habitats::HabitatBuilding& habitat, habitats::HabitatUpgradeBuildingModule& module,
                  OverlayManager* overlayManager, GridTileIconManager& iconManager, ui::PlingManager* plingManager,
                  island::IGameplayModeManager* gameplayModeManager);
  void UpdateIcons();
  void UpdateProgressBar();
  bool HasProgressBar() const { return static_cast<bool>(_progressOverlay); }

 protected:
  void OnDestroy() override;

 private:
  habitats::HabitatUpgradeBuildingModule* Module() const { return _lifetime.expired() ? nullptr : _module; }
  void OnRewardReceived(const app::Currency& reward, const foundation::decimal& multiplier);
  void PressHabitat();
  void DeliverFirstReady();
  void Unsubscribe();

  habitats::HabitatBuilding* _habitat = nullptr;
  habitats::HabitatUpgradeBuildingModule* _module = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::Ref<OverlayManager> _overlayManager;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::Ref<Overlay> _progressOverlay;
  host::EventSubscription<island::GamePlayMode> _modeSubscription;
  host::EventSubscription<> _slotSubscription;
  host::EventSubscription<const app::Currency&, const foundation::decimal&> _rewardSubscription;
  host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState> _stateSubscription;
};

}  // namespace fernwake::views

#pragma once
// The look of a special decoration that wilts: its fresh or wilted sprite, the needs-water icon
// (Normal and water mode) whose tap opens water mode, the watering shown when it is restored, and
// the plings of the restore reward.
//
// The watering icon's completion acts on this view: the icon is removed when the view goes.

#include <memory>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "buildings/modules/deterioration_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "island/ports/gameplay_mode_manager.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/plings/pling_manager.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class GridTileIconManager;
class OverlayManager;

// Set in the template; a missing sprite leaves the renderer as it is.
struct DeteriorationViewParts {
  host::Ref<host::SpriteRendererComponent> spriteRenderer;
  std::shared_ptr<host::Sprite> defaultSprite;
  std::shared_ptr<host::Sprite> deterioratedSprite;
  host::Ref<ui::CurrencyAnimationSource> currencyAnimationSource;
};

class DeteriorationBuildingModuleView : public host::Behaviour {
 public:
  static constexpr island::GamePlayMode IconModes = island::GamePlayMode::Normal | island::GamePlayMode::WaterMode;

  explicit DeteriorationBuildingModuleView(DeteriorationViewParts parts = {}) : parts(std::move(parts)) {}

  // The building owns the module and may go before the view; so may the services.
  void Initialize(buildings::TARNBuilding& building, buildings::DeteriorationBuildingModule& module,
                  app::PopupManager* popupManager, OverlayManager* overlayManager,
                  island::IGameplayModeManager* gameplayModeManager, GridTileIconManager& iconManager,
                  ui::PlingManager* plingManager);
  void UpdateVisuals();
  void Unsubscribe();

  DeteriorationViewParts parts;

 protected:
  void OnDestroy() override;

 private:
  buildings::DeteriorationBuildingModule* Module() const { return _lifetime.expired() ? nullptr : _module; }
  void OnStateChanged(buildings::SpecialDecorationState from, buildings::SpecialDecorationState to);
  void OnRewardReceived(const app::Currency& reward);
  void OnNeedsWaterPressed();
  void OnWateringFinished();

  buildings::DeteriorationBuildingModule* _module = nullptr;
  std::weak_ptr<const void> _lifetime;
  app::PopupManager* _popupManager = nullptr;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::Ref<GridTileIconManager> _iconManager;
  host::Ref<ui::PlingManager> _plingManager;
  host::Ref<host::Transform> _plingParent;
  bool _hasWateringIcon = false;
  host::EventSubscription<buildings::SpecialDecorationState, buildings::SpecialDecorationState> _stateSubscription;
  host::EventSubscription<const app::Currency&> _rewardSubscription;
};

}  // namespace fernwake::views

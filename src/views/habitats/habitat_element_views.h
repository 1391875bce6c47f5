#pragma once
// The animals and objects drawn inside a habitat's picture. Each element view carries the key of
// the model it shows (an animal slot's "<species>_<Age>_<Gender>", an object's catalogue key) and a
// renderer; once bound it is shown exactly while its model has arrived and the habitat does not
// hide it. The food tray and the sleeping hut add their own balloons: no food, the cribs of babies
// being bred and the babies waiting to be revealed.

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "habitats/habitat_animal_slot.h"
#include "habitats/habitat_base_object.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/input/colliders2d.h"
#include "host/input/event_handlers.h"
#include "host/render/sprite_renderer.h"
#include "island/ports/gameplay_mode_manager.h"
#include "views/buildings/grid_object_renderer.h"

namespace fernwake::habitats {
class HabitatBuilding;
class HabitatUpgradeBuildingModule;
}  // namespace fernwake::habitats

namespace fernwake::views {

class GridTileIconManager;
class OverlayManager;

class HabitatElementBaseView : public host::Behaviour {
 public:
  HabitatElementBaseView(std::string linkedObjectBaseKey, host::Ref<GridObjectRenderer> renderer)
      : _linkedObjectBaseKey(std::move(linkedObjectBaseKey)), _renderer(renderer) {}

  const std::string& LinkedObjectBaseKey() const { return _linkedObjectBaseKey; }
  GridObjectRenderer* Renderer() const { return _renderer.get(); }
  // The renderer's current sprite.
  std::shared_ptr<host::Sprite> ObjectSprite() const;
  bool IsHidden() const { return _isHidden; }
  void SetIsHidden(bool hidden) {
    _isHidden = hidden;
    OnIsHiddenChanged(hidden);
  }

 protected:
  virtual void OnIsHiddenChanged(bool hidden) = 0;

 private:
  std::string _linkedObjectBaseKey;
  host::Ref<GridObjectRenderer> _renderer;
  bool _isHidden = false;
};

class HabitatAnimalObjectView final : public HabitatElementBaseView {
 public:
  using HabitatElementBaseView::HabitatElementBaseView;

  // The slot may go first: the view then forgets it.
  void Initialize(habitats::HabitatAnimalSlot& slot);
  habitats::HabitatAnimalSlot* Slot() const { return _lifetime.expired() ? nullptr : _slot; }
  bool AnimalSlotIsUnlocked() const;

 protected:
  void OnIsHiddenChanged(bool) override { UpdateVisibility(); }
  void OnDestroy() override;

 private:
  void UpdateVisibility();

  habitats::HabitatAnimalSlot* _slot = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::EventSubscription<habitats::HabitatAnimalSlot::State> _stateSubscription;
};

class HabitatObjectBaseView : public HabitatElementBaseView {
 public:
  using HabitatElementBaseView::HabitatElementBaseView;

  // The object may go first: the view then forgets it.
  virtual void Initialize(habitats::HabitatBaseObject& object);
  habitats::HabitatBaseObject* Object() const { return _lifetime.expired() ? nullptr : _object; }

 protected:
  void OnIsHiddenChanged(bool) override { UpdateVisibility(); }
  void OnDestroy() override;
  void UpdateVisibility();

 private:
  habitats::HabitatBaseObject* _object = nullptr;
  std::weak_ptr<const void> _lifetime;
  host::EventSubscription<habitats::HabitatBaseObject&> _stateSubscription;
};

class HabitatDecorationObjectView final : public HabitatObjectBaseView {
 public:
  using HabitatObjectBaseView::HabitatObjectBaseView;
};

class HabitatToyObjectView final : public HabitatObjectBaseView {
 public:
  using HabitatObjectBaseView::HabitatObjectBaseView;
};

class HabitatTrayObjectBaseView : public HabitatObjectBaseView {
 public:
  using HabitatObjectBaseView::HabitatObjectBaseView;
};

struct HabitatFoodTrayParts {
  std::string themeBaseKey;
  host::Ref<host::SpriteRendererComponent> spriteRenderer;
  host::Ref<host::PolygonCollider2D> collider;
  host::Ref<GridTileIconManager> iconManager;
};

// The tray's picture reaches the screen only inside the habitat's picture: its own renderer stays
// off, holding the sprite for it, and its collider takes the taps while the tray is empty.
class HabitatFoodTrayObjectView final : public HabitatTrayObjectBaseView, public host::IPointerClickHandler {
 public:
  HabitatFoodTrayObjectView(std::string linkedObjectBaseKey, host::Ref<GridObjectRenderer> renderer,
                            HabitatFoodTrayParts parts)
      : HabitatTrayObjectBaseView(std::move(linkedObjectBaseKey), renderer), _parts(std::move(parts)) {}

  using HabitatTrayObjectBaseView::Initialize;
  void Initialize(habitats::HabitatBaseObject& object, app::PopupManager* popupManager, OverlayManager* overlayManager,
                  island::IGameplayModeManager* gameplayModeManager);
  // The tray's picture for its food; none when the theme has none.
  static std::shared_ptr<host::Sprite> GetFoodTraySprite(const HabitatFoodTrayObjectView& view,
                                                         const habitats::HabitatFoodTrayObject& tray);
  habitats::HabitatFoodTrayObject* Tray() const;
  const HabitatFoodTrayParts& Parts() const { return _parts; }
  void OnPointerClick(host::PointerData& data) override;

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ApplyTrayState();
  void OnMissingFood();
  void RequestFeedMode();

  HabitatFoodTrayParts _parts;
  habitats::HabitatFoodTrayObject* _tray = nullptr;
  host::Ref<host::Behaviour> _noFoodIcon;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::LifetimePtr<island::IGameplayModeManager> _gameplayModeManager;
  host::EventSubscription<> _traySubscription;
};

class HabitatSleepingHutObjectView final : public HabitatObjectBaseView {
 public:
  HabitatSleepingHutObjectView(std::string linkedObjectBaseKey, host::Ref<GridObjectRenderer> renderer,
                               host::Ref<GridTileIconManager> iconManager)
      : HabitatObjectBaseView(std::move(linkedObjectBaseKey), renderer), _iconManager(iconManager) {}

  using HabitatObjectBaseView::Initialize;
  void Initialize(habitats::HabitatBaseObject& object, habitats::HabitatBuilding& habitat,
                  habitats::HabitatUpgradeBuildingModule& upgradeModule, OverlayManager* overlayManager,
                  island::IGameplayModeManager* gameplayModeManager, app::PopupManager* popupManager);
  void UpdateIcons();
  GridTileIconManager* IconManager() const { return _iconManager.get(); }

 protected:
  void OnDestroy() override;

 private:
  void OnCribPressed();
  habitats::HabitatUpgradeBuildingModule* UpgradeModule() const;

  host::Ref<GridTileIconManager> _iconManager;
  habitats::HabitatUpgradeBuildingModule* _upgradeModule = nullptr;
  std::weak_ptr<const void> _habitatLifetime;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::EventSubscription<> _slotSubscription;
};

}  // namespace fernwake::views

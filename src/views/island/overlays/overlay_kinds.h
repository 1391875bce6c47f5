#pragma once
// The overlay kinds: timer bars, particle bursts, the food flying into a tray, titles, the building
// and entrance button rows, the helicopter that delivers an animal, and the small sprite asset of
// the habitat fences. Their parts are set in their templates.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/processes/upspeedable_process.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/ports/building_models.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/island/overlays/overlay.h"

namespace fernwake::views {

using OverlayAction = std::function<void()>;

// ---- timer bars ----

struct ProgressOverlayParts {
  host::Ref<host::RectTransform> barRoot{};
  host::Ref<host::Image> progress{};
  host::Ref<host::Image> filler{};
  host::Ref<ui::VRNText> timer{};
  host::Ref<host::GameObject> fastForwardIcon{};
  host::Ref<ui::VRNText> multiplierText{};
  std::shared_ptr<host::Sprite> fastForwardFillSprite{};
  std::shared_ptr<host::Sprite> defaultFillSprite{};
};

// The timer bar of a process the player may speed up; a faster clock shows as fast-forward.
class ProgressOverlay : public Overlay {
 public:
  ProgressOverlay(OverlayParts overlay = {}, ProgressOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  // The process must outlive the overlay, or the overlay be removed first.
  void Initialize(const app::UpspeedableProcessBase& process);
  // Also moves the bar to (0, overlayOffset).
  void Initialize(const app::UpspeedableProcessBase& process, float overlayOffset);
  // Lets go of the process before the fade-out: its owner usually drops it right after asking for
  // the removal, and the fading bar keeps what it last showed.
  void Remove() override;

  ProgressOverlayParts parts;
  bool HoldsProcess() const { return _process != nullptr; }

 protected:
  void OnFrame() override { UpdateTimer(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  void UpdateTimer();
  void UpdateVisuals();
  void Unsubscribe();

  const app::UpspeedableProcessBase* _process = nullptr;
  const foundation::IBaseTimeGroup* _timeGroup = nullptr;
};

struct ProfitProgressOverlayParts {
  host::Ref<host::RectTransform> barRoot{};
  host::Ref<host::Image> progress{};
  host::Ref<ui::VRNText> timer{};
};

// The feeding timer: the progress of a stacked profit process.
class ProfitProgressOverlay : public Overlay {
 public:
  ProfitProgressOverlay(OverlayParts overlay = {}, ProfitProgressOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  // The process must outlive the overlay, or the overlay be removed first.
  void Initialize(const island::IStackingProfitProcess& profitProcess);
  void Initialize(const island::IStackingProfitProcess& profitProcess, float overlayOffset);

  ProfitProgressOverlayParts parts;

 protected:
  void OnFrame() override { UpdateTimer(); }

 private:
  void UpdateTimer();
  const island::IStackingProfitProcess* _profitProcess = nullptr;
};

// ---- effects ----

// Removes itself once its particle effect has stopped.
class ParticleOverlay : public Overlay {
 public:
  ParticleOverlay(OverlayParts overlay = {}, host::Ref<host::ParticleSystem> particles = {})
      : Overlay(std::move(overlay)), particles(std::move(particles)) {}

  host::Ref<host::ParticleSystem> particles;

 protected:
  // The effect plays from the overlay's creation, as an effect set to play when it wakes.
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool _removing = false;
};

struct FoodToFeedingTrayOverlayParts {
  host::Ref<host::Image> foodImage{};
  host::Ref<ui::tweening::Tweener> foodTweener{};
};

class FoodToFeedingTrayOverlay : public Overlay {
 public:
  FoodToFeedingTrayOverlay(OverlayParts overlay = {}, FoodToFeedingTrayOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  // The food's large sprite flies; at the end of its tween the overlay removes itself.
  void Initialize(foundation::CurrencyType currencyType);

  FoodToFeedingTrayOverlayParts parts;

 private:
  void OnFoodTweenFinished(ui::tweening::Tweener& tweener);
};

struct TitleOverlayParts {
  host::Ref<ui::VRNText> title{};
  host::Ref<ui::VRNText> subtitle{};
  host::Ref<ui::VRNText> boostText{};
  host::Ref<host::GameObject> boostContainer{};
};

class TitleOverlay : public Overlay {
 public:
  TitleOverlay(OverlayParts overlay = {}, TitleOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  // The subtitle and the boost show only when their texts are neither none nor empty.
  void Initialize(foundation::LocalizedString title, foundation::LocalizedString subtitle,
                  foundation::LocalizedString boostText);

  TitleOverlayParts parts;
};

// ---- buttons ----

// A button of an overlay's row (not an overlay itself).
class OverlayButton : public host::Behaviour {
 public:
  explicit OverlayButton(host::Ref<ui::buttons::VRNButton> button = {}) : _buttonComponent(button) {}

  // The button is interactable exactly when active.
  void Initialize(bool active, OverlayAction onClick);
  // Bound to the button in the template.
  void OnClick();

  ui::buttons::VRNButton* Button() const { return _buttonComponent.get(); }

 private:
  host::Ref<ui::buttons::VRNButton> _buttonComponent;
  OverlayAction _onClick;
};

struct BuildingButtonsOverlayParts {
  host::Ref<OverlayButton> infoButton{};
  host::Ref<OverlayButton> moveButton{};
  host::Ref<OverlayButton> upgradeButton{};
  host::Ref<OverlayButton> demolishButton{};
};

class BuildingButtonsOverlay : public Overlay {
 public:
  BuildingButtonsOverlay(OverlayParts overlay = {}, BuildingButtonsOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  void Initialize(bool infoActive, OverlayAction info, bool moveActive, OverlayAction move, bool upgradeActive,
                  OverlayAction upgrade, bool demolishActive, OverlayAction demolish);

  BuildingButtonsOverlayParts parts;
};

// The entrance's button row: info and style open the entrance popup on their tab, the inventory
// shows the work-in-progress notice; each then asks the entrance to hide this row.
class ZooEntranceButtonsOverlay : public Overlay {
 public:
  ZooEntranceButtonsOverlay(OverlayParts overlay = {}, host::Ref<host::RectTransform> infoButtonMaskTransform = {})
      : Overlay(overlay), _infoButtonMaskTransform(infoButtonMaskTransform) {}

  host::RectTransform* InfoButtonMaskTransform() const { return _infoButtonMaskTransform.get(); }
  // Both must outlive the overlay (the building's going is noticed).
  void Initialize(app::PopupManager& popupManager, island::IZooEntranceBuilding& building);

  void OnInfoButtonClicked();
  void OnStyleButtonClicked();
  void OnInventoryButtonClicked();

 private:
  island::IZooEntranceBuilding* Building() const { return _buildingLifetime.expired() ? nullptr : _building; }
  void HideButtons();

  host::Ref<host::RectTransform> _infoButtonMaskTransform;
  app::PopupManager* _popupManager = nullptr;
  island::IZooEntranceBuilding* _building = nullptr;
  std::weak_ptr<const void> _buildingLifetime;
};

// ---- the helicopter ----

enum class HelicopterState : int32_t { Arriving = 0, DropCrate = 1, Leaving = 2 };

struct HelicopterOverlayParts {
  host::Ref<ui::tweening::Tweener> arrivingTweener{};
  host::Ref<ui::tweening::Tweener> dropCrateTweener{};
  host::Ref<ui::tweening::Tweener> leavingTweener{};
  host::Ref<host::GameObject> fullPayloadObject{};
  host::Ref<host::GameObject> emptyPayloadObject{};
  host::Ref<host::GameObject> crateObject{};
  host::Ref<host::ParticleSystem> dustParticles{};
};

// Arrives with a full payload, drops the crate, leaves empty; the crate lands 2.3 s of real time
// after the drop, whatever the leaving animation does meanwhile.
class HelicopterOverlay : public Overlay {
 public:
  static constexpr double CrateWaitSeconds = 2.3;

  HelicopterOverlay(OverlayParts overlay = {}, HelicopterOverlayParts parts = {})
      : Overlay(std::move(overlay)), parts(std::move(parts)) {}

  void Show() override;
  HelicopterState State() const { return _state; }

  host::Event<> HelicopterSequenceCompletedEvent;
  host::Event<> HelicopterCrateDroppedEvent;

  HelicopterOverlayParts parts;

 private:
  void UpdateVisuals();
  void OnArrivalFinished(ui::tweening::Tweener& tweener);
  void OnDropFinished(ui::tweening::Tweener& tweener);
  void OnLeavingFinished(ui::tweening::Tweener& tweener);
  host::Routine CrateRoutine();

  HelicopterState _state = HelicopterState::Arriving;
};

// ---- data ----

// A habitat fence sprite measured in cells per side.
class HabitatSpriteObject {
 public:
  HabitatSpriteObject(int size, std::shared_ptr<host::Sprite> sprite) : _size(size), _sprite(std::move(sprite)) {}
  const std::shared_ptr<host::Sprite>& Sprite() const { return _sprite; }
  foundation::GridSize GridSize() const { return {_size, _size}; }

 private:
  int _size;
  std::shared_ptr<host::Sprite> _sprite;
};

}  // namespace fernwake::views

namespace fernwake::foundation {

template <>
struct EnumInfo<views::HelicopterState> {
  using E = views::HelicopterState;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"Arriving", E::Arriving}, {"DropCrate", E::DropCrate}, {"Leaving", E::Leaving}};
};

}  // namespace fernwake::foundation

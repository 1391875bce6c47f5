#pragma once
// The HUD's boost strips. HUDBoostsButtonsView shows one button per running boost, at most three,
// the least time left first; each draws its time left as a countdown and as a ring that drains
// over the boost's duration. HUDAvailableEventBoostsButtonsView shows one button per milestone
// event whose video boost can be started now; a tap opens the popup that offers it.
//
// Boosts, events and managers belong to their subsystems, which may go first (the game is
// released before its scene's views): the views hold them weakly and subscribe with scoped
// subscriptions.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "economy/boosts/boost.h"
#include "economy/boosts/boosts_manager.h"
#include "foundation/routines/routine_action.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/math/gradient.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "milestones/ports/milestones_events.h"
#include "popups/hud/hud_region_element.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/live_events.h"
#include "ui/timers/routine_action_view.h"
#include "ui/widgets/event_image.h"
#include "views/hud/guarded_routine_action.h"

namespace fernwake::views {

// A HUD button that shows the countdown of a routine action. A click plays the button sound, then
// OnClicked.
class RoutineActionButtonBaseView : public host::Behaviour, public host::IPointerClickHandler {
 public:
  // Authored.
  host::Ref<ui::timers::RoutineActionView> _routineActionView;

  void OnPointerClick(host::PointerData& data) override;
  // Hides the countdown and lets go of its action.
  virtual void Deinitialize();
  // The action the countdown shows; none once its owner went.
  foundation::IRoutineAction* ShownAction() const { return _shownAction.Target(); }

 protected:
  virtual void OnClicked() = 0;
  // Shows the countdown of the action (none shows zero), which lives as long as its owner's
  // lifetime: once the owner goes the countdown stops, whether or not anyone says so.
  void Initialize(foundation::IRoutineAction* routineAction, std::weak_ptr<const void> ownerLifetime);
  // The countdown lets go of the action this button holds for it.
  void OnDestroy() override;

 private:
  GuardedRoutineAction _shownAction;
};

// One running boost.
class BoostButtonView : public RoutineActionButtonBaseView {
 public:
  // Authored: the ring and the colour it takes by the share of time left.
  host::Ref<host::Image> _fillImage;
  host::Gradient _fillerGradient;

  // Once, by the strip, while the boost runs.
  virtual void Initialize(app::PopupManager& popupManager, economy::IBoost& boost);
  // None once the boost has gone.
  economy::IBoost* Boost() const { return _boost.lock().get(); }
  bool IsRingRunning() const { return _animateFillerRoutine.has_value(); }

 protected:
  void OnClicked() override;
  void OnEnable() override;
  void OnDisable() override;
  app::PopupManager* PopupManager() const { return _popupManager.get(); }
  std::shared_ptr<economy::IBoost> LockedBoost() const { return _boost.lock(); }

 private:
  // Runs the ring while a boost is set and the object is active in the hierarchy.
  void UpdateVisuals();
  host::Routine AnimatedFillerRoutine();

  std::optional<host::Routine> _animateFillerRoutine;
  host::LifetimePtr<app::PopupManager> _popupManager;
  std::weak_ptr<economy::IBoost> _boost;
};

// A boost granted by a milestone event: its icon comes from the event's downloaded art.
class EventBoostButtonView : public BoostButtonView {
 public:
  // Authored.
  host::Ref<ui::widgets::EventImage> _image;

  void Initialize(app::PopupManager& popupManager, economy::IBoost& boost) override;

 protected:
  // The running boost's popup, while its event runs.
  void OnClicked() override;
  void OnDestroy() override;
};

class HUDBoostsButtonsView : public popups::HUDRegionElement {
 public:
  static constexpr int MaxButtonsVisible = 3;

  // Authored: the button template of a boost type. The first record of a type wins.
  struct BoostButton {
    foundation::BoostType BoostType = foundation::BoostType::Unknown;
    std::shared_ptr<const host::Template<BoostButtonView>> Button;
  };
  std::vector<BoostButton> _boostButtons;

  // Once, by the HUD view: a button for each running boost, sorted, then follows the manager.
  void Initialize(app::PopupManager& popupManager, economy::BoostsManager& boostsManager);

  // The live buttons in display order.
  const std::vector<host::Ref<BoostButtonView>>& BoostButtonViews() const { return _boostButtonViews; }

 protected:
  void OnDestroy() override;

 private:
  void TryAddOrRemoveBoostButton(economy::IBoost& boost);
  void AddBoostButton(economy::IBoost& boost);
  void SortBoostButtons();

  std::vector<host::Ref<BoostButtonView>> _boostButtonViews;
  host::LifetimePtr<economy::BoostsManager> _boostsManager;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::EventSubscription<economy::IBoost&> _boostStarted;
  host::EventSubscription<economy::IBoost&> _boostEnded;
};

// One boost a milestone event offers now; pooled.
class AvailableEventBoostButtonView : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<ui::widgets::EventImage> _image;

  void Initialize(app::PopupManager& popupManager, milestones::IMilestonesEvent& milestonesEvent);
  // Bound to the button's click: the popup that offers the boost, in the active sequence.
  void OnClicked();
  // Releases the image.
  void Deinitialize() override;

  foundation::BoostType BoostType() const { return _boostType; }
  milestones::IMilestonesEvent* MilestonesEvent() const { return _milestonesEvent.get(); }

 protected:
  void OnDestroy() override;

 private:
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::LifetimePtr<milestones::IMilestonesEvent> _milestonesEvent;
  foundation::BoostType _boostType = foundation::BoostType::Unknown;
};

class AvailableEventBoostButtonViewObjectPool : public ui::TemplatePool<AvailableEventBoostButtonView> {
 public:
  using TemplatePool::TemplatePool;
};

class HUDAvailableEventBoostsButtonsView : public popups::HUDRegionElement {
 public:
  // Authored.
  host::Ref<AvailableEventBoostButtonViewObjectPool> _availableEventBoostButtonViewObjectPool;
  host::Ref<host::GameObject> _boostButtonViewParent;

  // Once, by the HUD view.
  void Initialize(ui::EventRoster& eventRoster, app::PopupManager& popupManager);

  // The buttons shown, in roster order.
  const std::vector<host::Ref<AvailableEventBoostButtonView>>& ShownButtons() const { return _shownButtons; }

 protected:
  void OnDestroy() override;

 private:
  struct ModuleSubscription {
    const milestones::MilestonesEventBoostsModule* Module = nullptr;
    std::weak_ptr<const void> Lifetime;
    host::EventSubscription<> Subscription;
  };

  // Rebuilds the buttons from the roster, without the organizer that is leaving it.
  void UpdateVisuals();
  void UpdateVisuals(const economy::IEventOrganizer* leaving);
  void OnOrganizerAdded(economy::IEventOrganizer& organizer);
  void OnOrganizerStateChanged(economy::IEventOrganizer& organizer);
  void OnOrganizerRemoved(economy::IEventOrganizer& organizer);
  // The organizer's running milestone event's boosts module, or none.
  static milestones::MilestonesEventBoostsModule* BoostsModuleOf(const economy::IEventOrganizer& organizer);
  // At most one subscription per live module.
  void SubscribeModule(milestones::MilestonesEventBoostsModule& module);
  void UnsubscribeModule(const milestones::MilestonesEventBoostsModule& module);

  host::LifetimePtr<ui::EventRoster> _eventRoster;
  host::LifetimePtr<app::PopupManager> _popupManager;
  host::EventSubscription<economy::IEventOrganizer&> _organizerAdded;
  host::EventSubscription<economy::IEventOrganizer&> _organizerRemoved;
  host::EventSubscription<economy::IEventOrganizer&> _organizerStateChanged;
  std::vector<ModuleSubscription> _moduleSubscriptions;
  std::vector<host::Ref<AvailableEventBoostButtonView>> _shownButtons;
};

}  // namespace fernwake::views

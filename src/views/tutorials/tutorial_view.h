#pragma once
// The base of every per-tutorial view. The tutorial manager's view binds it to the tutorial it
// starts and unbinds it when that tutorial stops or finishes. Bound, it redraws on every change
// that may matter (a step, a popup shown or hidden, an island change, the HUD's level-up state, a
// dialog change): hide everything, then show the current step from scratch when it may show.
//
// A view hides HUD regions and island input through the helpers here and never through the
// updater or the handler directly: the base records every HUD hide and input-disable request it
// filed and gives each back once at unbind and at destroy, so a subclass that forgets one still
// leaves the HUD and the island usable. A blocker (see the pointers) hides the pointers, not the
// dialog.

#include <memory>
#include <vector>

#include "app/popups/hud_region.h"
#include "app/profile/about_you_data.h"
#include "app/scenes/input_disable_port.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/popup.h"
#include "popups/popup_manager_view.h"
#include "tutorials/tutorial.h"
#include "ui/ports/islands.h"
#include "views/hud/hud_level_views.h"
#include "views/hud/hud_view.h"
#include "views/tutorials/tutorial_dialog.h"
#include "views/tutorials/tutorial_pointers.h"

namespace fernwake::views {

// Built once by the tutorial manager's view; every member may be absent.
struct TutorialViewDependencies {
  TutorialDialog* Dialog = nullptr;
  TutorialArrowPointer* ArrowPointer = nullptr;
  TutorialTappingPointer* TappingPointer = nullptr;
  TutorialSwipingPointer* SwipingPointer = nullptr;
  popups::PopupManagerView* PopupManagerView = nullptr;
  ui::IIslandsManagerView* IslandsManagerView = nullptr;
  popups::HUDRegionUpdater* HUDRegionUpdater = nullptr;
  views::HUDView* HUDView = nullptr;
  app::IInputDisableRequestHandler* InputDisableRequestHandler = nullptr;
  app::AboutYouData* AboutYouData = nullptr;
  app::IDialogManager* DialogManager = nullptr;
  // The game's models (tutorials, dialog manager) expire with it.
  std::weak_ptr<const void> GameLifetime;
};

class TutorialViewBase : public host::Behaviour {
 public:
  // Binds the view to the tutorial; a tutorial of a class this view does not show is refused
  // (false, logged).
  virtual bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies);
  // Hides, unbinds and gives back every HUD and input request still held. Safe when unbound.
  virtual void Deinitialize();

  tutorials::Tutorial* BoundTutorial() const;
  bool IsBound() const { return BoundTutorial() != nullptr; }
  // The requests this view holds now.
  const app::HUDRegionHideRequest* ActiveHudRegionRequest() const { return _activeHudRegionFlags.get(); }
  size_t HeldInputRequests() const { return _inputRequests.size(); }

 protected:
  virtual bool CanShow();
  virtual bool DialogRequirement();
  void OnDestroy() override;
  virtual void Show() = 0;
  virtual void Hide();
  virtual void OnPopupShown(popups::Popup& popup);
  virtual void OnPopupHidden(popups::Popup& popup);
  virtual void OnIslandChanged(ui::IBaseIslandView* islandView);
  // Whether this view shows tutorials of this kind.
  virtual bool Accepts(tutorials::Tutorial& tutorial) const = 0;

  void UpdateTutorialVisibility();
  // Holds the request (one at a time, compared by identity) and hides its regions.
  void HideHudRegion(const app::HUDRegionHideRequest& request, bool fastDisappear);
  void ShowHiddenHudRegion();
  // Island input off or on again; the base remembers what is off.
  void RequestDisableInput(const app::InputDisableRequest& request);
  void RequestEnableInput(const app::InputDisableRequest& request);

  TutorialDialog* Dialog() const { return _tutorialDialog.get(); }
  TutorialArrowPointer* ArrowPointer() const { return _tutorialArrowPointer.get(); }
  TutorialTappingPointer* TappingPointer() const { return _tutorialTappingPointer.get(); }
  TutorialSwipingPointer* SwipingPointer() const { return _tutorialSwipingPointer.get(); }
  popups::PopupManagerView* PopupManagerView() const { return _popupManagerView.get(); }
  HUDView* Hud() const { return _hudView.get(); }
  // The current island view when it is a player island's, else none.
  ui::IIslandView* SubscribedIsland() const { return _subscribedIsland; }
  ui::IIslandsManagerView* IslandsManagerView() const;
  app::IInputDisableRequestHandler* InputDisableRequestHandler() const;
  app::IDialogManager* DialogManager() const { return GameAlive() ? _dialogManager : nullptr; }

 private:
  bool GameAlive() const { return !_gameLifetime.expired(); }
  void ReturnRequests();
  void OnStateChanged() { UpdateTutorialVisibility(); }
  void OnPopupShownEvent(popups::Popup& popup) { OnPopupShown(popup); }
  void OnPopupHiddenEvent(popups::Popup& popup) { OnPopupHidden(popup); }
  void OnIslandChangedEvent(ui::IBaseIslandView* view) { OnIslandChanged(view); }
  void OnLevelingUpChanged(bool) { UpdateTutorialVisibility(); }

  tutorials::Tutorial* _tutorial = nullptr;
  std::weak_ptr<const void> _gameLifetime;
  host::Ref<TutorialDialog> _tutorialDialog;
  host::Ref<TutorialArrowPointer> _tutorialArrowPointer;
  host::Ref<TutorialTappingPointer> _tutorialTappingPointer;
  host::Ref<TutorialSwipingPointer> _tutorialSwipingPointer;
  host::Ref<popups::PopupManagerView> _popupManagerView;
  // Scene components behind ports: the objects tell whether they are still there.
  ui::IIslandsManagerView* _islandsManagerView = nullptr;
  host::Ref<host::Object> _islandsManagerObject;
  bool _islandsManagerIsObject = false;
  app::IInputDisableRequestHandler* _inputDisableRequestHandler = nullptr;
  host::Ref<host::Object> _inputHandlerObject;
  bool _inputHandlerIsObject = false;
  host::Ref<popups::HUDRegionUpdater> _hudRegionUpdater;
  host::Ref<HUDView> _hudView;
  host::Ref<HUDLevelView> _hudLevelView;
  app::IDialogManager* _dialogManager = nullptr;
  ui::IIslandView* _subscribedIsland = nullptr;
  std::unique_ptr<app::HUDRegionHideRequest> _activeHudRegionFlags;
  // Every input-disable request filed and not yet given back, each once.
  std::vector<app::InputDisableRequest> _inputRequests;

  host::EventSubscription<> _stateChanged;
  host::EventSubscription<popups::Popup&> _popupShown, _popupHidden;
  host::EventSubscription<ui::IBaseIslandView*> _islandChanged;
  host::EventSubscription<bool> _levelingUp;
  host::EventSubscription<> _dialogChanged, _dialogUpdated;
};

// A view of one tutorial class.
template <class T>
class TutorialView : public TutorialViewBase {
 protected:
  T* Tutorial() const { return static_cast<T*>(BoundTutorial()); }
  bool Accepts(tutorials::Tutorial& tutorial) const override { return dynamic_cast<T*>(&tutorial) != nullptr; }
};

}  // namespace fernwake::views

/*
 * Binds a view to one tutorial and redraws it whenever the tutorial's step, the popups, the
 * island, the level bar or the dialogs change. Initialize stores the scene references and
 * subscribes to those sources, and the handlers lead to UpdateTutorialVisibility, which hides
 * everything and calls the subclass's Show if CanShow agrees. HUD and input requests are recorded
 * as they are filed, so that Deinitialize can hand them back. Models are reached only while the
 * game lifetime lasts, and scene objects through references that notice destruction.
 */
#include "views/tutorials/tutorial_view.h"

#include <algorithm>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::views {

bool TutorialViewBase::Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) {
  // The refusal comes before any member is touched, so a rejected tutorial leaves an earlier
  // binding as it was.
  if (!Accepts(tutorial)) {
    host::EngineLog::Warning("[TutorialView] " + gameObject().name + " does not show the tutorial " +
                             foundation::EnumExtensions::EnumName(tutorial.TutorialType()));
    return false;
  }
  // A view bound to another tutorial lets it go first.
  if (IsBound()) Deinitialize();
  _tutorial = &tutorial;
  _gameLifetime = dependencies.GameLifetime;
  _tutorialDialog = dependencies.Dialog;
  _tutorialArrowPointer = dependencies.ArrowPointer;
  _tutorialTappingPointer = dependencies.TappingPointer;
  _tutorialSwipingPointer = dependencies.SwipingPointer;
  _popupManagerView = dependencies.PopupManagerView;
  _islandsManagerView = dependencies.IslandsManagerView;
  // The interface pointer cannot show that its scene object was destroyed, so an object reference
  // is kept as well. The flag records whether there was an object at bind time, which later
  // separates "destroyed" from "never was a scene object".
  _islandsManagerObject = dynamic_cast<host::Object*>(_islandsManagerView);
  _islandsManagerIsObject = static_cast<bool>(_islandsManagerObject);
  _hudRegionUpdater = dependencies.HUDRegionUpdater;
  _hudView = dependencies.HUDView;
  _hudLevelView = dependencies.HUDView != nullptr ? dependencies.HUDView->LevelView() : nullptr;
  _inputDisableRequestHandler = dependencies.InputDisableRequestHandler;
  _inputHandlerObject = dynamic_cast<host::Object*>(_inputDisableRequestHandler);
  _inputHandlerIsObject = static_cast<bool>(_inputHandlerObject);
  _dialogManager = dependencies.DialogManager;

  _stateChanged = host::EventSubscription<>::WhileAlive(_gameLifetime, tutorial.StateChangedEvent,
                                                        {this, &TutorialViewBase::OnStateChanged});
  if (popups::PopupManagerView* view = _popupManagerView.get()) {
    _popupShown = host::EventSubscription<popups::Popup&>::WhileAlive(*view, view->PopupShownEvent,
                                                                      {this, &TutorialViewBase::OnPopupShownEvent});
    _popupHidden = host::EventSubscription<popups::Popup&>::WhileAlive(*view, view->PopupHiddenEvent,
                                                                       {this, &TutorialViewBase::OnPopupHiddenEvent});
  }
  if (ui::IIslandsManagerView* islands = IslandsManagerView()) {
    if (_islandsManagerObject) {
      _islandChanged = host::EventSubscription<ui::IBaseIslandView*>::WhileAlive(
          *_islandsManagerObject, islands->IslandChangedEvent(), {this, &TutorialViewBase::OnIslandChangedEvent});
    } else {
      // A manager that is no scene object offers no lifetime to tie the subscription to, so this
      // one ends when Deinitialize resets it.
      _islandChanged = host::EventSubscription<ui::IBaseIslandView*>(islands->IslandChangedEvent(),
                                                                     {this, &TutorialViewBase::OnIslandChangedEvent});
    }
  }
  // The event reports later changes only, so the current island is fed through the same virtual
  // handler by hand. Without this, _subscribedIsland would stay null and CanShow would refuse
  // until the player changed islands.
  OnIslandChanged(IslandsManagerView() != nullptr ? IslandsManagerView()->CurrentIslandView() : nullptr);
  if (HUDLevelView* level = _hudLevelView.get()) {
    _levelingUp = host::EventSubscription<bool>::WhileAlive(*level, level->IsLevelingUpChangedEvent,
                                                            {this, &TutorialViewBase::OnLevelingUpChanged});
  }
  if (_dialogManager != nullptr) {
    _dialogChanged = host::EventSubscription<>::WhileAlive(_gameLifetime, _dialogManager->DialogChangedEvent(),
                                                           {this, &TutorialViewBase::UpdateTutorialVisibility});
    _dialogUpdated = host::EventSubscription<>::WhileAlive(_gameLifetime, _dialogManager->DialogUpdatedEvent(),
                                                           {this, &TutorialViewBase::UpdateTutorialVisibility});
  }
  // Draws the first step with all subscriptions in place, even if a subclass's OnIslandChanged
  // does not redraw.
  UpdateTutorialVisibility();
  return true;
}

void TutorialViewBase::Deinitialize() {
  // Hide and ReturnRequests come first because they work through the references that are cleared
  // afterwards. Clearing the dialog or the pointers earlier would leave them on screen.
  Hide();
  ReturnRequests();
  _popupShown.Reset();
  _popupHidden.Reset();
  _popupManagerView = nullptr;
  _stateChanged.Reset();
  _tutorial = nullptr;
  _islandChanged.Reset();
  _islandsManagerView = nullptr;
  _islandsManagerObject = nullptr;
  _subscribedIsland = nullptr;
  _levelingUp.Reset();
  _hudLevelView = nullptr;
  _dialogChanged.Reset();
  _dialogUpdated.Reset();
  _dialogManager = nullptr;
  _tutorialDialog = nullptr;
  _tutorialArrowPointer = nullptr;
  _tutorialTappingPointer = nullptr;
  _tutorialSwipingPointer = nullptr;
}

ui::IIslandsManagerView* TutorialViewBase::IslandsManagerView() const {
  // The stored pointer is returned if the manager never was a scene object, or if it was one and
  // still exists. With the flag true and the reference empty the object has been destroyed, and
  // the result is null.
  return !_islandsManagerIsObject || _islandsManagerObject ? _islandsManagerView : nullptr;
}

app::IInputDisableRequestHandler* TutorialViewBase::InputDisableRequestHandler() const {
  return !_inputHandlerIsObject || _inputHandlerObject ? _inputDisableRequestHandler : nullptr;
}

// Once the game lifetime has expired this gives null even though _tutorial still holds an address,
// so callers going through it do not touch a tutorial that ended with the game.
tutorials::Tutorial* TutorialViewBase::BoundTutorial() const { return GameAlive() ? _tutorial : nullptr; }

bool TutorialViewBase::CanShow() {
  tutorials::Tutorial* tutorial = BoundTutorial();
  if (tutorial == nullptr || tutorial->IsCompleted()) return false;
  // A level bar that is hidden cannot play its level-up, so it is waited for only while it shows:
  // a tutorial that hides the HUD as a level is reached would otherwise wait for itself for good.
  if (HUDLevelView* level = _hudLevelView.get();
      level != nullptr && level->IsWaitingForLevelUp() && level->gameObject().activeInHierarchy())
    return false;
  // Without a player island's view there is nothing to show on. DialogRequirement is virtual, so a
  // subclass can relax or tighten the dialog rule alone.
  return DialogRequirement() && _subscribedIsland != nullptr;
}

bool TutorialViewBase::DialogRequirement() {
  app::IDialogManager* dialogs = DialogManager();
  // A missing dialog manager counts as no active dialog and does not block the tutorial.
  return dialogs == nullptr || !dialogs->HasActiveDialog();
}

void TutorialViewBase::OnDestroy() { Deinitialize(); }

void TutorialViewBase::Hide() {
  if (TutorialDialog* dialog = _tutorialDialog.get()) dialog->Hide();
  for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{
           _tutorialArrowPointer.get(), _tutorialTappingPointer.get(), _tutorialSwipingPointer.get()}) {
    if (pointer != nullptr) pointer->Hide(this);
  }
}

void TutorialViewBase::OnPopupShown(popups::Popup&) { UpdateTutorialVisibility(); }

void TutorialViewBase::OnPopupHidden(popups::Popup&) { UpdateTutorialVisibility(); }

void TutorialViewBase::OnIslandChanged(ui::IBaseIslandView* islandView) {
  // The cast gives null both for no island and for an island view of another kind, and CanShow
  // refuses in either case.
  _subscribedIsland = dynamic_cast<ui::IIslandView*>(islandView);
  UpdateTutorialVisibility();
}

void TutorialViewBase::UpdateTutorialVisibility() {
  Hide();
  // Show runs again on every redraw, including those where the step is unchanged, so an
  // implementation must tolerate repeated calls.
  if (CanShow()) Show();
}

void TutorialViewBase::HideHudRegion(const app::HUDRegionHideRequest& request, bool fastDisappear) {
  // Redraws may ask for the same regions again, and an equal request is not filed twice. If A is
  // held and B arrives, A is shown again first, then a copy of B is stored and its regions are
  // hidden.
  if (_activeHudRegionFlags && *_activeHudRegionFlags == request) return;
  if (_activeHudRegionFlags) ShowHiddenHudRegion();
  _activeHudRegionFlags = std::make_unique<app::HUDRegionHideRequest>(request);
  if (popups::HUDRegionUpdater* updater = _hudRegionUpdater.get()) updater->RequestHide(request, fastDisappear);
}

void TutorialViewBase::ShowHiddenHudRegion() {
  if (!_activeHudRegionFlags) return;
  if (popups::HUDRegionUpdater* updater = _hudRegionUpdater.get()) updater->RequestShow(*_activeHudRegionFlags);
  _activeHudRegionFlags.reset();
}

void TutorialViewBase::RequestDisableInput(const app::InputDisableRequest& request) {
  app::IInputDisableRequestHandler* handler = InputDisableRequestHandler();
  // With the handler gone nothing is recorded either, so the list holds only requests that were
  // really filed.
  if (handler == nullptr) return;
  if (std::find(_inputRequests.begin(), _inputRequests.end(), request) == _inputRequests.end()) {
    _inputRequests.push_back(request);
  }
  handler->RequestDisableInput(request);
}

void TutorialViewBase::RequestEnableInput(const app::InputDisableRequest& request) {
  app::IInputDisableRequestHandler* handler = InputDisableRequestHandler();
  if (handler == nullptr) return;
  const auto it = std::find(_inputRequests.begin(), _inputRequests.end(), request);
  if (it != _inputRequests.end()) _inputRequests.erase(it);
  handler->RequestEnableInput(request);
}

void TutorialViewBase::ReturnRequests() {
  ShowHiddenHudRegion();
  // The list is moved out before the handler is called, so a call that led back into this view
  // could not change the vector being walked. The clear makes the moved-from member certainly
  // empty.
  std::vector<app::InputDisableRequest> held = std::move(_inputRequests);
  _inputRequests.clear();
  if (app::IInputDisableRequestHandler* handler = InputDisableRequestHandler()) {
    for (const app::InputDisableRequest& request : held) handler->RequestEnableInput(request);
  }
  // The handler and the updater are dropped only after both kinds of request went back through
  // them. From here on, input requests return early until the next Initialize.
  _inputDisableRequestHandler = nullptr;
  _inputHandlerObject = nullptr;
  _hudRegionUpdater = nullptr;
  _hudView = nullptr;
}

}  // namespace fernwake::views

/*
 * Connects the tutorial manager's events to the views that present the tutorials. Initialize
 * collects what the views need in one dependency struct and subscribes to start, stop and finish;
 * each start then looks up the view by tutorial type and binds it, and each end unbinds it if it
 * still belongs to that tutorial. The quit button leads to a confirmation popup, whose OK calls
 * the manager. The manager is held as a raw pointer beside a weak lifetime, and Manager() checks
 * the lifetime before handing the pointer out.
 */
#include "views/tutorials/tutorial_manager_view.h"

#include <memory>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/ui/rect_transform.h"
#include "ui/buttons/vrn_button.h"

namespace fernwake::views {

// The dialog and pointer references must be set before this call, because their raw pointers are
// copied into the dependencies here. The subscriptions and the check for a running tutorial come
// last: OnTutorialStarted passes the dependencies on, so they have to be complete by then.
void TutorialManagerView::Initialize(tutorials::TutorialManager& tutorialManager, const Services& services) {
  _tutorialManager = &tutorialManager;
  _lifetime = tutorialManager.Lifetime();
  _tutorialViewDependencies = TutorialViewDependencies{
      .Dialog = _tutorialDialog.get(),
      .ArrowPointer = _tutorialArrowPointer.get(),
      .TappingPointer = _tutorialTappingPointer.get(),
      .SwipingPointer = _tutorialSwipingPointer.get(),
      .PopupManagerView = services.popupManagerView,
      .IslandsManagerView = services.islandsManagerView,
      .HUDRegionUpdater = services.hudRegionUpdater,
      .HUDView = services.hudView,
      .InputDisableRequestHandler = services.inputDisableRequestHandler,
      .AboutYouData = services.aboutYouData,
      .DialogManager = services.dialogManager,
      .GameLifetime = _lifetime,
  };
  if (TutorialDialog* dialog = _tutorialDialog.get()) dialog->Initialize(services.tutorialCharacter);
  // The element type is spelled out because the three pointers are of different classes; a bare
  // braced list could not settle on their common base.
  for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{
           _tutorialArrowPointer.get(), _tutorialTappingPointer.get(), _tutorialSwipingPointer.get()}) {
    if (pointer != nullptr) pointer->Initialize(services.uiCamera);
  }
  using Subscription = host::EventSubscription<tutorials::Tutorial&>;
  _started = Subscription::WhileAlive(_lifetime, tutorialManager.TutorialStartedEvent,
                                      {this, &TutorialManagerView::OnTutorialStarted});
  _stopped = Subscription::WhileAlive(_lifetime, tutorialManager.TutorialStoppedEvent,
                                      {this, &TutorialManagerView::OnTutorialEnded});
  // Stop and finish share one handler, so a finished tutorial reaches it twice. The bound check
  // there decides whether anything is left to undo.
  _finished = Subscription::WhileAlive(_lifetime, tutorialManager.TutorialFinishedEvent,
                                       {this, &TutorialManagerView::OnTutorialEnded});
  // A tutorial may have started while the game was built.
  if (tutorials::Tutorial* active = tutorialManager.ActiveTutorial()) OnTutorialStarted(*active);
}

// Null stands both for a type without an entry and for an entry whose reference is empty; callers
// treat the two alike.
TutorialViewBase* TutorialManagerView::ViewOf(foundation::TutorialType type) const {
  const auto it = _tutorialViews.find(type);
  return it == _tutorialViews.end() ? nullptr : it->second.get();
}

void TutorialManagerView::OnTutorialStarted(tutorials::Tutorial& tutorial) {
  TutorialViewBase* view = ViewOf(tutorial.TutorialType());
  // A type without a view is only logged, and the tutorial itself is not touched.
  if (view == nullptr) {
    host::EngineLog::Warning(NoViewToInitializeLog + foundation::EnumExtensions::EnumName(tutorial.TutorialType()));
    return;
  }
  view->Initialize(tutorial, _tutorialViewDependencies);
}

void TutorialManagerView::OnTutorialEnded(tutorials::Tutorial& tutorial) {
  TutorialViewBase* view = ViewOf(tutorial.TutorialType());
  if (view == nullptr) {
    host::EngineLog::Warning(NoViewToDeinitializeLog + foundation::EnumExtensions::EnumName(tutorial.TutorialType()));
    return;
  }
  // The finished event comes after the next tutorial may have bound the same view.
  if (view->BoundTutorial() == &tutorial) view->Deinitialize();
}

// Without a living manager or a popup queue the press does nothing. Only the green button quits;
// cancelling or dismissing the popup leaves the tutorial running.
void TutorialManagerView::OnQuitTutorialClicked() {
  tutorials::TutorialManager* manager = Manager();
  popups::PopupManagerView* popups = _tutorialViewDependencies.PopupManagerView;
  app::PopupManager* queue = popups != nullptr ? popups->PopupManager() : nullptr;
  if (manager == nullptr || queue == nullptr) return;
  using foundation::Localization;
  auto request = std::make_shared<app::GenericPopupRequest>(QuitConfirmScreenName, false);
  request->SetTexts(Localization::Key(QuitTitleKey), Localization::Key(QuitBodyKey), nullptr, nullptr);
  request->SetDismissable(true);
  // The popup can outlive this view, so the handler captures the manager and a copy of its
  // lifetime, not `this`. OnDestroy resets the member, but the copy still tells whether the
  // manager exists.
  std::weak_ptr<const void> lifetime = _lifetime;
  request->SetGreenOkButton([manager, lifetime] {
    if (!lifetime.expired()) manager->QuitTutorial();
  });
  request->SetRedCancelButton();
  queue->RequestInActiveSequence(request);
}

// The blocker is passed on as a bare address, so UnregisterBlocker needs the same one again. Both
// methods must cover the same pointers, or one of them would stay blocked.
void TutorialManagerView::RegisterBlocker(const void* blocker) {
  for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{
           _tutorialArrowPointer.get(), _tutorialTappingPointer.get(), _tutorialSwipingPointer.get()}) {
    if (pointer != nullptr) pointer->RegisterBlocker(blocker);
  }
}

void TutorialManagerView::UnregisterBlocker(const void* blocker) {
  for (TutorialPointer* pointer : std::initializer_list<TutorialPointer*>{
           _tutorialArrowPointer.get(), _tutorialTappingPointer.get(), _tutorialSwipingPointer.get()}) {
    if (pointer != nullptr) pointer->UnregisterBlocker(blocker);
  }
}

// After this, Manager() returns null and IsInitialized() is false.
void TutorialManagerView::OnDestroy() {
  _started.Reset();
  _stopped.Reset();
  _finished.Reset();
  _tutorialManager = nullptr;
  _lifetime.reset();
}

TutorialManagerView& TutorialManagerView::Build(host::GameObject& parent, host::Canvas* referenceCanvas) {
  host::GameObject& root = host::GameObject::Create("TutorialManagerView", &parent);
  host::RectTransform::Ensure(root).SetSizeDelta({0, 0});
  auto& view = root.Add<TutorialManagerView>();
  // The pointers' masks lie under the dialog and the pointers over it: a step that masks all but
  // its target can still ask for a continue, and the arrow shows even where the bubble is.
  host::GameObject& masks = host::GameObject::Create("PointerMasks", &root);
  host::RectTransform::Ensure(masks).SetSizeDelta({0, 0});
  TutorialDialog& dialog = TutorialDialog::Build(&root);
  view._tutorialDialog = &dialog;
  // Each pose has its own quit button, so all of them are connected, whichever pose is shown
  // later. The dialog keeps the button as a plain object, hence the lookup of its button
  // component.
  for (const host::Ref<TutorialAdvisorView>& pose : dialog._advisorPositions) {
    if (host::GameObject* quit = pose->_quitButton.get()) {
      if (auto* button = quit->Get<ui::buttons::VRNButton>()) {
        button->onClick.Subscribe({&view, &TutorialManagerView::OnQuitTutorialClicked});
      }
    }
  }
  const TutorialPointers pointers = TutorialPointers::Build(root, referenceCanvas, &masks);
  view._tutorialArrowPointer = pointers.arrow;
  view._tutorialTappingPointer = pointers.tapping;
  view._tutorialSwipingPointer = pointers.swiping;
  // Hidden until a tutorial runs.
  dialog.gameObject().SetActive(false);
  // _tutorialViews is still empty here; until it is filled, a started tutorial only produces the
  // warning.
  return view;
}

}  // namespace fernwake::views

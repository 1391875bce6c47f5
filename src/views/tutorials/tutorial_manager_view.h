#pragma once
// The view side of the tutorial manager, one per game scene: it owns the shared tutorial dialog and
// the three pointers, binds the view of a tutorial's type when the manager starts the tutorial and
// unbinds it when the tutorial stops or finishes, asks the player to confirm quitting the
// tutorials, and lets other features hide the pointers while they show something that must not
// be covered (the cloud-save conflict popups).
//
// One view may serve several types. A finished tutorial first stops, the next one may then start
// and bind the same view, and only then does the finished event arrive: a view is therefore
// unbound only while it is still bound to the very tutorial that ended.

#include <map>
#include <memory>
#include <string>

#include "app/profile/about_you_data.h"
#include "app/scenes/input_disable_port.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "persistence/cloud/scene_ports.h"
#include "popups/tutorial_manager_port.h"
#include "tutorials/tutorial_manager.h"
#include "views/tutorials/tutorial_dialog.h"
#include "views/tutorials/tutorial_pointers.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class TutorialManagerView final : public host::Behaviour, public persistence::ITutorialManagerView {
 public:
  static constexpr const char* QuitConfirmScreenName = "tutorial_quit_confirm";
  static constexpr const char* QuitTitleKey = "quit_tutorial";
  static constexpr const char* QuitBodyKey = "tutorial_quit_confirm";
  static constexpr const char* NoViewToInitializeLog = "There is no view to initialize for ";
  static constexpr const char* NoViewToDeinitializeLog = "There is no view to deinitialize for ";

  // Set in the scene.
  host::Ref<TutorialArrowPointer> _tutorialArrowPointer;
  host::Ref<TutorialTappingPointer> _tutorialTappingPointer;
  host::Ref<TutorialSwipingPointer> _tutorialSwipingPointer;
  host::Ref<TutorialDialog> _tutorialDialog;
  // The view of each tutorial type; the per-tutorial views join with their tutorials.
  std::map<foundation::TutorialType, host::Ref<TutorialViewBase>> _tutorialViews;

  struct Services {
    popups::ITutorialManagerCharacter* tutorialCharacter = nullptr;  // the dialog follows it
    host::Camera* uiCamera = nullptr;
    popups::PopupManagerView* popupManagerView = nullptr;
    ui::IIslandsManagerView* islandsManagerView = nullptr;
    popups::HUDRegionUpdater* hudRegionUpdater = nullptr;
    HUDView* hudView = nullptr;
    app::IInputDisableRequestHandler* inputDisableRequestHandler = nullptr;
    app::AboutYouData* aboutYouData = nullptr;
    app::IDialogManager* dialogManager = nullptr;
  };
  // Once, by the game scene; the manager must outlive the view or expire (its Lifetime).
  void Initialize(tutorials::TutorialManager& tutorialManager, const Services& services);

  // Bound in the scene to the dialog's quit button.
  void OnQuitTutorialClicked();

  void RegisterBlocker(const void* blocker) override;
  void UnregisterBlocker(const void* blocker) override;

  TutorialArrowPointer* ArrowPointer() const { return _tutorialArrowPointer.get(); }
  TutorialTappingPointer* TappingPointer() const { return _tutorialTappingPointer.get(); }
  TutorialSwipingPointer* SwipingPointer() const { return _tutorialSwipingPointer.get(); }
  TutorialDialog* Dialog() const { return _tutorialDialog.get(); }
  const TutorialViewDependencies& Dependencies() const { return _tutorialViewDependencies; }
  bool IsInitialized() const { return Manager() != nullptr; }

  // The manager view's scene tree: the dialog and the three pointers with stand-in art, under
  // `parent` (the UI canvas), hidden; no tutorial views.
  static TutorialManagerView& Build(host::GameObject& parent, host::Canvas* referenceCanvas);

 protected:
  void OnDestroy() override;

 private:
  tutorials::TutorialManager* Manager() const { return _lifetime.expired() ? nullptr : _tutorialManager; }
  TutorialViewBase* ViewOf(foundation::TutorialType type) const;
  void OnTutorialStarted(tutorials::Tutorial& tutorial);
  void OnTutorialEnded(tutorials::Tutorial& tutorial);

  tutorials::TutorialManager* _tutorialManager = nullptr;
  std::weak_ptr<const void> _lifetime;
  TutorialViewDependencies _tutorialViewDependencies;
  host::EventSubscription<tutorials::Tutorial&> _started, _stopped, _finished;
};

}  // namespace fernwake::views

#pragma once
// The advisor who talks the player through the tutorials: a character picture that slides in at
// one of four screen positions, a speech bubble with the text and an optional name, an optional
// darkening overlay that blocks the island, and continue, quit and skip buttons. It belongs to the
// tutorial manager's view (tutorials subsystem), not to the popup queue; every tutorial view shows
// and hides it. Between showings its object is inactive.
//
// Advisor, bubble and overlay each animate in and out with their own tweener; a part counts as
// showing once its in-animation has finished. A new text at the same position plays the bubble out
// and in again; a new position plays the advisor out, then in at the new position, then the
// bubble. Continue while something is still arriving completes the animations at once (ShowNow);
// otherwise it hides the dialog and runs the continue callback, which runs at most once per
// showing: every hide clears it. The skip button finishes the running tutorial.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "popups/tutorial_manager_port.h"
#include "ui/tweening/tweener.h"
#include "views/tutorials/tutorial_advisor_view.h"

namespace fernwake::views {

class TutorialDialog : public host::Behaviour {
 public:
  using Action = std::function<void()>;
  static constexpr const char* ScreenName = "tutorial_dialog";
  static constexpr const char* DefaultContinueKey = "continue_message_simple";

  // Authored.
  std::vector<host::Ref<TutorialAdvisorView>> _advisorPositions;
  host::Ref<host::Image> _overlayImage;
  host::Ref<ui::tweening::Tweener> _overlayTweener;

  // Once, by the tutorial manager's view; none without a tutorial manager (then the skip does
  // nothing and the advisor keeps the authored picture).
  void Initialize(popups::ITutorialManagerCharacter* tutorialManager);

  // Shows the text at the position with the options of this showing. A character override shows
  // that character for this showing only.
  void Show(foundation::LocalizedString bodyText, AdvisorPositionType position, bool useOverlay,
            bool useContinueButton, bool useQuitButton, bool showCharacter, Action continueCallback,
            foundation::LocalizedString characterName,
            std::optional<foundation::TutorialCharacterType> characterOverride = std::nullopt,
            int32_t dialogYOffset = 0, foundation::LocalizedString continueButtonText = nullptr,
            bool useSkipButton = false);
  // Plays everything out.
  void Hide();

  // Bound in the scene.
  void OnContinueClicked();
  void OnOverlayClicked();

  // The tutorial manager's character; Unknown without a manager.
  foundation::TutorialCharacterType TutorialCharacterType() const;
  TutorialAdvisorView* CurrentAdvisorView() const { return _currentTutorialAdvisorView.get(); }
  bool IsAdvisorShowing() const { return _isAdvisorShowing; }
  bool IsDialogShowing() const { return _isDialogShowing; }
  bool IsOverlayShowing() const { return _isOverlayShowing; }
  foundation::TutorialCharacterType LastSetTutorialCharacterType() const { return _lastSetTutorialCharacterType; }

  // The dialog's scene tree with stand-in art: the overlay and one advisor view per position
  // (Left, Right, BottomRight, TopRight), under `parent`.
  static TutorialDialog& Build(host::GameObject* parent = nullptr);

 protected:
  void OnDestroy() override;

 private:
  void SetTutorialCharacterContent(foundation::TutorialCharacterType character, bool show);
  void ShowStep(AdvisorPositionType position);
  void ShowAdvisor(AdvisorPositionType position);
  void SetAdvisorPosition(AdvisorPositionType position);
  void HideAdvisor();
  void ShowDialog();
  void HideDialog();
  void ShowOverlay();
  void HideOverlay();
  void ShowNow();
  void AnimatedHide();
  void InstantHide();
  void SetContinueText(TutorialAdvisorView& view);
  void Subscribe(TutorialAdvisorView& view);
  void Unsubscribe();
  void OnAdvisorTweenerFinished(ui::tweening::Tweener& tweener);
  void OnDialogTweenerFinished(ui::tweening::Tweener& tweener);
  void OnOverlayTweenerFinished(ui::tweening::Tweener& tweener);
  void OnSkip();

  popups::ITutorialManagerCharacter* _tutorialManager = nullptr;
  std::weak_ptr<const void> _tutorialManagerLifetime;
  host::Ref<TutorialAdvisorView> _currentTutorialAdvisorView;
  std::optional<AdvisorPositionType> _newPositionType;

  // Pending content: the body and continue texts are cleared once shown.
  foundation::LocalizedString _dialogText;
  foundation::LocalizedString _continueButtonText;
  foundation::LocalizedString _characterName;
  Action _continueCallback;

  // Options of the current showing.
  bool _useOverlay = false;
  bool _useContinueButton = false;
  bool _useQuitButton = false;
  bool _useSkipButton = false;
  int32_t _dialogYOffset = 0;

  bool _isAdvisorShowing = false;
  bool _isDialogShowing = false;
  bool _isOverlayShowing = false;
  foundation::TutorialCharacterType _lastSetTutorialCharacterType = foundation::TutorialCharacterType::Unknown;

  host::EventSubscription<foundation::TutorialCharacterType, bool> _characterChanged;
  host::EventSubscription<ui::tweening::Tweener&> _overlayFinished;
  host::EventSubscription<ui::tweening::Tweener&> _advisorFinished;
  host::EventSubscription<ui::tweening::Tweener&> _dialogFinished;
  host::EventSubscription<> _skip;
};

}  // namespace fernwake::views

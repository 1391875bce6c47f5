#pragma once
// One pose of the advisor character inside the tutorial dialog: the character's picture with its
// appear animation, the speech bubble with its own, the continue, quit and skip buttons and the
// name plate. The dialog holds one per screen position and drives the animations; this view only
// snaps them (Show, Hide) and raises TutorialSkipEvent from its skip button.

#include <cstdint>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/layout_group.h"
#include "host/ui/rect_transform.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

enum class AdvisorPositionType : int32_t { Left = 0, Right = 1, BottomRight = 2, TopRight = 3 };

class TutorialAdvisorView : public host::Behaviour {
 public:
  // Authored.
  AdvisorPositionType _positionType = AdvisorPositionType::Left;
  host::Ref<host::RectTransform> _advisor;
  host::Ref<host::Image> _advisorImage;
  host::Ref<ui::tweening::Tweener> _advisorTweener;
  host::Ref<ui::VRNText> _dialogBodyText;
  host::Ref<ui::tweening::Tweener> _dialogTweener;
  host::Ref<host::LayoutGroup> _dialogLayoutGroup;
  host::Ref<ui::buttons::VRNButton> _continueButton;
  host::Ref<ui::VRNText> _continueButtonText;
  host::Ref<host::GameObject> _quitButton;
  host::Ref<ui::buttons::VRNButton> _skipButton;
  // May be absent.
  host::Ref<ui::VRNText> _advisorNameText;
  host::Ref<host::GameObject> _advisorNameObject;

  AdvisorPositionType PositionType() const { return _positionType; }
  ui::tweening::Tweener* AdvisorTweener() const { return _advisorTweener.get(); }
  ui::tweening::Tweener* DialogTweener() const { return _dialogTweener.get(); }

  // Hides.
  void Initialize();
  // Both animations stopped at their end: advisor and bubble fully shown at once.
  void Show();
  // Both stopped at their start: hidden.
  void Hide();
  // The speech bubble's bottom padding.
  void SetDialogYOffset(int32_t offset);
  // Bound to the skip button.
  void SkipTutorial() { TutorialSkipEvent.Raise(); }

  host::Event<> TutorialSkipEvent;
};

}  // namespace fernwake::views

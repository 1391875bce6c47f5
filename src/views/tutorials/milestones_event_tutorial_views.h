#pragma once
// The views of the two milestone event tutorials. Both follow the event popup through its port:
// they redraw when its reward animations start and end (a step over the popup waits for them), and
// a step over the popup is drawn only while the popup on top shows the tutorial's own event. Each
// step is one advisor dialog and at most one arrow at the HUD's event button or at a part of the
// popup. A part the popup does not offer (its mask is missing or not shown) is logged once per run
// and the step is drawn without its pointer. The Zuder Adazuv view also hands the popup's tab
// switches of its event to the tutorial.

#include <set>
#include <string>

#include "app/scenes/input_disable_port.h"
#include "foundation/text/localized_string.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "tutorials/milestones_event_tutorials.h"
#include "views/milestones/milestones_event_popup.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class TutorialManagerView;

// What both event views share: the event popup, the texts that name the event, and the dialog and
// arrow as the event steps use them.
template <class T>
class MilestonesEventTutorialView : public TutorialView<T> {
 public:
  static constexpr const char* CharacterNameKey = "character_corvel";

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  void Hide() override;
  // The event popup is there, shows an event, and that event is the tutorial's.
  bool CorrectPopupOpened() const;
  bool TopPopupIs(app::PopupType type) const;
  bool NoPopupShows() const;
  // The popup of the tutorial's event is on top and still.
  bool EventPopupOnTopAndStill() const;
  // Outro: over the still event popup, or with no popup at all.
  bool OutroCanShow() const;
  IMilestonesEventPopupView* EventPopup() const;
  // The popup's scene object, for subscriptions that end with it.
  host::Object* EventPopupObject() const { return _milestonesEventPopupObject.get(); }

  foundation::LocalizedString EventTitle() const;
  foundation::LocalizedString EventDescription() const;
  foundation::LocalizedString CurrencyName() const;

  // continueLabel none: the dialog's own label. Without continue the dialog has no continue button.
  void ShowDialog(foundation::LocalizedString text, AdvisorPositionType position, bool overlay, bool withContinue,
                  foundation::LocalizedString continueLabel, bool skip, foundation::TutorialCharacterType character);
  // The arrow at the mask; `what` names the part when the mask is missing.
  void Point(host::RectTransform* mask, const char* what, bool hideArrow, float rotation = 0,
             std::optional<host::Vector3> offset = std::nullopt);
  // The steps both event tutorials draw alike.
  void PointAtFirstCollectableReward(IMilestonesEventPopupView* popup);
  void ShowGoldPassLine(IMilestonesEventPopupView* popup);
  void ShowOutroLine();

 private:
  void OnPopupAnimation() { this->UpdateTutorialVisibility(); }

  IMilestonesEventPopupView* _milestonesEventPopup = nullptr;
  host::Ref<host::Object> _milestonesEventPopupObject;
  host::EventSubscription<> _animationStarted, _animationCompleted;
  std::set<std::string> _reportedMissing;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class ZovUzidEventTutorialView final : public MilestonesEventTutorialView<tutorials::ZovUzidEventTutorial> {
 protected:
  bool CanShow() override;
  void Show() override;
};

class ZuderAdazuvEventTutorialView final : public MilestonesEventTutorialView<tutorials::ZuderAdazuvEventTutorial> {
 public:
  static constexpr host::Vector3 TabPointerOffset{0, 40, 0};
  static constexpr float TabPointerRotation = 180;

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool CanShow() override;
  void Show() override;

 private:
  void OnContentChanged(MilestonesEventTab tab);
  host::EventSubscription<MilestonesEventTab> _contentChanged;
};

// The two views under `parent`, listed in the manager view for their types.
void AddMilestonesEventTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views

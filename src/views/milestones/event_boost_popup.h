#pragma once
// The popup of one video-ad boost of a milestone event, opened from the HUD's boost buttons. For a
// running boost it counts down the time left over an OK button; for a boost the event offers now
// it has a watch-video button that starts it. It closes by itself when the boost it shows ends or
// is cancelled, when the event leaves Active, after a watched video and when the app is sent to the
// background: what it described may no longer hold when the player returns.

#include <memory>
#include <optional>
#include <string>

#include "app/popups/event_boost_popup_requests.h"
#include "economy/boosts/boost.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "milestones/ports/milestones_events.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/vrn_button.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/routine_action_view.h"
#include "ui/widgets/event_image.h"
#include "views/hud/guarded_routine_action.h"

namespace fernwake::milestones {
class MilestonesEventBoostsModule;
}

namespace fernwake::views {

class EventBoostPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::EventBoostPopup;
  static constexpr const char* ScreenName = "boost_popup";
  static constexpr const char* PartyBoostKey = "fiesta_boost$1";

  enum class Form { None, Running, Available };

  // Authored.
  host::Ref<ui::widgets::EventImage> _eventImage;
  host::Ref<ui::timers::RoutineActionView> _timerView;
  host::Ref<host::GameObject> _doubleDurationBadge;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<host::GameObject> _okButtonObject;
  host::Ref<ui::buttons::VRNButton> _okButton;
  host::Ref<ui::buttons::WatchVideoButton> _watchVideoButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;

  Form ShownForm() const { return _form; }
  milestones::IMilestonesEvent* MilestonesEvent() const;
  void OnWatchVideoClicked();

  static EventBoostPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClose(bool instant) override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;

 private:
  bool ShowRunning(const app::EventBoostActivePopupRequest& request);
  bool ShowAvailable(const app::EventBoostAvailablePopupRequest& request);
  // Keeps the event and follows its state; false when it is no milestone event.
  bool HoldEvent(milestones::IMilestonesEvent* event);
  void ShowTexts(foundation::BoostType type, bool running);
  milestones::MilestonesEventBoostsModule* BoostsModule() const;
  void CloseAnimated();
  void CleanUp();

  popups::PopupModel* _model = nullptr;
  Form _form = Form::None;
  host::LifetimePtr<milestones::IMilestonesEvent> _event;
  std::weak_ptr<economy::IEventBoost> _boost;
  GuardedRoutineAction _process;
  host::EventSubscription<foundation::IRoutineAction&> _boostCompleted;
  host::EventSubscription<foundation::IRoutineAction&> _boostCancelled;
  host::EventSubscription<events::IEventBase&> _eventStateChanged;
  host::EventSubscription<> _okClicked;
  // Expires with the view, so that a video answered after it went touches nothing.
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::views

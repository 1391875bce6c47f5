/*
 * Shows one event boost in one of two forms, chosen by the type of the request. OnPopupOpen clears
 * the last showing, then ShowRunning or ShowAvailable takes hold of the event through HoldEvent
 * before filling texts and buttons, because ShowTexts and BoostsModule both read _event. Changes
 * in the event's state, the end of the boost's process, a watched video and an app pause lead to
 * CloseAnimated. CleanUp brings the popup back to Form::None; it runs before an opening, after a
 * failed one, on close and on destroy.
 */
#include "views/milestones/event_boost_popup.h"

#include <utility>

#include "events/model/event_base.h"
#include "events/texts/event_utils.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "ui/ports/content.h"
#include "views/economy/template_parts.h"

namespace fernwake::views {

using foundation::Localization;

void EventBoostPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _model = &model;
  // Initialize can run again on the same view; without the Active check a second subscription
  // would make one press call OnCloseClicked twice.
  if (_okButton && !_okClicked.Active())
    _okClicked = host::EventSubscription<>::WhileAlive(*_okButton, _okButton->onClick,
                                                       {static_cast<popups::Popup*>(this), &popups::Popup::OnCloseClicked});
}

milestones::IMilestonesEvent* EventBoostPopup::MilestonesEvent() const { return _event.get(); }

// Gives null both when no event is held and when its module is of another type, so callers need a
// single null check.
milestones::MilestonesEventBoostsModule* EventBoostPopup::BoostsModule() const {
  milestones::IMilestonesEvent* event = _event.get();
  return event != nullptr ? dynamic_cast<milestones::MilestonesEventBoostsModule*>(event->BoostsModule()) : nullptr;
}

void EventBoostPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  // ShowAvailable doesn't touch the process subscriptions, so one left from an earlier running
  // boost could close this showing.
  CleanUp();
  if (_titleText) _titleText->SetLocalizedString(Localization::Key(PartyBoostKey));
  bool shown = true;
  if (auto* running = dynamic_cast<const app::EventBoostActivePopupRequest*>(request.get()))
    shown = ShowRunning(*running);
  else if (auto* available = dynamic_cast<const app::EventBoostAvailablePopupRequest*>(request.get()))
    shown = ShowAvailable(*available);
  // The boost or its event went while the request waited: nothing left to explain.
  if (!shown) {
    // HoldEvent may already have stored the event and subscribed to it before the opening failed,
    // for example when the event is no longer Active.
    CleanUp();
    ClosePopup(true);
  }
}

// True needs an object that is both a milestones event and an IEventBase and is Active now. A null
// event fails the casts and gives false. For an event that isn't Active the pointer and the
// subscription are already set when false is returned; OnPopupOpen's CleanUp drops them.
bool EventBoostPopup::HoldEvent(milestones::IMilestonesEvent* event) {
  auto* milestonesEvent = dynamic_cast<milestones::IMilestonesEvent*>(event);
  auto* eventBase = dynamic_cast<events::IEventBase*>(event);
  if (milestonesEvent == nullptr || eventBase == nullptr) return false;
  _event = host::LifetimePtr<milestones::IMilestonesEvent>(*milestonesEvent, milestonesEvent->MilestonesLifetime());
  _eventStateChanged = host::EventSubscription<events::IEventBase&>::WhileAlive(
      eventBase->Lifetime(), eventBase->StateChangedEvent, [this](events::IEventBase& changed) {
        if (changed.State() != events::EventState::Active) CloseAnimated();
      });
  // The subscription covers later changes, so the state at the moment of opening has to be read
  // here.
  return eventBase->State() == events::EventState::Active;
}

// Shows nothing until the boost, its process and its event have passed their checks, so a false
// return leaves at most what HoldEvent stored.
bool EventBoostPopup::ShowRunning(const app::EventBoostActivePopupRequest& request) {
  std::shared_ptr<economy::IEventBoost> boost = request.EventBoost();
  // A null boost gives a null base, so the test below also covers the use of boost further down.
  auto* base = dynamic_cast<economy::IBoost*>(boost.get());
  if (base == nullptr || !base->Process().IsRunning()) return false;
  auto* organizer = dynamic_cast<events::EventOrganizer*>(boost->EventOrganizer());
  // Without an organizer this stays null, and HoldEvent then refuses it.
  events::IEventBase* running = organizer != nullptr ? organizer->Event() : nullptr;
  if (!HoldEvent(dynamic_cast<milestones::IMilestonesEvent*>(running))) return false;
  _form = Form::Running;
  _boost = boost;
  // The popup doesn't keep the boost alive: the process belongs to it, and the subscriptions and
  // the timer binding are tied to this weak pointer instead.
  const std::weak_ptr<const void> boostAlive = std::weak_ptr<economy::IEventBoost>(boost);
  foundation::RoutineAction& process = base->Process();
  _boostCompleted = host::EventSubscription<foundation::IRoutineAction&>::WhileAlive(
      boostAlive, process.CompletedEvent, [this](foundation::IRoutineAction&) { CloseAnimated(); });
  _boostCancelled = host::EventSubscription<foundation::IRoutineAction&>::WhileAlive(
      boostAlive, process.CancelledEvent, [this](foundation::IRoutineAction&) { CloseAnimated(); });
  ShowTexts(base->BoostType(), true);
  if (_timerView) {
    // The timer view gets the address of the member _process, not of the boost's own process, so
    // its pointer stays valid after the boost is gone. Bind comes first so that Show finds the
    // process in place.
    _process.Bind(&process, boostAlive);
    _timerView->Show(&_process, true);
  }
  if (_okButtonObject) _okButtonObject->SetActive(true);
  // The template puts both buttons in the same place, so the form that shows one must hide the
  // other.
  if (_watchVideoButton) {
    _watchVideoButton->Hide();
    _watchVideoButton->gameObject().SetActive(false);
  }
  return true;
}

// There is no process to follow yet: _boost and the two process subscriptions stay empty, and just
// the event's state, a watched video or an app pause closes this form by itself.
bool EventBoostPopup::ShowAvailable(const app::EventBoostAvailablePopupRequest& request) {
  if (!HoldEvent(request.MilestonesEvent())) return false;
  _form = Form::Available;
  ShowTexts(request.BoostType(), false);
  if (_timerView) _timerView->Hide(true);
  if (_okButtonObject) _okButtonObject->SetActive(false);
  if (_watchVideoButton) {
    // Works only after HoldEvent, since BoostsModule reads _event. A missing module or ads manager
    // ends in the branch that hides the button.
    milestones::MilestonesEventBoostsModule* module = BoostsModule();
    app::BaseVideoAdsManager* videos = module != nullptr ? module->VideoAdsManager() : nullptr;
    app::PopupManager* popups = PopupManager();
    if (videos != nullptr && popups != nullptr) {
      _watchVideoButton->Initialize(*videos, *popups, [this] { OnWatchVideoClicked(); });
      _watchVideoButton->gameObject().SetActive(true);
      _watchVideoButton->Show();
    } else {
      // Without a video budget there is nothing the button could start.
      _watchVideoButton->Hide();
      _watchVideoButton->gameObject().SetActive(false);
    }
  }
  return true;
}

// Needs the event held by HoldEvent and changes nothing without it. The running flag picks between
// the active and the available wording for the same boost type.
void EventBoostPopup::ShowTexts(foundation::BoostType type, bool running) {
  milestones::IMilestonesEvent* event = _event.get();
  auto* eventBase = dynamic_cast<events::EventBase*>(event);
  if (event == nullptr || eventBase == nullptr) return;
  if (_descriptionText) {
    foundation::LocalizedString format;
    // A lookup that throws is logged and leaves format empty, so a boost type without a
    // description doesn't stop the popup from opening.
    try {
      format = running ? foundation::EnumExtensions::GetActiveDescriptionFormat(type)
                       : foundation::EnumExtensions::GetAvailableDescriptionFormat(type);
    } catch (const std::exception& error) {
      host::EngineLog::Error(std::string("[EventBoostPopup] ") + error.what());
    }
    // The format takes the boost's name as argument 0 and the event's currency name as argument 1.
    // An empty format blanks the label, which would otherwise keep the text of the last boost.
    if (format)
      _descriptionText->SetLocalizedString(Localization::Format(
          format, {Localization::Key(PartyBoostKey),
                   events::EventUtils::GetCurrencyName(*eventBase, event->MilestonesEventCurrency())}));
    else
      _descriptionText->SetLocalizedString(Localization::Literal(""));
  }
  if (_eventImage) _eventImage->Initialize(event->EventAsset(), ui::RequestableAssetEventUtilities::GetBoostBanner(type));
  // Set in both directions, since the same view may have shown the badge for an earlier event.
  if (_doubleDurationBadge) {
    milestones::MilestonesEventBoostsModule* module = BoostsModule();
    _doubleDurationBadge->SetActive(module != nullptr && module->HasDoubleDurationBoosts());
  }
}

// Starts the video through the module. The press is ignored in the running form, without a module
// and once closing has begun.
void EventBoostPopup::OnWatchVideoClicked() {
  milestones::MilestonesEventBoostsModule* module = BoostsModule();
  if (_form != Form::Available || module == nullptr || !IsOpen() || IsClosing()) return;
  // The video may be answered after this view is destroyed, so the callback tests this token
  // before it reads anything through this.
  std::weak_ptr<const void> alive = _lifetime.Get();
  // Holding the shared pointer keeps the request alive, so no later request can have the same
  // address. If the popup was reopened for another boost meanwhile, Request() differs and that
  // showing stays open.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  module->WatchVideo([this, alive, shown] {
    if (alive.expired() || Request() != shown) return;
    CloseAnimated();
  });
}

// Acts on the pause alone; coming back needs nothing, as the popup has begun to close by then.
void EventBoostPopup::OnAppPause(bool paused) {
  if (paused) CloseAnimated();
}

// Several reasons can arrive together, such as a boost completing as its event ends; just the
// first one closes the popup.
void EventBoostPopup::CloseAnimated() {
  if (!IsOpen() || IsClosing()) return;
  ClosePopup(false);
}

// Can run any number of times and with parts missing, which OnDestroy after a normal close relies
// on. It leaves _okClicked alone, because that subscription is made in Initialize and has to serve
// later openings.
void EventBoostPopup::CleanUp() {
  _eventStateChanged.Reset();
  if (_eventImage) _eventImage->Deinitialize();
  // The timer view reads through _process, so it is hidden before the binding is taken away.
  if (_timerView) _timerView->Hide(true);
  _process.Unbind();
  _boostCompleted.Reset();
  _boostCancelled.Reset();
  if (_watchVideoButton) {
    _watchVideoButton->Hide();
    _watchVideoButton->gameObject().SetActive(false);
  }
  _boost.reset();
  _event.reset();
  _form = Form::None;
}

// With the subscriptions gone and the form at None, nothing that happens during the close can ask
// for another one or start a video.
void EventBoostPopup::OnPopupClose(bool instant) {
  CleanUp();
  Popup::OnPopupClose(instant);
}

// The view can be destroyed without having been closed, so the cleanup is repeated here before the
// timer view and the OK subscription go for good.
void EventBoostPopup::OnDestroy() {
  CleanUp();
  if (_timerView) _timerView->Deinit();
  _okClicked.Reset();
  Popup::OnDestroy();
}

// ---- template (stand-in art) ----

EventBoostPopup& EventBoostPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("EventBoostPopup", {860, 1100});
  auto& popup = frame.root.Add<EventBoostPopup>();
  popups::AttachFrame(popup, frame);
  popup._defaultMatchWidthOrHeightValue = 1.0f;
  host::GameObject& panel = frame.panel;
  popup._titleText = &parts::Label("Title", panel, {700, 90}, {0, 470});
  host::Image& banner = parts::Picture("Banner", panel, {780, 380}, {0, 210});
  popup._eventImage = &banner.gameObject().Add<ui::widgets::EventImage>(&banner);
  popup._doubleDurationBadge = &parts::Picture("DoubleDurationBadge", panel, {120, 120}, {330, 340}).gameObject();
  popup._doubleDurationBadge->SetActive(false);
  popup._descriptionText = &parts::Label("Description", panel, {760, 200}, {0, -80});
  ui::VRNText& timerLabel = parts::Label("Timer", panel, {400, 60}, {0, -230});
  popup._timerView = &timerLabel.gameObject().Add<ui::timers::RoutineActionView>(
      ui::timers::RoutineActionView::Settings{.timerLabel = &timerLabel});

  ui::VRNText* okLabel = nullptr;
  ui::buttons::VRNButton& ok = parts::Button("OkButton", panel, okLabel, {360, 120}, {0, -420}, "ok");
  popup._okButton = &ok;
  popup._okButtonObject = &ok.gameObject();

  // Button fills this pointer in; settings.defaultText dereferences it below, so the button has to
  // be made first.
  ui::VRNText* videoLabel = nullptr;
  ui::buttons::VRNButton& video = parts::Button("WatchVideoButton", panel, videoLabel, {420, 130}, {0, -420}, "watch_video");
  ui::buttons::WatchVideoButtonSettings settings;
  settings.button = &video;
  settings.defaultIcon = &parts::Picture("VideoIcon", video.gameObject(), {60, 60}, {-150, 0}).gameObject();
  // The spinner takes the same spot as the video icon and starts hidden, so the two don't overlap.
  host::GameObject& spinner = parts::Picture("Spinner", video.gameObject(), {60, 60}, {-150, 0}).gameObject();
  spinner.SetActive(false);
  settings.spinnerIcon = &spinner;
  settings.defaultText = &videoLabel->gameObject();
  auto& watchVideo = video.gameObject().Add<ui::buttons::WatchVideoButton>(settings);
  // A click asks the budget for an ad (or brings the no-video notice).
  video.onClick.Subscribe({&watchVideo, &ui::buttons::WatchVideoButton::OnClicked});
  popup._watchVideoButton = &watchVideo;
  video.gameObject().SetActive(false);

  auto& close = popups::parts::Button("CloseButton", panel, {100, 100}, {380, 500}, "");
  // The cast gives the pointer the type that declares OnCloseClicked, as the OK subscription in
  // Initialize does.
  close.onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

popups::PopupTemplate EventBoostPopup::Template() {
  return popups::PopupTemplate::Of<EventBoostPopup>(&EventBoostPopup::Build);
}

}  // namespace fernwake::views

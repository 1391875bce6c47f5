/*
 * Shows the state of a rewards theater and lets the player watch a video from it. The popup reads
 * the manager through a lifetime pointer, and UpdateVisuals redraws everything from the manager's
 * present state, so the event handlers carry no data of their own. The progress bar sees the chain
 * through MovieTheaterMilestones, which wraps the milestones in adapters. Manager events are
 * followed only between OnPopupOpen and OnPopupClosed, while the button clicks stay wired until
 * OnDestroy. Build makes the object tree in code and fills the references that the other methods
 * check before use.
 */
#include "views/ads/movie_theater_popup.h"

#include <functional>
#include <string>

#include "foundation/text/localization.h"
#include "popups/popup_model.h"
#include "ui/currency/currency_views.h"
#include "views/economy/template_parts.h"

namespace fernwake::views {

using foundation::Localization;

// ---------------------------------------------------------------- the milestones' port

MovieTheaterMilestones::Milestone::Milestone(const std::shared_ptr<ads::MovieTheaterMilestone>& milestone)
    : _milestone(milestone) {
  // Passes the milestone's event on as the adapter's own, so a listener needs to know only the
  // adapter. The handler captures this, which stays valid when the vector grows because each
  // adapter sits in its own unique_ptr.
  _achievedChanged = host::EventSubscription<>::WhileAlive(milestone->Lifetime(), milestone->IsAchievedChangedEvent,
                                                           [this] { AchievedChangedEvent.Raise(); });
}

app::Currency MovieTheaterMilestones::Milestone::Reward() const {
  auto milestone = _milestone.lock();
  // The weak pointer does not keep the milestone alive: once it is gone the reward reads as
  // invalid, and IsAchieved as false.
  return milestone ? milestone->RewardCurrency() : app::Currency::Invalid();
}

bool MovieTheaterMilestones::Milestone::IsAchieved() const {
  auto milestone = _milestone.lock();
  return milestone && milestone->IsAchieved();
}

// The returned pointers are owned by this object. They stay good until a later call finds a
// different chain and clears the adapters, so a caller must not keep them past that call.
std::vector<IMovieTheaterMilestone*> MovieTheaterMilestones::GetCurrentRewardsChain() {
  const ads::MovieTheaterRewardsChain* chain = _manager.GetCurrentRewardsChain();
  const auto* current = chain != nullptr ? &chain->Milestones() : nullptr;
  bool same = current != nullptr && current->size() == _milestones.size();
  // Compares by object, not by content. If a chain of three gives way to another chain of three,
  // the sizes match but the first Shows fails, and the adapters are remade. An unchanged chain
  // keeps its adapters, and with them the listeners on their events.
  for (size_t i = 0; same && i < _milestones.size(); ++i) same = _milestones[i]->Shows((*current)[i]);
  if (!same) {
    // A new chain (or none): the old adapters go, and with them every pin's hold on them.
    _milestones.clear();
    if (current != nullptr)
      for (const auto& milestone : *current) _milestones.push_back(std::make_unique<Milestone>(milestone));
  }
  std::vector<IMovieTheaterMilestone*> list;
  for (const auto& milestone : _milestones) list.push_back(milestone.get());
  return list;
}

// ---------------------------------------------------------------- the popup

void MovieTheaterPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  ads::MovieTheaterManager* manager = model.MovieTheaterManager();
  _manager = manager != nullptr ? host::LifetimePtr<ads::MovieTheaterManager>(*manager)
                                : host::LifetimePtr<ads::MovieTheaterManager>();
  const foundation::LocalizedString theater = Localization::Key("movieTheater");
  if (_openText) _openText->SetLocalizedString(Localization::Format(Localization::Key("the_x_is_open"), {theater}));
  if (_closedText) _closedText->SetLocalizedString(Localization::Format(Localization::Key("the_x_is_closed"), {theater}));
  if (manager != nullptr) {
    _milestones = std::make_unique<MovieTheaterMilestones>(*manager);
    if (_progressBar) _progressBar->Initialize(*_milestones);
    if (_watchVideoButton && model.GamePopupManager() != nullptr)
      _watchVideoButton->Initialize(manager->VideoAdsManager(), *model.GamePopupManager(),
                                    [this] { OnWatchVideoClicked(); });
  }
  // Clicks are wired on the first call only. A later Initialize still refreshes the manager, the
  // texts and the bar above, but wiring again would run each handler twice per click.
  if (!_clicks.empty()) return;
  if (_watchVideoButtonButton && _watchVideoButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_watchVideoButtonButton, _watchVideoButtonButton->onClick,
                                                            {_watchVideoButton.get(),
                                                             &ui::buttons::WatchVideoButton::OnClicked}));
  if (_closeButton)
    _clicks.push_back(host::EventSubscription<>::WhileAlive(*_closeButton, _closeButton->onClick,
                                                            {static_cast<popups::Popup*>(this),
                                                             &popups::Popup::OnCloseClicked}));
}

void MovieTheaterPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  // Held while the popup is open so that OnWatchVideoClicked can pass it to the manager; a null
  // request leaves it empty.
  _popupSequence = request ? request->ParentPopupSequence() : nullptr;
  if (_watchVideoButton) _watchVideoButton->Show();
  // Draws the present state once, since the subscriptions below redraw only when something
  // changes.
  UpdateVisuals();
  if (ads::MovieTheaterManager* manager = Manager()) {
    _progressChanged = host::EventSubscription<>::WhileAlive(manager->Lifetime(), manager->ProgressChangedEvent,
                                                             [this] { UpdateVisuals(); });
    _canWatchVideoChanged = host::EventSubscription<>::WhileAlive(
        manager->Lifetime(), manager->CanWatchVideoChangedEvent(), [this] { UpdateVisuals(); });
  }
}

// False without a manager, with no chains at all, or once all chains are completed. UpdateVisuals
// tells these cases apart again for the countdown.
bool MovieTheaterPopup::ShowsOpen() const {
  ads::MovieTheaterManager* manager = Manager();
  return manager != nullptr && !manager->CompletedAllRewardsChains() && manager->HasRewardsChains();
}

void MovieTheaterPopup::UpdateVisuals() {
  ads::MovieTheaterManager* manager = Manager();
  const bool open = ShowsOpen();
  if (_openVisuals) _openVisuals->SetActive(open);
  if (_closedVisuals) _closedVisuals->SetActive(!open);
  if (manager != nullptr) manager->GetCurrentRewardsChain();
  if (_progressBar) _progressBar->UpdateVisuals();
  // The countdown only means something when the reset reopens the theater.
  const bool countdown = manager != nullptr && !open && manager->HasRewardsChains();
  // With chains that are all completed, the theater is closed and the countdown shows. With no
  // chains or no manager it is closed as well, but the container is hidden and the timer stopped.
  if (_resetTimerContainer) _resetTimerContainer->SetActive(countdown);
  if (ui::timers::DateTimeTimerView* timer = _resetTimer.get()) {
    if (countdown)
      timer->StartTimer(manager->NextRewardsChainResetUTCDateTime(), true, nullptr);
    else
      timer->StopTimer();
  }
  if (ui::tweening::Tweener* highlight = _watchButtonHighlight.get()) {
    if (manager != nullptr && manager->VideoReady()) {
      // This method runs on every progress or availability event, so a highlight already playing
      // is left alone; restarting it would make the animation jump back to its beginning each
      // time.
      if (!highlight->IsPlaying()) highlight->PlayFromStart();
    } else {
      highlight->StopAndReset(false);
    }
  }
}

void MovieTheaterPopup::OnWatchVideoClicked() {
  if (ads::MovieTheaterManager* manager = Manager()) manager->WatchVideo(_popupSequence);
}

void MovieTheaterPopup::OnPopupClosed() {
  if (_watchVideoButton) _watchVideoButton->Hide();
  // Without these resets a closed popup would go on redrawing itself on manager events.
  // OnPopupOpen subscribes again.
  _progressChanged.Reset();
  _canWatchVideoChanged.Reset();
  _popupSequence.reset();
  Popup::OnPopupClosed();
}

void MovieTheaterPopup::OnDestroy() {
  _progressChanged.Reset();
  _canWatchVideoChanged.Reset();
  // Closing leaves the clicks in place because Initialize wires them only while the list is empty;
  // they are dropped here.
  _clicks.clear();
  Popup::OnDestroy();
}

namespace {

// Makes one pin with its reward view and balloon. Build passes this function to the bar's pin
// template instead of a finished pin.
MovieTheaterMilestonePin& BuildMilestonePin() {
  host::GameObject& root = host::GameObject::Create("MilestonePin");
  auto& pin = root.Add<MovieTheaterMilestonePin>();
  auto& view = parts::Element("Reward", root, {90, 90}).Add<ui::CurrencyView>();
  view._amountText = &parts::Label("Amount", view.gameObject(), {90, 40});
  pin._currencyView = &view;
  pin._balloon = &parts::Element("Balloon", root, {100, 100});
  return pin;
}

}  // namespace

MovieTheaterPopup& MovieTheaterPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("MovieTheaterPopup", {1000, 1000});
  auto& popup = frame.root.Add<MovieTheaterPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  host::GameObject& open = parts::Element("Open", panel, {900, 120}, {0, 400});
  popup._openVisuals = &open;
  popup._openText = &parts::Label("OpenText", open, {900, 100});
  // Has the same size and position as the open element. They can share the spot because
  // UpdateVisuals activates exactly one of them.
  host::GameObject& closed = parts::Element("Closed", panel, {900, 120}, {0, 400});
  popup._closedVisuals = &closed;
  popup._closedText = &parts::Label("ClosedText", closed, {900, 100});

  host::GameObject& barRoot = parts::Element("Milestones", panel, {860, 160}, {0, 150});
  auto& bar = barRoot.Add<MovieTheaterMilestonesProgressBar>();
  auto& progress = parts::Element("Progress", barRoot, {700, 50}, {-60, 0}).Add<popups::CardProgressBar>();
  progress._fillImage = &parts::Element("Fill", progress.gameObject(), {700, 50}).Add<host::Image>();
  bar._progressBar = &progress;
  // Uses the bar's width (700) and x offset (-60), so a horizontal position means the same on the
  // pins' container as on the bar.
  bar._milestonesContainer = &parts::Element("Pins", barRoot, {700, 100}, {-60, 70});
  bar._dummyMilestone = &parts::Element("Dummy", *bar._milestonesContainer, {10, 10});
  auto& final = parts::Element("Final", barRoot, {120, 120}, {370, 0}).Add<ui::CurrencyView>();
  final._amountText = &parts::Label("Amount", final.gameObject(), {120, 50});
  bar._finalMilestoneCurrencyView = &final;
  bar._pinTemplate.emplace("MilestonePin", &BuildMilestonePin);
  popup._progressBar = &bar;

  // Filled in by parts::Button. The watch button's text must be taken from it before the close
  // button is built, because that call reuses the variable.
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& watch = parts::Button("WatchVideoButton", panel, label, {420, 130}, {0, -150}, "watch_video");
  ui::buttons::WatchVideoButtonSettings settings;
  settings.button = &watch;
  settings.defaultIcon = &parts::Picture("VideoIcon", watch.gameObject(), {60, 60}, {-150, 0}).gameObject();
  host::GameObject& spinner = parts::Picture("Spinner", watch.gameObject(), {60, 60}, {-150, 0}).gameObject();
  // The spinner lies on the same spot as the video icon, so it starts hidden to keep the two from
  // overlapping.
  spinner.SetActive(false);
  settings.spinnerIcon = &spinner;
  settings.defaultText = &label->gameObject();
  popup._watchVideoButton = &watch.gameObject().Add<ui::buttons::WatchVideoButton>(settings);
  popup._watchVideoButtonButton = &watch;
  popup._watchButtonHighlight = &parts::ScaleTweener("Highlight", watch.gameObject(), watch.gameObject().transform(),
                                                      1.0f, 1.08f, 0.6f, true);

  host::GameObject& timer = parts::Element("ResetTimer", panel, {500, 70}, {0, -320});
  ui::VRNText& timerLabel = parts::Label("TimerLabel", timer, {500, 70});
  popup._resetTimer =
      &timerLabel.gameObject().Add<ui::timers::DateTimeTimerView>(ui::timers::TimerViewSettings{.timerLabel = &timerLabel});
  popup._resetTimerContainer = &timer;
  popup._closeButton = &parts::Button("CloseButton", panel, label, {90, 90}, {450, 450});
  return popup;
}

popups::PopupTemplate MovieTheaterPopup::Template() {
  return popups::PopupTemplate::Of<MovieTheaterPopup>(std::function<MovieTheaterPopup&()>(&MovieTheaterPopup::Build));
}

}  // namespace fernwake::views

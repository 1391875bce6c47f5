/*
 * Opens an offer, counts down and shows the ad, then reports the result once the request closes.
 * The countdown's end and a click on the countdown button (OnWatchAdClicked, then SkipCountdown)
 * both lead to ShowAd. Its answer puts a watched request into _watchedRequests and closes the
 * popup; OnPopupRequestClosed later looks the request up there to choose the value for the
 * requester's callback. _adsManager is set on opening and dropped on closing, so a null one makes
 * ShowAd and SkipCountdown return at once.
 */
#include "views/economy/rewarded_interstitial_popup.h"

#include <algorithm>
#include <vector>

#include "views/economy/template_parts.h"
#include "host/core/log.h"

namespace fernwake::views {
using namespace economy;

void RewardedInterstitialPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // A filled list means an earlier Initialize has bound the buttons; binding again would make one
  // click run its handler twice.
  if (!_clicks.empty()) return;
  if (_closeButton) {
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_closeButton, _closeButton->onClick,
        {static_cast<popups::ToggleableInteractionPopup*>(this), &popups::ToggleableInteractionPopup::OnCloseClicked}));
  }
  if (_countdownVideoButton && _countdownVideoButtonButton) {
    // The click goes to the countdown button's own component first; that component gets
    // OnWatchAdClicked as its callback in OnPopupOpen.
    _clicks.push_back(host::EventSubscription<>::WhileAlive(
        *_countdownVideoButtonButton, _countdownVideoButtonButton->onClick,
        {_countdownVideoButton.get(), &ui::buttons::WatchCountdownVideoButton::OnClicked}));
  }
}

void RewardedInterstitialPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  ToggleableInteractionPopup::OnPopupOpen(request);
  auto offer = GetRequest<app::RewardedInterstitialPopupRequest>();
  if (!offer) return;
  _videoSource = offer->VideoSource;
  if (_titleText) _titleText->SetLocalizedString(offer->Title);
  if (_descriptionText) _descriptionText->SetLocalizedString(offer->Description);
  _adsManager = offer->RewardedInterstitialAdsManager;
  // Looked up rather than set to false, because a request can be opened again before it closes,
  // and its ad may have been watched the first time.
  _adWatched = std::find(_watchedRequests.begin(), _watchedRequests.end(), request) != _watchedRequests.end();
  _countdown.Reset();
  if (!_adsManager) {
    // Nothing can show the ad: the player may only close the popup, which reports it unwatched.
    host::EngineLog::Error("[RewardedInterstitialPopup] Opened without an ad budget");
    // Leaves before the button is initialized and before the countdown starts, so no path to
    // ShowAd is set up.
    return;
  }

  if (ui::buttons::WatchCountdownVideoButton* countdown = _countdownVideoButton.get()) {
    if (app::PopupManager* manager = PopupManager()) {
      countdown->Initialize(*_adsManager, *manager, [this] { OnWatchAdClicked(); });
    }
    countdown->Show();
  }
  if (ui::layout::FlowGridLayoutGroup* grid = _currencyGridLayout.get()) {
    grid->SetConstraint(ui::layout::FlowGridLayoutGroup::ConstraintType::FixedRowCount);
    // With the default threshold of 3, three currencies stay in one row (3 > 3 is false) and four
    // are split over two.
    grid->SetConstraintCount(static_cast<int32_t>(offer->Currencies.KeyCount()) > _singleRowThreshold ? 2 : 1);
  }
  // Kept in the member before it starts, because StopCountdown needs the handle to stop it.
  _countdownRoutine = CountdownRoutine();
  StartRoutine(*_countdownRoutine);
}

int32_t RewardedInterstitialPopup::CurrentSecondsLeft() const { return _countdown.SecondsLeft(_adsManager); }

host::Routine RewardedInterstitialPopup::CountdownRoutine() {
  return _countdown.Run(_adsManager, _countdownVideoButton, [this] {
    // The handle is dropped before the ad shows, so a later StopCountdown finds no countdown to
    // stop.
    _countdownRoutine.reset();
    ShowAd();
  });
}

void RewardedInterstitialPopup::StopCountdown() {
  if (_countdownRoutine) StopRoutine(*_countdownRoutine);
  _countdownRoutine.reset();
}

void RewardedInterstitialPopup::OnWatchAdClicked() { SkipCountdown(); }

void RewardedInterstitialPopup::SkipCountdown() {
  if (!IsOpen() || !_adsManager || _adWatched) return;
  // The order matters: the buttons go off so a second click can't ask for another ad, and the
  // countdown stops so its end can't call ShowAd as well.
  SetInteractable(false);
  StopCountdown();
  ShowAd();
}

void RewardedInterstitialPopup::ShowAd() {
  if (!_adsManager) return;
  const host::Ref<RewardedInterstitialPopup> self(*this);
  // Holding the request keeps its address in use until the ad answers, so comparing pointers in
  // the callback can't take a newer request for this one.
  const std::shared_ptr<app::PopupRequest> shown = Request();
  _adsManager->ShowAd(
      [self, shown](bool watched) {
        // Closed meanwhile, or showing another offer by now.
        if (!self || self->Request() != shown) return;
        if (watched) {
          self->_adWatched = true;
          // Recorded before the close, because OnPopupRequestClosed decides from this list what to
          // report.
          self->_watchedRequests.push_back(shown);
          self->SetInteractable(false);
          self->ForceClose();
        } else {
          // The countdown isn't started again, so the next try takes a click on the button.
          self->SetInteractable(true);
        }
      },
      _videoSource, foundation::SecondarySource::Unknown);
}

// Ends what belongs to this opening. _watchedRequests is left alone, since the request itself may
// close later and its result is still needed then.
void RewardedInterstitialPopup::OnPopupClosed() {
  StopCountdown();
  if (ui::buttons::WatchCountdownVideoButton* countdown = _countdownVideoButton.get()) {
    countdown->Hide();
    countdown->Deinitialize();
  }
  _adsManager = nullptr;
  ToggleableInteractionPopup::OnPopupClosed();
}

void RewardedInterstitialPopup::OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request,
                                                     bool instant) {
  ToggleableInteractionPopup::OnPopupRequestClosed(request, instant);
  auto offer = std::dynamic_pointer_cast<app::RewardedInterstitialPopupRequest>(request);
  if (!offer) return;
  // std::erase returns how many entries it removed: 1 gives true, 0 gives false. The entry is gone
  // before the callback runs, so the list holds no closed request.
  const bool watched = std::erase(_watchedRequests, request) > 0;
  if (offer->Callback) offer->Callback(watched);
}

void RewardedInterstitialPopup::OnDestroy() {
  _clicks.clear();
  _watchedRequests.clear();
  _adsManager = nullptr;
  ToggleableInteractionPopup::OnDestroy();
}

RewardedInterstitialPopup& RewardedInterstitialPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("RewardedInterstitialPopup", {900, 1000});
  auto& popup = frame.root.Add<RewardedInterstitialPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 400});
  popup._descriptionText = &parts::Label("Description", panel, {800, 120}, {0, 280});

  host::GameObject& grid = parts::Element("Currencies", panel, {800, 300}, {0, 50});
  auto& layout = grid.Add<ui::layout::FlowGridLayoutGroup>();
  // Four cells of 180 with three gaps of 20 take 780 of the grid's 800 width, and two rows of 140
  // with one gap fill its 300 height exactly.
  layout.SetCellSize({180, 140});
  layout.SetSpacing({20, 20});
  popup._currencyGridLayout = &layout;

  // Button needs somewhere to hand back its label; neither button's label is used here.
  ui::VRNText* label = nullptr;
  ui::buttons::VRNButton& countdownButton =
      parts::Button("CountdownVideoButton", panel, label, {400, 130}, {0, -300}, "watch_video");
  ui::buttons::WatchCountdownVideoButtonSettings settings;
  settings.button = &countdownButton;
  settings.defaultIcon = &parts::Picture("VideoIcon", countdownButton.gameObject(), {60, 60}, {-150, 0}).gameObject();
  settings.spinnerIcon = &parts::Picture("Spinner", countdownButton.gameObject(), {60, 60}, {-150, 0}).gameObject();
  settings.startingCountdownText = &parts::Label("Countdown", countdownButton.gameObject(), {80, 60}, {150, 0});
  settings.progressBarMask = &parts::Picture("Progress", countdownButton.gameObject(), {400, 12}, {0, -58});
  popup._countdownVideoButton = &countdownButton.gameObject().Add<ui::buttons::WatchCountdownVideoButton>(settings);
  popup._countdownVideoButtonButton = &countdownButton;

  popup._closeButton = &parts::Button("CloseButton", panel, label, {90, 90}, {400, 450});
  popup._buttons = {host::Ref<host::Selectable>(countdownButton), host::Ref<host::Selectable>(*popup._closeButton)};
  return popup;
}

popups::PopupTemplate RewardedInterstitialPopup::Template() {
  return popups::PopupTemplate::Of<RewardedInterstitialPopup>(&RewardedInterstitialPopup::Build);
}

}  // namespace fernwake::views

/*
 * Shows a building's running construction, upgrade or demolition and adapts the popup to which of
 * them it is. Initialize collects the timing, feature flags and video ads manager; opening clears
 * what an earlier request left, then fills the texts, picture, rarity frame, process view and
 * buttons. Refresh decides on the video container at opening and again when the process's end time
 * changes. Closing and destruction share Deinitialize, which drops the subscription and the
 * process.
 */
#include "views/habitats/tarn_speedup_popup.h"

#include <functional>
#include <utility>

#include "app/records/building_properties.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "popups/template_parts.h"
#include "ui/currency/currency_views.h"

namespace fernwake::views {

// The limit itself still counts. With the flag on and an upgrade running, 60 s left gives true and
// 59.9 s gives false; a demolition gives false even with an hour left.
bool TARNSpeedupPopup::ShowsVideo(bool flagEnabled, app::SpeedUpContext context, double timeLeftSeconds) {
  if (!flagEnabled) return false;
  if (context != app::SpeedUpContext::Construction && context != app::SpeedUpContext::Upgrade) return false;
  return timeLeftSeconds >= UpspeedableProcessView::MinimumAdCutoffTimeSeconds;
}

void TARNSpeedupPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  BaseInfoPopup::Initialize(model, popupViewModel);
  _timing = model.Timing();
  const app::Properties* properties = model.Properties();
  // Points into the model's properties without owning them, so they must outlive this popup's use
  // of the flags. Without properties the flag reads as off.
  _featureFlags = properties != nullptr ? &properties->FeatureFlagProperties() : nullptr;
  // The ads subsystem brings the real budget; until then this is the never-ready one.
  _videoAdsManager = model.VideoAds2Manager();
}

void TARNSpeedupPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<app::BuildingSpeedupPopupRequest>();
  // A request of another type, or one without a process, leaves the popup's contents untouched.
  if (!request || request->UpspeedableProcess == nullptr) return;
  // Has to run before the new process is stored, because it sets _process to null. It also ends
  // the subscription to the previous process.
  Deinitialize();
  // A plain pointer that does not keep the process alive: the process must last until Deinitialize
  // clears it.
  _process = request->UpspeedableProcess;
  _context = request->Context();
  SetTexts(request->Title(), request->Subtitle(), {});
  if (_popupImage) _popupImage->Initialize(&request->IconSettings);
  const bool flag = _featureFlags != nullptr && _featureFlags->SpeedupWithVideoButtonEnabled();
  if (_upspeedableProcessView && _timing != nullptr) {
    _upspeedableProcessView->Initialize(
        *_timing, *_process,
        [self = host::Ref<TARNSpeedupPopup>(*this)] {
          // The Ref guards against a popup that has gone, and the state checks against closing one
          // that is already on its way out.
          if (self && self->IsOpen() && !self->IsClosing()) self->ClosePopup(!self->CanPlayCloseAnimation());
        },
        _videoAdsManager, PopupManager(), request->ParentPopupSequence(), foundation::SecondarySource::Building, flag);
  }
  // A request name of "building", for example, is reported as "speedup_building".
  _analyticsScreenName = ScreenNamePrefix + request->AnalyticsScreenName;
  // The icon settings may carry no building properties; the rarity visuals then stay as they are.
  if (const app::TARNBuildingProperties* building = request->IconSettings.BuildingProperties()) {
    SetRarityVisuals(building->BuildingRarity());
  }
  if (_rarityFramesContainer) _rarityFramesContainer->SetActive(!request->HideRarityFrame);
  if (_stopButton) _stopButton->gameObject().SetActive(_context == app::SpeedUpContext::Demolish);
  if (_frameGradient) {
    if (_context == app::SpeedUpContext::Demolish) _frameGradient->ApplyStyle(ui::FrameGradientType::PolaroidDemolishing);
    if (_context == app::SpeedUpContext::Upgrade) _frameGradient->ApplyStyle(ui::FrameGradientType::PolaroidUpgrading);
  }
  // The event reports only later changes, so the first state has to be set by hand.
  Refresh();
  // A speed-up that moves the end time can take the time left below the limit; Refresh then hides
  // the video container.
  _endTimeChanged = host::EventSubscription<>::WhileAlive(*this, _process->EndTimeChangedEvent,
                                                          {this, &TARNSpeedupPopup::Refresh});
}

void TARNSpeedupPopup::Refresh() {
  if (!_videoButtonContainer) return;
  const bool flag = _featureFlags != nullptr && _featureFlags->SpeedupWithVideoButtonEnabled();
  // The null test comes first, so TimeLeft is not read once Deinitialize has cleared the process.
  _videoButtonContainer->SetActive(_process != nullptr && ShowsVideo(flag, _context, _process->TimeLeft()));
}

void TARNSpeedupPopup::OnStopClicked() {
  if (!IsOpen() || IsClosing()) return;
  auto request = GetRequest<app::BuildingSpeedupPopupRequest>();
  // The action is taken from the request before closing, so running it afterwards does not depend
  // on the request still being there. Without a cancel button it stays empty and the click only
  // closes the popup.
  app::ButtonSettings::Action action =
      request && request->CancelButton() ? request->CancelButton()->GetAction() : app::ButtonSettings::Action{};
  ClosePopup(!CanPlayCloseAnimation());
  if (action) action();
}

// Runs before each accepted opening, on closing and on destruction, so it must cope with nothing
// being set and with running twice in a row. The subscription goes first, so no end-time event can
// call Refresh during the rest.
void TARNSpeedupPopup::Deinitialize() {
  _endTimeChanged.Reset();
  _process = nullptr;
  if (_upspeedableProcessView) _upspeedableProcessView->Deinitialize();
  if (_popupImage) _popupImage->Deinitialize();
}

void TARNSpeedupPopup::OnPopupClosed() {
  Deinitialize();
  BaseInfoPopup::OnPopupClosed();
}

void TARNSpeedupPopup::OnDestroy() {
  Deinitialize();
  BaseInfoPopup::OnDestroy();
}

TARNSpeedupPopup& TARNSpeedupPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("TARNSpeedupPopup", {900, 1100});
  auto& popup = frame.root.Add<TARNSpeedupPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  popup._titleLabel = &parts::Label("Title", panel, {800, 90}, {0, 470});
  popup._subtitleLabel = &parts::Label("Subtitle", panel, {800, 60}, {0, 390});
  host::GameObject& frames = parts::Element("RarityFrames", panel, {420, 420}, {0, 150});
  popup._rarityFramesContainer = &frames;
  popup._rareFrame = &parts::Element("RareFrame", frames, {420, 420});
  // The frame pictures take no pointer hits, so they do not block what lies beneath them.
  popup._rareFrame->Add<host::Image>().raycastTarget = false;
  popup._legendaryFrame = &parts::Element("LegendaryFrame", frames, {420, 420});
  popup._legendaryFrame->Add<host::Image>().raycastTarget = false;
  popup._popupImage = &popups::GenericPopupImage::Build(panel, {0, 150});

  host::GameObject& process = parts::Element("UpspeedableProcess", panel, {800, 420}, {0, -250});
  auto& view = process.Add<UpspeedableProcessView>();
  view._timeLeftText = &parts::Label("TimeLeft", process, {400, 70}, {0, 160});
  host::GameObject& cost = parts::Element("Cost", process, {240, 70}, {-200, 40});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {60, 60}, {-80, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {160, 60}, {40, 0});
  view._upspeedCostView = &costView;
  parts::Button("SpeedupButton", process, {300, 120}, {-200, -60}, "speedup")
      .onClick.Subscribe({&view, &UpspeedableProcessView::OnSpeedupClicked});
  // The container, not the button, is what Refresh switches, so the whole video part appears and
  // disappears together while the speed-up button keeps its place at x -200.
  popup._videoButtonContainer = &parts::Element("WatchVideo", process, {300, 120}, {200, -60});
  ui::buttons::VRNButton& videoButton =
      parts::Button("Button", *popup._videoButtonContainer, {300, 120}, {0, 0}, "watch_video");
  host::GameObject& videoFace = videoButton.gameObject();
  auto& watchVideo =
      videoFace.Add<ui::buttons::WatchVideoButton>(ui::buttons::WatchVideoButtonSettings{.button = &videoButton});
  // A click asks the budget for an ad (or brings the no-video notice).
  videoButton.onClick.Subscribe({&watchVideo, &ui::buttons::WatchVideoButton::OnClicked});
  view._watchVideoButton = &watchVideo;
  popup._upspeedableProcessView = &view;
  popup._stopButton = &parts::Button("StopButton", panel, {300, 100}, {0, -490}, "cancel");
  popup._stopButton->onClick.Subscribe([self = host::Ref<TARNSpeedupPopup>(popup)] {
    if (self) self->OnStopClicked();
  });
  // Hidden until OnPopupOpen finds a demolition.
  popup._stopButton->gameObject().SetActive(false);
  return popup;
}

popups::PopupTemplate TARNSpeedupPopup::Template() {
  return popups::PopupTemplate::Of<TARNSpeedupPopup>(std::function<TARNSpeedupPopup&()>(&TARNSpeedupPopup::Build));
}

}  // namespace fernwake::views

/*
 * Fills a popup from a speed-up request and then reads the request's process again every frame,
 * redrawing the time left and the price until the process stops waiting, which closes the popup.
 * Opening and the frame update share one refresh method, so the first display and the later ones
 * follow the same path. The cancel button takes a separate path: it closes the popup first and
 * then runs the action taken from the request. Build assembles the object tree and fills the
 * references that the other methods check before use.
 */
#include "views/app/speedup_popup.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/localization.h"
#include "host/ui/image.h"
#include "host/ui/layout_element.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

using foundation::Localization;

void SpeedupPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _timing = model.Timing();
  // The Active check makes a repeated Initialize keep the live subscription instead of making a
  // new one.
  if (ui::buttons::VRNButton* button = _redButton._button.get(); button != nullptr && !_cancelClicked.Active()) {
    _cancelClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, &SpeedupPopup::OnCancelClicked});
  }
}

void SpeedupPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<app::BuildingSpeedupPopupRequest>();
  if (!request) return;
  _analyticsScreenName = ScreenNamePrefix + request->AnalyticsScreenName;
  if (_titleLabel) _titleLabel->SetLocalizedString(request->Title());
  if (_subtitleLabel) _subtitleLabel->SetLocalizedString(request->Subtitle());
  // In this code only SetButton can give _cancelButtonAction a value; every other assignment
  // clears it. OnCancelClicked takes the action from there.
  _redButton.SetButton(request->CancelButton(), _cancelButtonAction);
  if (_genericPopupImage) _genericPopupImage->Initialize(&request->IconSettings);
  if (_timerLabel) _timerLabel->gameObject().SetActive(true);
  // Refreshing at once puts the time and price on screen without waiting for the first OnFrame.
  if (request->UpspeedableProcess != nullptr) OnUpdateUpspeedableProcess(*request->UpspeedableProcess);
}

void SpeedupPopup::OnFrame() {
  // While the popup is closing, the last time and price stay as they were.
  if (!IsOpen() || IsClosing()) return;
  auto request = GetRequest<app::BuildingSpeedupPopupRequest>();
  if (request && request->UpspeedableProcess != nullptr) OnUpdateUpspeedableProcess(*request->UpspeedableProcess);
}

void SpeedupPopup::OnUpdateUpspeedableProcess(app::UpspeedableProcessBase& process) {
  if (process.KeepWaiting()) {
    const double seconds = ShownSeconds(process.TimeLeft());
    if (_timerLabel) {
      _timerLabel->gameObject().SetActive(true);
      _timerLabel->SetLocalizedString(Localization::TimeSpan(foundation::TimeSpan::FromSeconds(seconds), true));
    }
    const app::Currency cost = process.UpspeedCost();
    if (_speedupCurrencyView) _speedupCurrencyView->Initialize(cost);
    if (_bodyLabel) {
      _bodyLabel->SetLocalizedString(Localization::Format(Localization::Key(BodyKey), {Localization::Integer(cost.Value())}));
    }
    return;
  }
  if (_timerLabel) _timerLabel->gameObject().SetActive(false);
  // OnPopupOpen also leads here, so the state is checked again before closing. The argument is
  // true when the close animation cannot play.
  if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
}

double SpeedupPopup::ShownSeconds(double timeLeft) {
  // The default rounding mode rounds halves to even: 2.5 s shows 2 s, 3.5 s shows 4 s.
  const double seconds = std::nearbyint(timeLeft);
  // This has to come before the clamp: NaN would pass through std::clamp unchanged, and infinity
  // would show as 1e9 instead of 0. A finite -3 reaches the clamp and becomes 0.
  if (!std::isfinite(seconds)) return 0;
  return std::clamp(seconds, 0.0, 1e9);
}

void SpeedupPopup::OnCancelClicked() {
  if (!IsOpen() || IsClosing()) return;
  // Taken before the close, which clears it.
  app::ButtonSettings::Action action = std::move(_cancelButtonAction);
  // A moved-from action is not guaranteed to be empty, so the member is cleared explicitly.
  _cancelButtonAction = nullptr;
  ClosePopup(!CanPlayCloseAnimation());
  // The local copy still holds the action although OnPopupClosed clears the member.
  if (action) action();
}

void SpeedupPopup::OnPopupClosed() {
  _cancelButtonAction = nullptr;
  if (_upspeedableProcessView) _upspeedableProcessView->Deinitialize();
  if (_genericPopupImage) _genericPopupImage->Deinitialize();
  Popup::OnPopupClosed();
}

void SpeedupPopup::OnDestroy() {
  _cancelButtonAction = nullptr;
  _cancelClicked.Reset();
  Popup::OnDestroy();
}

SpeedupPopup& SpeedupPopup::Build() {
  // The vertical offsets below run from 420 for the title down to -400 for the red button, inside
  // a panel 1000 high. _upspeedableProcessView is left unset, which OnPopupClosed allows for.
  popups::PopupFrame frame = popups::BuildPopupFrame("SpeedupPopup", {900, 1000});
  auto& popup = frame.root.Add<SpeedupPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  popup._titleLabel = &parts::Label("Title", panel, {800, 90}, {0, 420});
  popup._subtitleLabel = &parts::Label("Subtitle", panel, {800, 60}, {0, 340});
  popup._genericPopupImage = &popups::GenericPopupImage::Build(panel, {0, 120});
  popup._timerLabel = &parts::Label("Timer", panel, {400, 70}, {0, -80});
  popup._bodyLabel = &parts::Label("Body", panel, {800, 120}, {0, -180});
  host::GameObject& cost = parts::Element("Cost", panel, {240, 70}, {0, -270});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {60, 60}, {-80, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {160, 60}, {40, 0});
  popup._speedupCurrencyView = &costView;

  host::GameObject& red = parts::Element("RedButton", panel, {300, 140}, {0, -400});
  popup._redButton._root = &red;
  popup._redButton._upperLabel = &parts::Label("UpperLabel", red, {300, 40}, {0, 60});
  host::GameObject& face = parts::Element("Button", red, {300, 100});
  host::Image& background = face.Add<host::Image>();
  auto& row = parts::Element("WithoutIcon", face, {300, 100}).Add<ui::layout::CultureHorizontalLayoutGroup>();
  row.SetChildAlignment(host::TextAnchor::MiddleCenter);
  popup._redButton._buttonWithoutIconRoot = &row;
  popup._redButton._buttonWithoutIconLabel = &parts::Label("Label", row.gameObject(), {280, 80});
  // The button is added last because its settings take the background image and the label created
  // above.
  popup._redButton._button = &face.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{
      .buttonImage = &background, .texts = {popup._redButton._buttonWithoutIconLabel.get()}});
  return popup;
}

}  // namespace fernwake::views

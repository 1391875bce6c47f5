/*
 * Shows one running process with its texts, time left and speed-up cost, and closes when the
 * process finishes. Build makes the objects and wires the buttons, Initialize keeps the timing,
 * and opening copies the request into the labels and starts the process view. Closing and
 * destruction both stop that view and let go of the process.
 */
#include "views/habitats/simple_speedup_popup.h"

#include <functional>

#include "popups/template_parts.h"
#include "ui/currency/currency_views.h"

namespace fernwake::views {

void SimpleSpeedupPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  _timing = model.Timing();
}

void SimpleSpeedupPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  auto request = GetRequest<app::SimpleSpeedupPopupRequest>();
  if (!request) return;
  if (_titleText) _titleText->SetLocalizedString(request->Title);
  if (_bodyText) _bodyText->SetLocalizedString(request->Body);
  if (_cancelButton) _cancelButton->gameObject().SetActive(!request->HideCancelButton);
  _analyticsScreenName = request->AnalyticsScreenName;
  // Stored before the view starts, because the view is given a reference to the process and this
  // shared pointer is what the popup keeps it alive with.
  _process = request->UpspeedableProcess;
  if (_upspeedableProcessView && _timing != nullptr && _process) {
    // The callback holds a checked Ref instead of a bare this, so a finish reported after the
    // popup has gone does nothing. The null and the final false stand where the building popup
    // passes its video ads manager and video flag.
    _upspeedableProcessView->Initialize(*_timing, *_process, [self = host::Ref<SimpleSpeedupPopup>(*this)] {
                                          if (self) self->OnProcessFinished();
                                        }, nullptr,
                                        PopupManager(), request->ParentPopupSequence(), request->SecondarySource,
                                        false);
  }
}

void SimpleSpeedupPopup::OnProcessFinished() {
  // A finish that arrives while the popup is already closing is ignored, so it is not closed
  // twice. The argument is true when the close animation cannot play.
  if (IsOpen() && !IsClosing()) ClosePopup(!CanPlayCloseAnimation());
}

void SimpleSpeedupPopup::OnPopupClosed() {
  // The view is stopped first, since resetting the pointer may destroy the process it was given.
  if (_upspeedableProcessView) _upspeedableProcessView->Deinitialize();
  _process.reset();
  Popup::OnPopupClosed();
}

void SimpleSpeedupPopup::OnDestroy() {
  // Repeats the cleanup of OnPopupClosed for a popup that is destroyed without having been closed.
  if (_upspeedableProcessView) _upspeedableProcessView->Deinitialize();
  _process.reset();
  Popup::OnDestroy();
}

SimpleSpeedupPopup& SimpleSpeedupPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("SimpleSpeedupPopup", {900, 800});
  auto& popup = frame.root.Add<SimpleSpeedupPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  namespace parts = popups::parts;
  popup._titleText = &parts::Label("Title", panel, {800, 90}, {0, 320});
  popup._bodyText = &parts::Label("Body", panel, {800, 160}, {0, 180});
  host::GameObject& process = parts::Element("UpspeedableProcess", panel, {800, 360}, {0, -120});
  auto& view = process.Add<UpspeedableProcessView>();
  view._timeLeftText = &parts::Label("TimeLeft", process, {400, 70}, {0, 130});
  host::GameObject& cost = parts::Element("Cost", process, {240, 70}, {0, 30});
  auto& costView = cost.Add<ui::CurrencyView>();
  costView._icon = &parts::Element("Icon", cost, {60, 60}, {-80, 0}).Add<host::Image>();
  costView._amountText = &parts::Label("Amount", cost, {160, 60}, {40, 0});
  view._upspeedCostView = &costView;
  parts::Button("SpeedupButton", process, {300, 120}, {0, -90}, "speedup")
      .onClick.Subscribe({&view, &UpspeedableProcessView::OnSpeedupClicked});
  popup._upspeedableProcessView = &view;
  popup._cancelButton = &parts::Button("CancelButton", panel, {90, 90}, {400, 350}, "cancel");
  // The button reaches the popup through a Ref, checked at each click.
  popup._cancelButton->onClick.Subscribe([self = host::Ref<SimpleSpeedupPopup>(popup)] {
        if (self) self->OnCloseClicked();
      });
  return popup;
}

popups::PopupTemplate SimpleSpeedupPopup::Template() {
  return popups::PopupTemplate::Of<SimpleSpeedupPopup>(
      std::function<SimpleSpeedupPopup&()>(&SimpleSpeedupPopup::Build));
}

}  // namespace fernwake::views

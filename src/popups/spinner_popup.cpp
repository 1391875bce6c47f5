/*
 * Shows a wait popup with the text of its request, and separately keeps the list of requesters
 * that decides when the native busy indicator is on. The two halves share no state: opening the
 * popup pushes no requester.
 */
#include "popups/spinner_popup.h"

#include <algorithm>

#include "app/native/native_bindings.h"
#include "app/popups/spinner_popup_request.h"
#include "popups/template_parts.h"

namespace fernwake::popups {

namespace {

std::vector<const void*>& Requesters() {
  static std::vector<const void*> requesters;
  return requesters;
}

}  // namespace

void SpinnerPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  auto spinner = std::dynamic_pointer_cast<app::SpinnerPopupRequest>(request);
  // The cast gives null for a request of another type; the label then keeps the text it had.
  if (_spinnerText && spinner) _spinnerText->SetLocalizedString(spinner->Text());
}

SpinnerPopup& SpinnerPopup::Build() {
  PopupFrame frame = BuildPopupFrame("SpinnerPopup", {700, 400});
  auto& popup = frame.root.Add<SpinnerPopup>();
  AttachFrame(popup, frame);
  parts::Element("Spinner", frame.panel, {120, 120}, {0, 80});
  popup._spinnerText = &parts::Label("SpinnerText", frame.panel, {600, 120}, {0, -90});
  return popup;
}

PopupTemplate SpinnerPopup::Template() { return PopupTemplate::Of<SpinnerPopup>(&SpinnerPopup::Build); }

void SpinnerManager::PushSpinnerRequest(const void* requester) {
  std::vector<const void*>& requesters = Requesters();
  // Tested before the push, so only the change from none to one shows the indicator.
  if (requesters.empty()) app::NativeBindings::ShowSpinner();
  if (std::find(requesters.begin(), requesters.end(), requester) == requesters.end()) requesters.push_back(requester);
}

void SpinnerManager::PopSpinnerRequest(const void* requester) {
  std::vector<const void*>& requesters = Requesters();
  const auto it = std::find(requesters.begin(), requesters.end(), requester);
  // Without this return, popping an unknown requester from an empty list would hide the indicator
  // again. With A and B pushed, popping A leaves it on and popping B hides it.
  if (it == requesters.end()) return;
  requesters.erase(it);
  if (requesters.empty()) app::NativeBindings::HideSpinner();
}

const std::vector<const void*>& SpinnerManager::SpinRequesters() { return Requesters(); }

void SpinnerManager::ResetForTesting() { Requesters().clear(); }

}  // namespace fernwake::popups

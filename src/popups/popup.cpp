/*
 * Holds the shown request from opening until OnPopupClosed or destruction drops it, so IsOpen
 * stays true during a close animation. Closing by the player goes out through the queue, and
 * CloseView then does the work on the view.
 */
#include "popups/popup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "ui/audio/audio_manager.h"

namespace fernwake::popups {

std::string Popup::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, so the buffer must be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // For example, "fernwake::popups::Popup" gives "Popup"; a name without "::" is returned whole.
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Popup::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  _popupManager = model.GamePopupManager();
  _popupManagerLifetime = _popupManager != nullptr ? _popupManager->Lifetime() : std::weak_ptr<const void>();
  BasePopup::Initialize(popupViewModel.UICamera());
}

void Popup::OpenPopup(std::shared_ptr<app::PopupRequest> request) {
  // Stored first, so IsOpen and Request already answer for this request while the popup opens.
  _request = request;
  OpenInternal();
  OnPopupOpen(request);
}

void Popup::CloseView(bool instant) {
  const bool finished = CloseInternal(instant);
  OnPopupClose(instant);
  // When CloseInternal returns false, the request stays set until a later OnPopupClosed.
  if (finished) OnPopupClosed();
}

void Popup::Refresh(std::shared_ptr<app::PopupRequest> request) {
  CloseView(true);
  // The by-value parameter keeps the request alive even if CloseView dropped the view's own
  // reference to it.
  OpenPopup(std::move(request));
}

void Popup::ClosePopup(bool instant) {
  if (!_request) return;
  if (app::PopupManager* manager = PopupManager()) manager->ClosePopup(_request, instant);
}

void Popup::OnCloseClicked() {
  if (!IsOpen()) return;
  ui::AudioManager::PlayClip(ui::Clip::PopupClose, false, 1.0f, 0.0f);
  ClosePopup(!CanPlayCloseAnimation());
}

void Popup::OnModalBackgroundClicked() {
  // IsOpen comes first because _request is null while nothing is shown.
  if (IsOpen() && _request->Dismissable()) OnCloseClicked();
}

void Popup::OnBackButtonPressed() {
  if (IsOpen() && _request->Dismissable()) OnCloseClicked();
}

void Popup::OnPopupClosed() {
  _request = nullptr;
  BasePopup::OnPopupClosed();
}

void Popup::OnDestroy() {
  _request = nullptr;
  BasePopup::OnDestroy();
}

}  // namespace fernwake::popups

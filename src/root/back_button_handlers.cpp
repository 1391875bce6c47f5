/*
 * Each frame turns a back key press into one action: the top popup receives it, or the quit
 * request is raised, or the quit popup is opened again. The base class holds that decision and the
 * link to the quitter, while the game and welcome variants supply the top receiver and their own
 * way to show the popup.
 */
#include "root/back_button_handlers.h"

#include "app/popups/reward_popup_requests.h"
#include "root/welcome_views.h"
#include "host/input/input_state.h"

namespace fernwake::root {
using namespace app;

void BackButtonHandlerViewBase::Initialize(GameQuitter& gameQuitter) {
  _gameQuitter = &gameQuitter;
  // The model (and its quitter) may go before the scene is torn down.
  _requestQuitGame = host::EventSubscription<>::WhileAlive(gameQuitter.Lifetime(), gameQuitter.RequestQuitGameEvent,
                                                           {this, &BackButtonHandlerViewBase::OpenQuitGamePopup});
  // The raw pointer cannot show that the quitter is gone, so Quitter checks this lifetime before
  // handing it out.
  _quitterLifetime = gameQuitter.Lifetime();
  // A request made before the subscription raised its event unheard, so it is picked up here.
  if (gameQuitter.HasQuitGameRequest()) OpenQuitGamePopup();
}

void BackButtonHandlerViewBase::OnDestroy() {
  _requestQuitGame.Reset();
  _gameQuitter = nullptr;
}

GameQuitter* BackButtonHandlerViewBase::Quitter() const { return _quitterLifetime.expired() ? nullptr : _gameQuitter; }

void BackButtonHandlerViewBase::OnFrame() {
  if (Quitter() == nullptr || !host::InputState::GetBackKeyDown()) return;
  if (IBackButtonReceiver* receiver = GetTopReceiver()) {
    receiver->OnBackButtonPressed();
  } else if (!_gameQuitter->HasQuitGameRequest()) {
    // The popup is not opened here: the quitter's event leads to OpenQuitGamePopup through the
    // subscription.
    _gameQuitter->RequestQuitGame();
  } else {
    OpenQuitGamePopup();
  }
}

void BackButtonHandlerViewGame::Initialize(GameQuitter& gameQuitter, popups::PopupManagerView& popupManagerView) {
  // Must be set before the base Initialize, which may open the quit popup at once and needs this
  // view.
  _popupManagerView = &popupManagerView;
  BackButtonHandlerViewBase::Initialize(gameQuitter);
}

IBackButtonReceiver* BackButtonHandlerViewGame::GetTopReceiver() {
  popups::PopupManagerView* view = _popupManagerView.get();
  return view != nullptr ? view->TopPopup() : nullptr;
}

void BackButtonHandlerViewGame::OpenQuitGamePopup() {
  popups::PopupManagerView* view = _popupManagerView.get();
  PopupManager* manager = view != nullptr ? view->PopupManager() : nullptr;
  if (manager == nullptr) return;
  // Repeated presses do not stack popups; once the manager no longer holds the old request, a
  // fresh one is made.
  if (_popupRequest && manager->IsPopupRequested(_popupRequest)) return;
  _popupRequest = std::make_shared<QuitGamePopupRequest>();
  manager->RequestSinglePopup(_popupRequest);
}

void BackButtonHandlerViewWelcome::Initialize(GameQuitter& gameQuitter, WelcomeScenePopupManagerView& popupManagerView) {
  // Set first for the same reason as in the game scene: the base call may already show the popup.
  _popupManagerView = &popupManagerView;
  BackButtonHandlerViewBase::Initialize(gameQuitter);
}

IBackButtonReceiver* BackButtonHandlerViewWelcome::GetTopReceiver() {
  WelcomeScenePopupManagerView* view = _popupManagerView.get();
  return view != nullptr ? view->TopPopup() : nullptr;
}

void BackButtonHandlerViewWelcome::OpenQuitGamePopup() {
  WelcomeScenePopupManagerView* view = _popupManagerView.get();
  if (view != nullptr && Quitter() != nullptr) view->ShowQuitGamePopup(*Quitter());
}

}  // namespace fernwake::root

/*
 * Builds two quit confirmations from one shared layout and passes the player's answer to the game
 * quitter. Both buttons answer first and close afterwards, while the back key closes without an
 * answer. The game scene's popup takes its quitter from the model in Initialize; the welcome
 * scene's gets one at each opening and forgets it on closing.
 */
#include "views/app/quit_game_popups.h"

#include "host/core/game_object.h"
#include "popups/template_parts.h"

namespace fernwake::views {
using namespace popups;

namespace {

// The title, the message and the two buttons, wired to the popup.
template <class P>
void BuildQuitContent(P& popup, host::GameObject& panel) {
  parts::Label("Title", panel, {800, 120}, {0, 420}, "quit_game_title");
  parts::Label("Message", panel, {800, 300}, {0, 120}, "quit_game_message");
  auto& close = parts::Button("CloseButton", panel, {360, 140}, {-200, -400}, "cancel");
  // P is the concrete popup, so this binds its own override, which denies the request before
  // closing.
  close.onClick.Subscribe({&popup, &P::OnCloseClicked});
  auto& quit = parts::Button("QuitButton", panel, {360, 140}, {200, -400}, "quit");
  quit.onClick.Subscribe({&popup, &P::OnQuitClicked});
}

}  // namespace

// ---------------------------------------------------------------- game scene

void QuitGamePopupGame::Initialize(PopupModel& model, const PopupViewModel& popupViewModel) {
  _gameQuitter = &model.GameQuitter();
  Popup::Initialize(model, popupViewModel);
}

void QuitGamePopupGame::OnCloseClicked() {
  if (!IsOpen()) return;
  if (_gameQuitter != nullptr) _gameQuitter->DenyRequest();
  Popup::OnCloseClicked();
}

void QuitGamePopupGame::OnQuitClicked() {
  if (!IsOpen()) return;
  if (_gameQuitter != nullptr) _gameQuitter->AcceptRequest();
  // Calls the base method by name, since this class's own OnCloseClicked would deny the request
  // just accepted.
  Popup::OnCloseClicked();
}

void QuitGamePopupGame::OnBackButtonPressed() {
  // IsOpen() is tested first, so the request is read only while the popup is open. A request that
  // is not dismissable ignores the back key.
  if (IsOpen() && Request()->Dismissable()) Popup::OnCloseClicked();
}

QuitGamePopupGame& QuitGamePopupGame::Build() {
  PopupFrame frame = BuildPopupFrame("QuitGamePopupGame", {900, 1000});
  auto& popup = frame.root.Add<QuitGamePopupGame>();
  AttachFrame(popup, frame);
  BuildQuitContent(popup, frame.panel);
  return popup;
}

PopupTemplate QuitGamePopupGameTemplate() {
  return PopupTemplate::Of<QuitGamePopupGame>(std::function<QuitGamePopupGame&()>(&QuitGamePopupGame::Build));
}

// ---------------------------------------------------------------- welcome scene

void QuitGamePopupWelcome::Open(app::GameQuitter& gameQuitter) {
  // Set before opening, so that the buttons find the quitter from the start.
  _gameQuitter = &gameQuitter;
  WelcomePopup::Open();
}

void QuitGamePopupWelcome::OnCloseClicked() {
  if (!IsOpen()) return;
  if (_gameQuitter != nullptr) _gameQuitter->DenyRequest();
  Close(false);
}

void QuitGamePopupWelcome::OnQuitClicked() {
  if (!IsOpen()) return;
  // Answered before Close, because OnPopupClosed clears the pointer.
  if (_gameQuitter != nullptr) _gameQuitter->AcceptRequest();
  Close(false);
}

void QuitGamePopupWelcome::OnBackButtonPressed() {
  if (IsOpen()) Close(false);
}

void QuitGamePopupWelcome::OnPopupClosed() {
  // The quitter is only promised to outlive the opening, so the pointer must not be kept beyond
  // it.
  _gameQuitter = nullptr;
  WelcomePopup::OnPopupClosed();
}

QuitGamePopupWelcome& QuitGamePopupWelcome::Build() {
  PopupFrame frame = BuildPopupFrame("QuitGamePopupWelcome", {900, 1000});
  auto& popup = frame.root.Add<QuitGamePopupWelcome>();
  AttachFrame(popup, frame);
  BuildQuitContent(popup, frame.panel);
  return popup;
}

}  // namespace fernwake::views

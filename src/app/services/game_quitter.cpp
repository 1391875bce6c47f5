/*
 * Guards the quit request with one flag, so the event is raised only on the change from none to
 * pending.
 */
#include "app/services/game_quitter.h"

#include "host/loop/app.h"

namespace fernwake::app {

void VRNApp::Quit() { host::Application::MoveTaskToBack(); }

void VRNApp::ForceQuit() { host::Application::EndNow(); }

void GameQuitter::RequestQuitGame() {
  if (_hasQuitGameRequest) return;
  // Set before raising, so a handler that accepts or denies at once has its cleared flag kept.
  _hasQuitGameRequest = true;
  RequestQuitGameEvent.Raise();
}

void GameQuitter::AcceptRequest() {
  _hasQuitGameRequest = false;
  VRNApp::Quit();
}

}  // namespace fernwake::app

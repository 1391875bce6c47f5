#pragma once
// The pending request to quit the game (the back key asks; the quit popup accepts or denies), and
// the application's two ways out. Accepting only moves the app to the background, as the
// platform's home button would: the game resumes where it was when the player returns.

#include <memory>

#include "host/core/event.h"

namespace fernwake::app {

class VRNApp {
 public:
  VRNApp() = delete;
  // Moves the app's task to the back; the process keeps running.
  static void Quit();
  // Ends the app at once (after a crash report has been sent).
  static void ForceQuit();
};

class GameQuitter {
 public:
  bool HasQuitGameRequest() const { return _hasQuitGameRequest; }
  // Raised once per request: a pending request is not raised again.
  void RequestQuitGame();
  void DenyRequest() { _hasQuitGameRequest = false; }
  void AcceptRequest();

  host::Event<> RequestQuitGameEvent;

  // Expires when the quitter goes: scene views that may outlive the model check it before they
  // let go of their subscription.
  std::weak_ptr<const void> Lifetime() const { return _lifetime; }

 private:
  bool _hasQuitGameRequest = false;
  std::shared_ptr<const int> _lifetime = std::make_shared<const int>(0);
};

}  // namespace fernwake::app

#pragma once
// Routes the platform's back key in a scene: each press goes to the receiver on top (the top popup,
// which closes itself when it may); with none, the first press asks to quit (the quit request's
// event opens the quit popup) and a press while the request is pending opens the quit popup again.

#include <memory>

#include "app/popups/popup_request.h"
#include "app/scenes/back_button_receiver.h"
#include "app/services/game_quitter.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "popups/popup_manager_view.h"

namespace fernwake::root {
using namespace app;

class WelcomeScenePopupManagerView;

class BackButtonHandlerViewBase : public host::Behaviour {
 public:
  // The quitter must outlive the component or its destruction. A request already pending opens the
  // quit popup at once.
  void Initialize(GameQuitter& gameQuitter);

  // None before Initialize and once the quitter is gone.
  GameQuitter* Quitter() const;

 protected:
  // What takes the back key now; none when nothing does.
  virtual IBackButtonReceiver* GetTopReceiver() = 0;
  virtual void OpenQuitGamePopup() = 0;

  void OnFrame() override;
  void OnDestroy() override;

 private:
  GameQuitter* _gameQuitter = nullptr;
  std::weak_ptr<const void> _quitterLifetime;
  host::EventSubscription<> _requestQuitGame;
};

// In the game scene: the quit popup goes through the popup queue.
class BackButtonHandlerViewGame : public BackButtonHandlerViewBase {
 public:
  void Initialize(GameQuitter& gameQuitter, popups::PopupManagerView& popupManagerView);

  const std::shared_ptr<PopupRequest>& LastQuitPopupRequest() const { return _popupRequest; }

 protected:
  IBackButtonReceiver* GetTopReceiver() override;
  // Nothing while the last quit popup request is still requested; otherwise a new one.
  void OpenQuitGamePopup() override;

 private:
  host::Ref<popups::PopupManagerView> _popupManagerView;
  std::shared_ptr<PopupRequest> _popupRequest;
};

// In the welcome scene: its popup view opens the quit popup directly.
class BackButtonHandlerViewWelcome : public BackButtonHandlerViewBase {
 public:
  void Initialize(GameQuitter& gameQuitter, WelcomeScenePopupManagerView& popupManagerView);

 protected:
  IBackButtonReceiver* GetTopReceiver() override;
  void OpenQuitGamePopup() override;

 private:
  host::Ref<WelcomeScenePopupManagerView> _popupManagerView;
};

}  // namespace fernwake::root

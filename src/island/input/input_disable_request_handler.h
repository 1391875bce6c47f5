#pragma once
// Switches whole input consumers off and on. Features file disable requests naming the consumers
// that must stop (app::InputDisableRequest: a source and flags), and every registered consumer
// stays off exactly while the union of the open requests covers its flags. Requests are not saved:
// after a restart every consumer is on until a feature files a request again.
//
// Requests compare by value (source and flags), not by the object that filed them: two holders
// that file the same source and flags share one open request, and the first to withdraw it
// switches the consumers back on for both. So a tutorial or a dialog that files one may withdraw it
// with a request built again, but two features must not file under the same source and flags
// unless they mean to share the request.
//
// Each request filed and withdrawn is logged with its source and flags.

#include <vector>

#include "app/scenes/input_disable_port.h"
#include "host/core/component.h"
#include "island/input/input_handler.h"
#include "island/input/weak_interface.h"

namespace fernwake::island {

class InputDisableRequestHandler : public host::Behaviour, public app::IInputDisableRequestHandler {
 public:
  // Appends the consumer; when the open requests cover its flags it is switched off at once (an
  // uncovered one is left as it is: consumers start on). Registering it again changes nothing.
  void RegisterInputHandler(IInputHandler* handler);
  // Removes it and switches it on, whatever the open requests.
  void UnregisterInputHandler(IInputHandler* handler);

  // Filing an open request again, or withdrawing one that is not open, does nothing.
  void RequestDisableInput(const app::InputDisableRequest& request) override;
  void RequestEnableInput(const app::InputDisableRequest& request) override;

  // The union of the flags of the open requests.
  app::InputHandlerFlags CurrentFlags() const { return _currentFlags; }
  const std::vector<app::InputDisableRequest>& OpenRequests() const { return _requests; }
  // Whether the open requests cover the flags of a consumer.
  bool IsDisabled(app::InputHandlerFlags consumer) const { return CoversFlags(_currentFlags, consumer); }

 private:
  // Stores the new union, then switches every registered consumer on or off by it.
  void UpdateHandlers();

  std::vector<WeakInterface<IInputHandler>> _inputHandlers;
  std::vector<app::InputDisableRequest> _requests;  // in the order filed
  app::InputHandlerFlags _currentFlags = app::InputHandlerFlags::None;
};

}  // namespace fernwake::island

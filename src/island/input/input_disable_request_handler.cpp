/*
 * Keeps the open requests and the weakly held consumers, and recomputes the union of flags
 * whenever a request is filed or withdrawn. Each live consumer is then switched to match that
 * union. Registration applies the stored union to the newcomer alone.
 */
#include "island/input/input_disable_request_handler.h"

#include <algorithm>
#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::island {
namespace {

std::string Describe(const app::InputDisableRequest& request) {
  return foundation::EnumExtensions::EnumName(request.Source()) + ", " + foundation::EnumExtensions::EnumName(request.Flags());
}

}  // namespace

void InputDisableRequestHandler::RegisterInputHandler(IInputHandler* handler) {
  if (handler == nullptr) return;
  std::erase_if(_inputHandlers, [](const WeakInterface<IInputHandler>& h) { return !h; });
  const auto same = [handler](const WeakInterface<IInputHandler>& h) { return h.get() == handler; };
  if (std::any_of(_inputHandlers.begin(), _inputHandlers.end(), same)) return;
  _inputHandlers.emplace_back(handler);
  if (CoversFlags(_currentFlags, handler->Flags())) handler->DisableInput();
}

void InputDisableRequestHandler::UnregisterInputHandler(IInputHandler* handler) {
  if (handler == nullptr) return;
  std::erase_if(_inputHandlers,
                [handler](const WeakInterface<IInputHandler>& h) { return !h || h.Holds(handler); });
  // Runs even when the handler was not in the list, so a consumer leaves here switched on in
  // either case.
  handler->EnableInput();
}

void InputDisableRequestHandler::RequestDisableInput(const app::InputDisableRequest& request) {
  // An equal request is stored once, which is why a single withdrawal is enough to remove it.
  if (std::find(_requests.begin(), _requests.end(), request) != _requests.end()) return;
  _requests.push_back(request);
  host::EngineLog::Log("[InputDisableRequestHandler] Disable requested: " + Describe(request));
  UpdateHandlers();
}

void InputDisableRequestHandler::RequestEnableInput(const app::InputDisableRequest& request) {
  const auto it = std::find(_requests.begin(), _requests.end(), request);
  if (it == _requests.end()) return;
  _requests.erase(it);
  host::EngineLog::Log("[InputDisableRequestHandler] Disable withdrawn: " + Describe(request));
  UpdateHandlers();
}

void InputDisableRequestHandler::UpdateHandlers() {
  int32_t flags = 0;
  // Rebuilt from the remaining requests instead of clearing the withdrawn bits: if two requests
  // name IslandInput and one goes, the other still covers it.
  for (const app::InputDisableRequest& r : _requests) flags |= static_cast<int32_t>(r.Flags());
  _currentFlags = static_cast<app::InputHandlerFlags>(flags);
  // A consumer switched may register or unregister others: walk a copy, skipping the ones gone.
  const std::vector<WeakInterface<IInputHandler>> handlers = _inputHandlers;
  for (const WeakInterface<IInputHandler>& h : handlers) {
    IInputHandler* handler = h.get();
    if (handler == nullptr) continue;
    // Checked against the live list, since UnregisterInputHandler has already switched a departed
    // consumer on. Switching it off here would leave it off, with no later walk reaching it.
    const bool registered = std::any_of(_inputHandlers.begin(), _inputHandlers.end(),
                                        [handler](const WeakInterface<IInputHandler>& r) { return r.get() == handler; });
    if (!registered) continue;
    if (CoversFlags(_currentFlags, handler->Flags())) {
      handler->DisableInput();
    } else {
      handler->EnableInput();
    }
  }
}

}  // namespace fernwake::island

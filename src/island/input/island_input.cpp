/*
 * Routes pointer events through a chain of handlers sorted by priority, and raises pinches
 * directly as events. Clicks and presses raise their event after the chain, while releases and
 * drags have the chain only. EnableInput and DisableInput set both the raycaster's mask and the
 * flag that the dispatch consults for each handler.
 */
#include "island/input/island_input.h"

#include <algorithm>

#include "host/core/layers.h"
#include "host/core/log.h"
#include "island/input/input_disable_request_handler.h"

namespace fernwake::island {

void IslandInput::Initialize(InputDisableRequestHandler* inputDisableRequestHandler) {
  _inputDisableRequestHandler = inputDisableRequestHandler;
  // Must come before the registration below: when open requests already cover this consumer,
  // RegisterInputHandler calls DisableInput at once, and that needs the layer number.
  _gridObjectsLayerID = host::LayerMask::NameToLayer(kGridObjectsLayerName);
  if (inputDisableRequestHandler != nullptr) inputDisableRequestHandler->RegisterInputHandler(this);
}

void IslandInput::RegisterPointerHandler(IIslandPointerHandler* handler) {
  if (handler == nullptr) return;
  const auto same = [handler](const WeakInterface<IIslandPointerHandler>& h) { return h.get() == handler; };
  if (std::any_of(_pointerHandlers.begin(), _pointerHandlers.end(), same)) {
    host::EngineLog::Error("[IslandInput] IIslandPointerHandler is already registered");
    return;
  }
  // Handlers destroyed without unregistering are dropped here.
  std::erase_if(_pointerHandlers, [](const WeakInterface<IIslandPointerHandler>& h) { return !h; });
  _pointerHandlers.emplace_back(handler);
  // The comparator dereferences both handles, so the destroyed ones must be gone by now. The order
  // is descending: with RoadBuilder (2) and IslandIsometricGrid (0) present, an ExpansionManager
  // (1) lands between them.
  std::stable_sort(_pointerHandlers.begin(), _pointerHandlers.end(),
                   [](const WeakInterface<IIslandPointerHandler>& a, const WeakInterface<IIslandPointerHandler>& b) {
                     return static_cast<int>(a->Priority()) > static_cast<int>(b->Priority());
                   });
}

void IslandInput::UnregisterPointerHandler(IIslandPointerHandler* handler) {
  std::erase_if(_pointerHandlers,
                [handler](const WeakInterface<IIslandPointerHandler>& h) { return !h || h.Holds(handler); });
}

void IslandInput::DispatchToHandlers(host::PointerData& data,
                                     bool (IIslandPointerHandler::*handle)(host::PointerData&)) {
  // Handlers may register or unregister others while handling: the walk goes over a copy, and a
  // handler taken out meanwhile (or destroyed) is skipped.
  std::vector<WeakInterface<IIslandPointerHandler>> nested;
  // The outermost dispatch reuses the member's storage. A dispatch started from inside a handler
  // needs its own list, because refilling the snapshot would invalidate the loop still walking it.
  std::vector<WeakInterface<IIslandPointerHandler>>& handlers = _dispatchDepth == 0 ? _snapshot : nested;
  handlers.assign(_pointerHandlers.begin(), _pointerHandlers.end());
  ++_dispatchDepth;
  for (const WeakInterface<IIslandPointerHandler>& h : handlers) {
    IIslandPointerHandler* handler = h.get();
    if (handler == nullptr) continue;
    const bool registered = std::any_of(_pointerHandlers.begin(), _pointerHandlers.end(),
                                        [handler](const WeakInterface<IIslandPointerHandler>& r) { return r.get() == handler; });
    if (!registered) continue;
    // Read anew for each handler, so input disabled by one handler already holds back the rest of
    // the same walk.
    if (_blockPointerHandlers && !handler->AllowWhileBlocked()) continue;
    if ((handler->*handle)(data)) break;
  }
  --_dispatchDepth;
  if (_dispatchDepth == 0) _snapshot.clear();
}

void IslandInput::OnPointerClick(host::PointerData& data) {
  DispatchToHandlers(data, &IIslandPointerHandler::HandlePointerClick);
  // Listeners get the same data object after the handlers, including whatever those changed in it.
  PointerClickEvent.Raise(data);
}

void IslandInput::OnPointerDown(host::PointerData& data) {
  DispatchToHandlers(data, &IIslandPointerHandler::HandlePointerDown);
  PointerDownEvent.Raise(data);
}

void IslandInput::OnPointerUp(host::PointerData& data) { DispatchToHandlers(data, &IIslandPointerHandler::HandlePointerUp); }

void IslandInput::OnDrag(host::PointerData& data) { DispatchToHandlers(data, &IIslandPointerHandler::HandleDrag); }

void IslandInput::OnBeginPinch(PinchEventData& data) { BeginPinchEvent.Raise(data); }

void IslandInput::OnPinch(PinchEventData& data) { PinchEvent.Raise(data); }

void IslandInput::OnEndPinch(PinchEventData& data) { EndPinchEvent.Raise(data); }

void IslandInput::EnableInput() {
  // Sets the full mask instead of restoring an earlier one, so repeated calls agree, but a
  // narrower mask set elsewhere is lost.
  if (host::Raycaster2D* r = _islandRaycaster.get()) r->eventMask = host::LayerMask::Everything();
  _blockPointerHandlers = false;
}

void IslandInput::DisableInput() {
  if (host::Raycaster2D* r = _islandRaycaster.get()) r->eventMask = host::LayerMask::Everything().Without(_gridObjectsLayerID);
  _blockPointerHandlers = true;
}

void IslandInput::OnDestroy() {
  // Unregistering calls EnableInput back on this object, so its members must still be alive here.
  // The weak handle covers the case where the request handler was destroyed first.
  if (InputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) handler->UnregisterInputHandler(this);
}

}  // namespace fernwake::island

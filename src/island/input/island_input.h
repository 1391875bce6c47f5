#pragma once
// The island's input component. It receives the event system's pointer and pinch events for the
// island (it is the pinch target of the touch module) and offers every tap, press, release and
// drag to its registered island pointer handlers, highest priority first, until one takes it.
// While the island input is disabled only the handlers that allow it take part, and the island
// camera's 2D raycaster stops hitting the "GridObjects" layer, so grid object views stop receiving
// pointer events directly.
//
// Pinches are not offered to the pointer handlers: they are passed on as BeginPinchEvent,
// PinchEvent and EndPinchEvent (the camera view listens). A click and a press also raise
// PointerClickEvent and PointerDownEvent, whether or not a handler took them.
//
// It holds its request handler, its raycaster and its pointer handlers by weak handles, so the game
// scene may be torn down in any order.

#include <vector>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/input/event_handlers.h"
#include "host/input/raycaster2d.h"
#include "island/input/input_handler.h"
#include "island/input/island_pointer_handler.h"
#include "island/input/pinch_event_data.h"
#include "island/input/weak_interface.h"

namespace fernwake::island {

class InputDisableRequestHandler;

class IslandInput : public host::Behaviour,
                    public host::IPointerClickHandler,
                    public host::IPointerDownHandler,
                    public host::IPointerUpHandler,
                    public host::IDragHandler,
                    public IBeginPinchHandler,
                    public IPinchHandler,
                    public IEndPinchHandler,
                    public IInputHandler {
 public:
  static constexpr const char* kGridObjectsLayerName = "GridObjects";

  // The island camera's 2D raycaster, whose event mask decides which layers receive pointer
  // events (set with the scene).
  void SetIslandRaycaster(host::Raycaster2D* raycaster) { _islandRaycaster = raycaster; }
  host::Raycaster2D* IslandRaycaster() const { return _islandRaycaster.get(); }

  // Stores the handler, looks up the "GridObjects" layer and registers with the handler as an
  // input consumer.
  void Initialize(InputDisableRequestHandler* inputDisableRequestHandler);

  // Adds the handler, keeping the list by descending priority (equal priorities in no promised
  // order); a handler already registered is refused with an error.
  void RegisterPointerHandler(IIslandPointerHandler* handler);
  // Removes it; nothing when absent.
  void UnregisterPointerHandler(IIslandPointerHandler* handler);

  // True while the island input is disabled.
  bool BlockPointerHandlers() const { return _blockPointerHandlers; }

  host::Event<host::PointerData&> PointerClickEvent;
  host::Event<host::PointerData&> PointerDownEvent;
  host::Event<PinchEventData&> BeginPinchEvent;
  host::Event<PinchEventData&> PinchEvent;
  host::Event<PinchEventData&> EndPinchEvent;

  // The event system's pointer handlers.
  void OnPointerClick(host::PointerData& data) override;
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;
  void OnDrag(host::PointerData& data) override;
  // The touch module's pinch handlers.
  void OnBeginPinch(PinchEventData& data) override;
  void OnPinch(PinchEventData& data) override;
  void OnEndPinch(PinchEventData& data) override;

  // As a consumer of InputDisableRequestHandler: `IslandInput`.
  app::InputHandlerFlags Flags() const override { return app::InputHandlerFlags::IslandInput; }
  void EnableInput() override;
  void DisableInput() override;

 protected:
  void OnDestroy() override;

 private:
  // Offers the event to the handlers that may take part, highest priority first, until one takes
  // it.
  void DispatchToHandlers(host::PointerData& data, bool (IIslandPointerHandler::*handle)(host::PointerData&));

  std::vector<WeakInterface<IIslandPointerHandler>> _pointerHandlers;
  bool _blockPointerHandlers = false;
  host::Ref<host::Raycaster2D> _islandRaycaster;
  int _gridObjectsLayerID = -1;
  host::Ref<InputDisableRequestHandler> _inputDisableRequestHandler;
  // A copy of the handlers for a dispatch, so that handlers may register and unregister during it.
  std::vector<WeakInterface<IIslandPointerHandler>> _snapshot;
  int _dispatchDepth = 0;
};

}  // namespace fernwake::island

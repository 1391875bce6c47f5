#pragma once
// A headless host with a scripted input, an event system and one overlay canvas: the scene the
// pointer and control tests hang their objects on.

#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/input/pointer_module.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/ui/canvas.h"

namespace host::testing {

struct OverlayCanvasScene {
  // Called by a fixture once its own objects exist, so that input reaches the canvas.
  void AddPointerInput() {
    eventObject.Add<PointerModule>();
    canvasObject.Add<UiRaycaster>();
  }

  HeadlessHost fx;
  InputScript input{fx};
  GameObject& eventObject = GameObject::Create("EventSystem");
  EventSystem& events = eventObject.Add<EventSystem>();
  GameObject& canvasObject = GameObject::Create("Canvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
};

}  // namespace host::testing

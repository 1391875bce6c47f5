#pragma once
// A game-scene-like input setup for the touch tests: an event system running the multi-touch
// module, an island camera with its 2D raycaster (1080 x 1920 screen, 192 pixels a world unit, the
// world's origin at the screen's centre), and an "Island" object whose box collider covers the
// screen, with a recorder of the pinch events it receives as their target.

#include <cstdio>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "host/input/event_handlers.h"
#include "host/input/event_system.h"
#include "host/input/raycaster2d.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "island/input/multi_touch_input_module.h"
#include "island/input/pinch_event_data.h"

namespace fernwake::island::testing {

inline std::string Describe(const char* what, const PinchEventData& d) {
  char buffer[160];
  if (std::string(what) == "pinch") {
    std::snprintf(buffer, sizeof buffer, "pinch %d (%g,%g) x%.3g", d.Pointers(), static_cast<double>(d.Delta().x),
                  static_cast<double>(d.Delta().y), static_cast<double>(d.ScaleDelta()));
  } else {
    std::snprintf(buffer, sizeof buffer, "%s %d", what, d.Pointers());
  }
  return buffer;
}

// Writes what it receives into a log that outlives it.
class PinchRecorder : public host::Behaviour,
                      public IBeginPinchHandler,
                      public IPinchHandler,
                      public IEndPinchHandler,
                      public host::IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  PinchEventData last;

  void OnBeginPinch(PinchEventData& d) override { Note("begin", d); }
  void OnPinch(PinchEventData& d) override { Note("pinch", d); }
  void OnEndPinch(PinchEventData& d) override { Note("end", d); }
  void OnPointerClick(host::PointerData&) override {
    if (log != nullptr) log->push_back("click " + gameObject().name);
  }

 private:
  void Note(const char* what, PinchEventData& d) {
    last = d;
    if (log != nullptr) log->push_back(Describe(what, d));
  }
};

struct TouchFixture {
  TouchFixture() {
    eventObject.Add<host::EventSystem>();
    module = &eventObject.Add<MultiTouchInputModule>();
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.Add<host::Camera>();
    raycaster = &cameraObject.Add<host::Raycaster2D>();
    island.Add<host::BoxCollider2D>().SetSize({100, 100});
    island.transform().SetPosition({0, 0, 1});
    recorder = &island.Add<PinchRecorder>();
    recorder->log = &log;
    fx.Step();
  }
  // Screen pixels of a world point on the island plane.
  static host::Vector2 Screen(float x, float y) { return {540 + 192 * x, 960 + 192 * y}; }

  host::HeadlessHost fx;
  host::InputScript input{fx};
  std::vector<std::string> log;
  host::GameObject& eventObject = host::GameObject::Create("EventSystem");
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::GameObject& island = host::GameObject::Create("Island");
  MultiTouchInputModule* module = nullptr;
  host::Raycaster2D* raycaster = nullptr;
  PinchRecorder* recorder = nullptr;
};

}  // namespace fernwake::island::testing

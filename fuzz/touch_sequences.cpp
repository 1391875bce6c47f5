// Arbitrary finger scripts (ids, phases, positions, frames) through the multi-touch module over an
// island that covers the screen (positions reach past its edges), checking after every frame that
// each begin-pinch is followed by exactly one end-pinch before the next, that Pointers equals the fingers dragging, that the
// numbers the events carry are finite, and that lifting every finger ends an open gesture. The
// island's camera view follows the gestures: its view stays inside its bounds, and its zoom finite,
// positive and within the damped overshoot past its limits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/raycaster2d.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "island/input/island_input.h"
#include "island/input/multi_touch_input_module.h"
#include "island/input/pinch_event_data.h"
#include "views/island/camera_operator_view.h"
#include "fuzz_bytes.h"

namespace {

using fernwake::island::IBeginPinchHandler;
using fernwake::island::IEndPinchHandler;
using fernwake::island::IPinchHandler;
using fernwake::island::MultiTouchInputModule;
using fernwake::island::PinchEventData;
using CameraView = fernwake::views::IslandCameraOperatorView;

constexpr int kFingers = 6;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "touch invariant broken: %s\n", what);
    abort();
  }
}

using Bytes = FuzzBytes;

class Gestures : public host::Behaviour, public IBeginPinchHandler, public IPinchHandler, public IEndPinchHandler {
 public:
  bool open = false;
  int begins = 0;
  void OnBeginPinch(PinchEventData& d) override {
    Check(!open, "begin-pinch while a gesture is open");
    Check(d.Pointers() == 1, "a gesture begins with one finger");
    open = true;
    ++begins;
  }
  void OnPinch(PinchEventData& d) override {
    Check(open, "pinch outside a gesture");
    Check(d.Pointers() >= 1, "a pinch without fingers");
    Check(std::isfinite(d.Delta().x) && std::isfinite(d.Delta().y) && std::isfinite(d.Velocity().x) &&
              std::isfinite(d.Velocity().y) && std::isfinite(d.ScaleDelta()) && std::isfinite(d.Distance()),
          "a pinch carries a number that is not finite");
  }
  void OnEndPinch(PinchEventData& d) override {
    Check(open, "end-pinch without a gesture");
    Check(d.Pointers() == 0, "a gesture ends with fingers left");
    open = false;
  }
};

// The island bounds are 1000 × 1000 about the origin.
void CheckCamera(const CameraView& view, const host::Camera& camera) {
  const float size = camera.orthographicSize;
  Check(std::isfinite(size) && size > 0, "the camera's zoom is not a positive number");
  Check(size <= CameraView::MinZoom + (CameraView::MinZoom - view.MaxZoom()) / 2, "the camera zoomed out past its overshoot");
  const host::Vector3 p = camera.gameObject().transform().position();
  Check(std::isfinite(p.x) && std::isfinite(p.y), "the camera's position is not finite");
  const float halfHeight = size, halfWidth = size * camera.aspect();
  const float slack = 1e-3f * 500;
  Check(p.x - halfWidth >= -500 - slack && p.x + halfWidth <= 500 + slack && p.y - halfHeight >= -500 - slack &&
            p.y + halfHeight <= 500 + slack,
        "the camera shows more than its bounds");
}

int DraggingFingers(MultiTouchInputModule& module) {
  int n = 0;
  for (int id = 0; id < kFingers; ++id) {
    host::PointerData* data = nullptr;
    if (module.TryGetPointerData(id, data, false) && data->dragging) ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::HeadlessHost fx;
  fernwake::foundation::ManualTrustedClock clock{
      fernwake::foundation::DateTime(2026, 12, 1, 12, 0, 0, fernwake::foundation::DateTimeKind::Utc)};
  fernwake::foundation::ScopedTrustedClock clockScope{clock};
  fernwake::foundation::Timing timing{fernwake::foundation::TimingRecord{}, nullptr};
  host::GameObject& events = host::GameObject::Create("EventSystem");
  events.Add<host::EventSystem>();
  auto& module = events.Add<MultiTouchInputModule>();
  host::GameObject& camera = host::GameObject::Create("IslandCamera");
  camera.transform().SetPosition({0, 0, -10});
  auto& islandCamera = camera.Add<host::Camera>();
  camera.Add<host::Raycaster2D>();
  host::GameObject& island = host::GameObject::Create("Island");
  island.Add<host::BoxCollider2D>().SetSize({1000, 1000});
  auto& gestures = island.Add<Gestures>();
  auto& input = island.Add<fernwake::island::IslandInput>();
  input.Initialize(nullptr);
  auto& cameraView = host::GameObject::Create("IslandCameraOperatorView").Add<CameraView>();
  cameraView.SetCameraToOperate(&islandCamera);
  cameraView.Initialize(timing, nullptr, nullptr, &input, host::Bounds({0, 0, 0}, {1000, 1000, 0}), nullptr, nullptr,
                        nullptr);
  clock.Advance(1.0 / 60.0);
  fx.Step();

  Bytes in(data, size);
  int frames = 0;
  while (!in.Empty() && frames < 400) {
    // A frame: how many touches, then each one's finger, phase and position; a frame may also
    // pass with the list unchanged.
    const uint8_t head = in.Next();
    if ((head & 0x80) == 0) {
      std::vector<host::Touch> touches;
      const int count = head % 5;
      for (int i = 0; i < count; ++i) {
        host::Touch t;
        const uint8_t b = in.Next();
        t.fingerId = b % kFingers;
        t.phase = static_cast<host::TouchPhase>((b / kFingers) % 5);
        t.position = {static_cast<float>(in.Next()) * 4.5f, static_cast<float>(in.Next()) * 8.0f};
        touches.push_back(t);
      }
      host::InputState::SetTouches(std::move(touches));
    }
    clock.Advance(1.0 / 60.0);
    fx.Step();
    ++frames;
    CheckCamera(cameraView, islandCamera);
    Check(module.PinchData().Pointers() == module.DragPointerCount(), "Pointers differs from the fingers taking part");
    Check(module.DragPointerCount() == DraggingFingers(module), "a finger taking part is not dragging, or one dragging is left out");
    // The island holds every point on the screen; a gesture whose first finger was pressed off the
    // screen (or listed twice in its first frame) has no target, and the island hears nothing of it.
    if (module.PinchData().Target() == &island) {
      Check(gestures.open == (module.DragPointerCount() > 0), "a gesture is open exactly while fingers take part");
    } else {
      Check(!gestures.open, "the island heard a gesture that has another target");
    }
  }
  // Every finger lifted: the gesture, if any, ends.
  host::InputState::SetTouches({});
  fx.Step();
  CheckCamera(cameraView, islandCamera);
  Check(!gestures.open, "lifting every finger left the gesture open");
  Check(module.DragPointerCount() == 0, "fingers left in the gesture");
  return 0;
}

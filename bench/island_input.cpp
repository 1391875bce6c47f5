// One frame of island input: two fingers moving over an island of 2,000 grid objects, each a box
// collider on the "GridObjects" layer. The frame runs the standard pointer processing (a 2D raycast
// per finger through the island camera's raycaster), the multi-touch module's pinch, and
// IslandInput's dispatch of each finger's drag to the island's three pointer handlers, none of
// which takes it, then the pinch event. Target: under 50 us a frame, with no allocation.
//
// Also one tap as the visitor quest popup reads it over 2,000 building colliders: the UI raycast at
// the release point (is it over the interface?), the ray through the island camera cast into the
// popup's ten-hit buffer, and the walk of the hits for the building views above the colliders.
// Target: under 50 us a tap, with no allocation.

#include <benchmark/benchmark.h>

#include <vector>

#include "counting_allocator.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/input/colliders2d.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/raycaster2d.h"
#include "host/input/ui_raycaster.h"
#include "host/core/transform.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "island/input/island_input.h"
#include "island/input/multi_touch_input_module.h"

namespace {

using fernwake::island::IIslandPointerHandler;
using fernwake::island::IslandInput;
using fernwake::island::IslandPointerHandlerPriority;
using fernwake::island::MultiTouchInputModule;
using fernwake::island::PinchEventData;

class PassingHandler : public host::Behaviour, public IIslandPointerHandler {
 public:
  IslandPointerHandlerPriority priority = IslandPointerHandlerPriority::IslandIsometricGrid;
  int seen = 0;
  IslandPointerHandlerPriority Priority() const override { return priority; }
  bool AllowWhileBlocked() const override { return false; }
  bool HandlePointerClick(host::PointerData&) override { return false; }
  bool HandlePointerDown(host::PointerData&) override { return false; }
  bool HandlePointerUp(host::PointerData&) override { return false; }
  bool HandleDrag(host::PointerData&) override {
    ++seen;
    return false;
  }
};

struct IslandScene {
  IslandScene() {
    host::EngineLog::SetEcho(false);
    events.Add<host::EventSystem>();
    events.Add<MultiTouchInputModule>();
    host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.Add<host::Camera>().orthographicSize = 25;
    auto& raycaster = cameraObject.Add<host::Raycaster2D>();

    host::GameObject& island = host::GameObject::Create("Island");
    island.Add<host::BoxCollider2D>().SetSize({200, 200});
    input = &island.Add<IslandInput>();
    input->SetIslandRaycaster(&raycaster);
    input->Initialize(nullptr);
    input->PinchEvent.Subscribe([this](PinchEventData&) { ++pinches; });
    // 50 x 40 grid objects of one unit each, around the world's origin.
    const int layer = host::LayerMask::NameToLayer("GridObjects");
    for (int v = 0; v < 40; ++v) {
      for (int u = 0; u < 50; ++u) {
        host::GameObject& o = host::GameObject::Create("GridObject", &island);
        o.SetLayer(layer);
        o.transform().SetLocalPosition({static_cast<float>(u) - 25, static_cast<float>(v) - 20, 0});
        o.Add<host::BoxCollider2D>().SetSize({0.9f, 0.9f});
      }
    }
    for (auto p : {IslandPointerHandlerPriority::IslandIsometricGrid, IslandPointerHandlerPriority::ExpansionManager,
                   IslandPointerHandlerPriority::RoadBuilder}) {
      auto& h = host::GameObject::Create("Handler").Add<PassingHandler>();
      h.priority = p;
      input->RegisterPointerHandler(&h);
      handlers.push_back(&h);
    }
    fx.Step();
    // Both fingers down, then moved past the drag threshold: the gesture runs from here on.
    Touches(host::TouchPhase::Began, 0);
    fx.Step();
    for (int i = 1; i <= 3; ++i) {
      Touches(host::TouchPhase::Moved, static_cast<float>(i) * 10);
      fx.Step();
    }
  }

  // Two fingers either side of the screen's centre, spreading by `spread` pixels each.
  void Touches(host::TouchPhase phase, float spread) {
    std::vector<host::Touch> touches(2);
    touches[0] = {0, {440 - spread, 960}, {}, phase};
    touches[1] = {1, {640 + spread, 960 + spread / 2}, {}, phase};
    host::InputState::SetTouches(std::move(touches));
  }

  host::HeadlessHost fx;
  host::GameObject& events = host::GameObject::Create("EventSystem");
  IslandInput* input = nullptr;
  std::vector<PassingHandler*> handlers;
  int pinches = 0;
};

void BM_IslandInputFrameTwoFingersOver2000Colliders(benchmark::State& state) {
  IslandScene scene;
  size_t allocations = 0;
  float spread = 30;
  const int pinchesBefore = scene.pinches;
  for (auto _ : state) {
    spread = spread >= 200 ? 30 : spread + 1;
    // The platform writes the frame's touches; the frame itself is what is measured for allocations.
    scene.Touches(host::TouchPhase::Moved, spread);
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    scene.fx.Step();
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["pinches_per_frame"] = static_cast<double>(scene.pinches - pinchesBefore) / frames;
  state.counters["handler_drags_per_frame"] = static_cast<double>(scene.handlers[0]->seen) / frames;
  state.counters["colliders"] = static_cast<double>(host::Collider2D::Enabled().size());
}
BENCHMARK(BM_IslandInputFrameTwoFingersOver2000Colliders)->Unit(benchmark::kMicrosecond);

// The same frame with the camera moved before it, as while the camera view pans: only the camera's
// placement changed, so the colliders' world shapes are not read again.
void BM_IslandInputFrameWhileTheCameraPans(benchmark::State& state) {
  IslandScene scene;
  host::Transform& camera = scene.input->IslandRaycaster()->gameObject().transform();
  size_t allocations = 0;
  float x = 0;
  for (auto _ : state) {
    x = x > 1 ? 0 : x + 0.01f;
    camera.SetPosition({x, 0, -10});
    scene.Touches(host::TouchPhase::Moved, 30 + x * 100);
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    scene.fx.Step();
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IslandInputFrameWhileTheCameraPans)->Unit(benchmark::kMicrosecond);

// What a building's view is to the tap: a component above the collider.
class BuildingStandIn : public host::Behaviour {};

struct QuestTapScene {
  QuestTapScene() {
    host::EngineLog::SetEcho(false);
    events.Add<host::EventSystem>();
    host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.Add<host::Camera>();
    camera->orthographicSize = 25;
    cameraObject.Add<host::Raycaster2D>();
    // The popup's panel along the top of the screen, on the interface's layer.
    host::GameObject& canvasObject = host::GameObject::Create("Popup");
    host::RectTransform::Ensure(canvasObject);
    canvasObject.Add<host::Canvas>();
    canvasObject.Add<host::UiRaycaster>();
    host::GameObject& panel = host::GameObject::Create("Panel", &canvasObject);
    host::RectTransform::Ensure(panel).SetSizeDelta({900, 300});
    panel.Add<host::Image>();
    panel.SetLayer(host::LayerMask::NameToLayer("UI"));
    // 50 x 40 buildings whose colliders overlap their neighbours' by half, each under its view.
    host::GameObject& island = host::GameObject::Create("Island");
    for (int v = 0; v < 40; ++v) {
      for (int u = 0; u < 50; ++u) {
        host::GameObject& view = host::GameObject::Create("Building", &island);
        view.Add<BuildingStandIn>();
        view.transform().SetLocalPosition({static_cast<float>(u) - 25, static_cast<float>(v) - 20, 0});
        host::GameObject& group = host::GameObject::Create("Renderers", &view);
        group.Add<host::BoxCollider2D>().SetSize({1.5f, 1.5f});
      }
    }
    hits.reserve(64);
    fx.Step();
  }

  // The tap's work; the building chosen, if any.
  BuildingStandIn* Tap(host::Vector2 screen) {
    pointer.position = screen;
    host::EventSystem::current()->RaycastAll(pointer, hits);
    bool overInterface = false;
    for (const host::RaycastResult& hit : hits) overInterface = overInterface || hit.gameObject->layer() == 5;
    hits.clear();
    if (overInterface) return nullptr;
    const host::Ray ray = camera->ScreenPointToRay(screen);
    const int count = host::Physics2D::RaycastNonAlloc({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y},
                                                       buffer, 10);
    BuildingStandIn* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
      if (auto* building = buffer[i].collider->gameObject().GetInParents<BuildingStandIn>()) chosen = building;
    }
    return chosen;
  }

  host::HeadlessHost fx;
  host::GameObject& events = host::GameObject::Create("EventSystem");
  host::Camera* camera = nullptr;
  host::PointerData pointer;
  std::vector<host::RaycastResult> hits;
  host::RaycastHit2D buffer[10];
};

void BM_VisitorQuestTapOver2000BuildingColliders(benchmark::State& state) {
  QuestTapScene scene;
  // The first tap grows the shared buffers to the scene.
  scene.Tap({300, 700});
  size_t allocations = 0;
  size_t chosen = 0;
  float x = 300;
  for (auto _ : state) {
    x = x >= 800 ? 300 : x + 7;
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    chosen += scene.Tap({x, 700}) != nullptr ? 1 : 0;
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  const double taps = static_cast<double>(state.iterations());
  state.counters["allocations_per_tap"] = static_cast<double>(allocations) / taps;
  state.counters["buildings_chosen_per_tap"] = static_cast<double>(chosen) / taps;
  state.counters["colliders"] = static_cast<double>(host::Collider2D::Enabled().size());
}
BENCHMARK(BM_VisitorQuestTapOver2000BuildingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

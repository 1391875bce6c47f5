// One raycast over a canvas of 2,000 graphics: 40 panels of 50 images each (rows of buttons in
// scrolled lists), every image a raycast target, the point over one button near the end. Once
// with the canvas standing still, then with a button moved, or moved under its parent again,
// before each raycast.

#include <benchmark/benchmark.h>

#include <vector>

#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/input/pointer_data.h"
#include "host/input/ui_raycaster.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace {

// The canvas, its 2,000 buttons and the pointer over button 25 of panel 35.
struct RaycastScene {
  RaycastScene() {
    host::EngineLog::SetEcho(false);
    host::GameObject& canvasObject = host::GameObject::Create("Canvas");
    canvas = &canvasObject.Add<host::Canvas>();
    canvasObject.Add<host::UiRaycaster>();
    for (int p = 0; p < 40; ++p) {
      host::GameObject& panel = host::GameObject::Create("Panel", &canvasObject);
      auto& rt = host::RectTransform::Ensure(panel);
      rt.SetSizeDelta({1000, 40});
      rt.SetAnchoredPosition({0, 900.0f - static_cast<float>(p) * 45});
      for (int i = 0; i < 50; ++i) {
        host::GameObject& o = host::GameObject::Create("Button", &panel);
        o.Add<host::Image>();
        auto& r = host::RectTransform::Ensure(o);
        r.SetSizeDelta({18, 38});
        r.SetAnchoredPosition({-490.0f + static_cast<float>(i) * 20, 0});
        if (p == 0 && i == 0) first = &r;
      }
    }
    host::CanvasUpdateRegistry::PerformUpdate();
    // Panel 35, button 25: x = 540 - 490 + 500, y = 960 + 900 - 35 * 45.
    data.position = {550, 285};
  }

  void Report(benchmark::State& state) const {
    state.counters["graphics"] = static_cast<double>(canvas->graphics().size());
    state.counters["hits"] = static_cast<double>(hits.size());
  }

  host::HeadlessHost fx;
  host::EventSystem& events = host::GameObject::Create("EventSystem").Add<host::EventSystem>();
  host::Canvas* canvas = nullptr;
  host::RectTransform* first = nullptr;
  host::PointerData data;
  std::vector<host::RaycastResult> hits;
};

void BM_RaycastCanvasOf2000Graphics(benchmark::State& state) {
  RaycastScene scene;
  for (auto _ : state) {
    scene.events.RaycastAll(scene.data, scene.hits);
    benchmark::DoNotOptimize(scene.hits.data());
  }
  scene.Report(state);
}
BENCHMARK(BM_RaycastCanvasOf2000Graphics)->Unit(benchmark::kMicrosecond);

// The same raycast with one button moved before each: what a frame pays while anything on the
// canvas animates (the raycaster reads the placements again).
void BM_RaycastCanvasOf2000GraphicsAfterAMove(benchmark::State& state) {
  RaycastScene scene;
  float x = -490;
  for (auto _ : state) {
    x = x == -490 ? -489 : -490;
    scene.first->SetAnchoredPosition({x, 0});
    scene.events.RaycastAll(scene.data, scene.hits);
    benchmark::DoNotOptimize(scene.hits.data());
  }
  scene.Report(state);
}
BENCHMARK(BM_RaycastCanvasOf2000GraphicsAfterAMove)->Unit(benchmark::kMicrosecond);

// The same raycast with one button put under its own row again (at the same place) before each:
// an object moved under a parent makes the raycaster find its nodes anew, not only read them.
void BM_RaycastCanvasOf2000GraphicsAfterAReparent(benchmark::State& state) {
  RaycastScene scene;
  host::GameObject& button = scene.first->gameObject();
  host::GameObject* row = button.Parent();
  for (auto _ : state) {
    button.SetParent(row, 0);
    scene.events.RaycastAll(scene.data, scene.hits);
    benchmark::DoNotOptimize(scene.hits.data());
  }
  scene.Report(state);
}
BENCHMARK(BM_RaycastCanvasOf2000GraphicsAfterAReparent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

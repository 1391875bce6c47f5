// One raycast over a canvas of 2,000 graphics: 40 panels of 50 images each (rows of buttons in
// scrolled lists), every image a raycast target, the point over one button near the end.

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

void BM_RaycastCanvasOf2000Graphics(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& eventObject = host::GameObject::Create("EventSystem");
  auto& events = eventObject.Add<host::EventSystem>();
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  canvas.Add<host::UiRaycaster>();
  for (int p = 0; p < 40; ++p) {
    host::GameObject& panel = host::GameObject::Create("Panel", &canvas);
    auto& rt = host::RectTransform::Ensure(panel);
    rt.SetSizeDelta({1000, 40});
    rt.SetAnchoredPosition({0, 900.0f - static_cast<float>(p) * 45});
    for (int i = 0; i < 50; ++i) {
      host::GameObject& o = host::GameObject::Create("Button", &panel);
      o.Add<host::Image>();
      auto& r = host::RectTransform::Ensure(o);
      r.SetSizeDelta({18, 38});
      r.SetAnchoredPosition({-490.0f + static_cast<float>(i) * 20, 0});
    }
  }
  host::CanvasUpdateRegistry::PerformUpdate();
  host::PointerData data;
  // Panel 35, button 25: x = 540 - 490 + 500, y = 960 + 900 - 35 * 45.
  data.position = {550, 285};
  std::vector<host::RaycastResult> hits;
  for (auto _ : state) {
    events.RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["graphics"] = static_cast<double>(canvas.Get<host::Canvas>()->graphics().size());
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastCanvasOf2000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

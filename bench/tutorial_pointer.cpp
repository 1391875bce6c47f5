// A tapping pointer following a sprite object on the island that moves every frame, with its mask
// cut out around it: one follow step (placement through the island and UI cameras and the mask's
// size) per frame. The budget is 20 µs per frame with no allocation; every allocation inside the
// measured frames is counted and reported per frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/render/sprite.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/tutorials/tutorial_pointers.h"

#include "counting_allocator.h"

namespace {

struct Scene {
  Scene() {
    host::EngineLog::SetEcho(false);
    islandCamera.orthographicSize = 8;
    uiCamera.gameObject().transform().SetPosition({0, 0, -10});
    operatorView.SetCameraToOperate(&islandCamera);
    islandView._islandCameraOperatorView = &operatorView;
    host::GameObject& canvas = host::GameObject::Create("Canvas");
    canvas.Add<host::Canvas>();
    pointers = fernwake::views::TutorialPointers::Build(canvas, canvas.Get<host::Canvas>());
    pointers.tapping->Initialize(&uiCamera);
    pointers.tapping->ShowOnIsland(&owner, &islandView, &target.transform(), sprite, 0, std::nullopt, true, true,
                                   false, nullptr, false,
                                   fernwake::views::TutorialTappingPointer::TappingAnimationMode::SingleTap);
  }

  host::HeadlessHost fx;
  host::Camera& islandCamera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  host::Camera& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  fernwake::views::IslandCameraOperatorView& operatorView =
      host::GameObject::Create("CameraOperator").Add<fernwake::views::IslandCameraOperatorView>();
  fernwake::views::BaseIslandView& islandView = host::GameObject::Create("Island").Add<fernwake::views::BaseIslandView>();
  host::GameObject& target = host::GameObject::Create("Habitat");
  std::shared_ptr<const host::Sprite> sprite = host::Sprite::Create(nullptr, {0, 0, 256, 192}, {0.5f, 0});
  fernwake::views::TutorialPointers pointers{};
  int owner = 0;
};

void BM_TappingPointerFollowsAMovingWorldTarget(benchmark::State& state) {
  Scene scene;
  size_t allocations = 0;
  float x = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    x = x > 5 ? -5 : x + 0.01f;
    scene.target.transform().SetPosition({x, 1, 0});
    benchmark::DoNotOptimize(scene.pointers.tapping->Follow());
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TappingPointerFollowsAMovingWorldTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

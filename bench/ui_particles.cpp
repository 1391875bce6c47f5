// The mesh of a UI particle graphic with 5,000 live particles, a third of them turned, rebuilt as
// the canvas update does once per frame while the system emits (the budget is 1 ms, with no
// allocation once the mesh buffers were filled once). Every allocation inside the measured rebuilds
// is counted; the counter gives them per rebuild.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "host/core/game_object.h"
#include "host/fx/particle_system.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "ui/particles/ui_particle_renderer.h"

namespace {
std::atomic<size_t> g_allocations{0};
}  // namespace

// The counting allocator hands out malloc'ed blocks and frees them the same way; gcc cannot see
// that the replaced operators pair up.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_UIParticleMesh5000(benchmark::State& state) {
  constexpr int kParticles = 5000;
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  host::GameObject& systemObject = host::GameObject::Create("System");
  auto& system = systemObject.Add<host::ParticleSystem>();
  system.main.maxParticles = kParticles;
  system.main.startSpeed = 0;
  system.main.startLifetime = 1000;
  system.main.startSize = host::MinMaxFloat::Range(4, 12);
  system.main.simulationSpace = host::ParticleSystemSimulationSpace::World;
  for (int i = 0; i < kParticles; ++i) {
    system.main.startRotation = i % 3 == 0 ? host::MinMaxFloat::Range(0, 360) : host::MinMaxFloat(0);
    systemObject.transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
    system.Emit(1);
  }
  host::GameObject& object = host::GameObject::Create("Particles", &canvas);
  host::RectTransform::Ensure(object).SetSizeDelta({400, 400});
  auto& renderer = object.Add<fernwake::ui::UIParticleRenderer>();
  renderer._particleSystem = &system;
  renderer.Init();
  renderer.SetEnabled(true);
  // Both mesh buffers (the graphic swaps them) are filled once before the timing.
  renderer.UpdateGeometry();
  renderer.UpdateGeometry();

  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = g_allocations.load(std::memory_order_relaxed);
    renderer.UpdateGeometry();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(renderer.mesh().vertexCount());
  }
  state.counters["particles"] = static_cast<double>(system.particleCount());
  state.counters["vertices"] = static_cast<double>(renderer.mesh().vertexCount());
  state.counters["allocs/rebuild"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UIParticleMesh5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

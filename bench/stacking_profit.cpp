// One frame of 2,000 stacking profit processes: every one takes new numbers (UpdateStats, the level
// push of a loading park), then one frame runs the waits' due-time checks, 100 of which fall due
// and earn. Target: under 0.2 ms per frame in Release.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "buildings/modules/stacking_profit_process.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/time_group.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "../tests/support/hand_clock.h"

namespace {

namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;
using fernwake::persistence::StorageDictionary;

constexpr int kProcesses = 2000;
constexpr int kDue = 100;

void BM_StackingProfitFrame(benchmark::State& state) {
  ::host::EngineLog::SetEcho(false);
  ::host::HeadlessHost fx{1.0f / 60.0f};
  foundation::RoutineRunner runner{"ProfitRunner"};
  fernwake::testing::HandClock clock;
  std::vector<std::unique_ptr<buildings::StackingProfitProcess>> processes;
  for (int i = 0; i < kProcesses; ++i) {
    StorageDictionary node;
    // The first kDue fall due at time 10, the others much later.
    node.Set(buildings::StackingProfitProcess::StartTimeKey, 0.0);
    node.Set(buildings::StackingProfitProcess::SecondsPerIntervalKey, i < kDue ? 10.0 : 1e6);
    node.Set(buildings::StackingProfitProcess::MaxStacksKey, int64_t{1000000});
    processes.push_back(std::make_unique<buildings::StackingProfitProcess>(node, runner, clock, nullptr, nullptr));
  }
  double now = 0;
  for (auto _ : state) {
    state.PauseTiming();
    now += 10;
    clock.now = now - 10;
    state.ResumeTiming();
    for (int i = 0; i < kProcesses; ++i) processes[i]->UpdateStats(1000000, i < kDue ? 10.0 : 1e6);
    clock.now = now;
    fx.Step();
  }
  benchmark::DoNotOptimize(processes[0]->CurrentStacks());
}
BENCHMARK(BM_StackingProfitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

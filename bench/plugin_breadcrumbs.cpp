// One wrapped native call's cost to the breadcrumb trail: add plus complete (target: under 1 µs
// alone, under 5 µs while four threads add).

#include <benchmark/benchmark.h>

#include "persistence/clock/plugin_breadcrumbs.h"

namespace {

namespace PluginBreadcrumbs = fernwake::persistence::PluginBreadcrumbs;

void BM_AddAndComplete(benchmark::State& state) {
  for (auto _ : state) {
    auto crumb = PluginBreadcrumbs::AddBreadcrumb("install_referrer_method_getReferrerUrl");
    crumb->Complete();
    benchmark::DoNotOptimize(crumb);
  }
}
BENCHMARK(BM_AddAndComplete);
BENCHMARK(BM_AddAndComplete)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

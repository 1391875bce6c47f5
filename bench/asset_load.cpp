// Loading the shipped asset manifests at start-up (parse, decode the stand-in art, resolve every
// reference), which the game does once before its first scene. Target: under 20 ms.

#include <benchmark/benchmark.h>

#include "host/assets/asset_store.h"
#include "host/core/log.h"

namespace {

void BM_LoadShippedManifests(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  size_t assets = 0;
  for (auto _ : state) {
    host::Shader::ClearRegistry();
    host::AssetStore store;
    assets = store.LoadFolder();
    benchmark::DoNotOptimize(assets);
  }
  state.counters["assets"] = static_cast<double>(assets);
}
BENCHMARK(BM_LoadShippedManifests)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

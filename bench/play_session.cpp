// The shipped first-session play script in fixed time, headless and without drawing (its
// screenshot lines are left out): each iteration boots a new install from the first scene and
// plays the script to its end, frames of 1/60 s as fast as they compute. Reported: the frames of
// processing per second beside the session's frames and simulated seconds.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/storage/resources.h"
#include "host/testing/fixed_time.h"
#include "host/testing/headless_host.h"
#include "host/testing/play_script.h"
#include "host/testing/play_script_runner.h"

#include "memory_install.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;

constexpr const char* kDataFolder = "/data";

host::PlayScript FirstSessionWithoutScreenshots(std::string& error) {
  const std::optional<std::string> text = host::Resources::LoadText("scripts/first-session.fws");
  if (!text) {
    error = "data/scripts/first-session.fws is missing";
    return {};
  }
  host::PlayScript script = host::PlayScript::Parse(*text, error);
  std::erase_if(script.steps, [](const host::PlayStep& s) { return std::holds_alternative<host::PlayScreenshot>(s.action); });
  return script;
}

void BM_FirstSessionScriptInFixedTime(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  std::string error;
  const host::PlayScript script = FirstSessionWithoutScreenshots(error);
  if (!error.empty() || script.steps.empty()) {
    state.SkipWithError(("the first-session script cannot be read: " + error).c_str());
    return;
  }
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  int64_t frames = 0;
  int64_t sessionFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    foundation::ManualTrustedClock clock(foundation::DateTime(2026, 3, 2, 9, 0, 0, foundation::DateTimeKind::Utc));
    foundation::ScopedTrustedClock clockScope(clock);
    auto fx = std::make_unique<host::HeadlessHost>();
    host::StartFixedTime(*host::ParseUtcDate("2026-03-02T09:00"));
    host::SeedRandomSources(1);
    host::MemoryFileSystem fs;
    host::MemoryPrefStore prefs;
    fernwake::bench::ClockConfirmedEvent clockUpdated;
    fernwake::bench::StartFirstScene(assets, fernwake::bench::MemoryInstallServices(kDataFolder, clock, fs, prefs, clockUpdated));
    int64_t played = 0;
    host::PlayScriptRunner runner(
        [&] {
          ++played;
          // As in fernwake's fixed time, the trusted clock moves with the frames (the session's
          // upgrade waits ten minutes on it).
          clock.Advance(fx->frameDelta);
          return fx->host.Tick(fx->frameDelta);
        },
        fx->frameDelta);
    state.ResumeTiming();
    const bool ok = runner.Play(script);
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError(runner.Failure().c_str());
      break;
    }
    root::GameScenes::ShutDown();
    fx.reset();
    state.ResumeTiming();
    frames += played;
    sessionFrames = played;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["session_frames"] = static_cast<double>(sessionFrames);
  state.counters["simulated_seconds"] = static_cast<double>(sessionFrames) / 60.0;
}
BENCHMARK(BM_FirstSessionScriptInFixedTime)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

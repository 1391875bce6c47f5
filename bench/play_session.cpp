// The shipped first-session play script in fixed time, headless and without drawing (its
// screenshot lines are left out): each iteration boots a new install from the first scene and
// plays the script to its end, frames of 1/60 s as fast as they compute. Reported: the frames of
// processing per second beside the session's frames and simulated seconds.
//
// The introduction's flight to the entrance on its own: each iteration plays the script up to the
// flight's start (untimed), then times every frame of the flight, until the advisor's next line is
// shown. Reported: the mean and the slowest flight frame, against the 16.7 ms of one fixed-time
// frame (a replay frame slower than that runs the session slower than real time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

#include "../tests/root/installed_analytics.h"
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

// One new install booted in fixed time over memory, with the analytics installed and the
// play-script runner over its frames; the trusted clock moves with the frames, as in fernwake's
// fixed time (the session's upgrade waits ten minutes on it).
class FixedTimeSession {
 public:
  explicit FixedTimeSession(host::AssetStore& assets)
      : _clock(foundation::DateTime(2026, 3, 2, 9, 0, 0, foundation::DateTimeKind::Utc)),
        _clockScope(_clock),
        _fx(std::make_unique<host::HeadlessHost>()) {
    host::StartFixedTime(*host::ParseUtcDate("2026-03-02T09:00"));
    host::SeedRandomSources(1);
    fernwake::bench::StartFirstScene(assets,
                                     fernwake::bench::MemoryInstallServices(kDataFolder, _clock, _fs, _prefs, _clockUpdated));
    _runner.emplace([this] { return Frame(); }, _fx->frameDelta);
  }
  ~FixedTimeSession() {
    root::GameScenes::ShutDown();
    _fx.reset();
  }
  bool Frame() {
    ++_frames;
    _clock.Advance(_fx->frameDelta);
    return _fx->host.Tick(_fx->frameDelta);
  }
  host::PlayScriptRunner& Runner() { return *_runner; }
  int64_t Frames() const { return _frames; }

 private:
  // First, so that it is there before the game is built and gone after everything else.
  // The analytics as fernwake installs it: the script waits for the analytics service's event lines.
  root::testing::InstalledAnalyticsFacade _analytics;
  foundation::ManualTrustedClock _clock;
  foundation::ScopedTrustedClock _clockScope;
  std::unique_ptr<host::HeadlessHost> _fx;
  host::MemoryFileSystem _fs;
  host::MemoryPrefStore _prefs;
  fernwake::bench::ClockConfirmedEvent _clockUpdated;
  std::optional<host::PlayScriptRunner> _runner;
  int64_t _frames = 0;
};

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
    auto session = std::make_unique<FixedTimeSession>(assets);
    state.ResumeTiming();
    const bool ok = session->Runner().Play(script);
    state.PauseTiming();
    if (!ok) {
      state.SkipWithError(session->Runner().Failure().c_str());
      break;
    }
    sessionFrames = session->Frames();
    session.reset();
    state.ResumeTiming();
    frames += sessionFrames;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["session_frames"] = static_cast<double>(sessionFrames);
  state.counters["simulated_seconds"] = static_cast<double>(sessionFrames) / 60.0;
}
BENCHMARK(BM_FirstSessionScriptInFixedTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// The script's steps up to and with the one that waits for the flight to the entrance (step 5).
host::PlayScript UpToTheEntranceFlight(const host::PlayScript& script) {
  host::PlayScript prefix;
  for (const host::PlayStep& step : script.steps) {
    prefix.steps.push_back(step);
    const auto* expect = std::get_if<host::PlayExpect>(&step.action);
    if (expect != nullptr && expect->text.find("step=\"5\"") != std::string::npos) return prefix;
  }
  return {};
}

void BM_IntroductionCameraFlightFrame(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  std::string error;
  const host::PlayScript prefix = UpToTheEntranceFlight(FirstSessionWithoutScreenshots(error));
  if (!error.empty() || prefix.steps.empty()) {
    state.SkipWithError(("the first-session script has no flight to the entrance: " + error).c_str());
    return;
  }
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  // The advisor's line after the flight: the flight is over.
  std::atomic<bool> landed = false;
  const int sink = host::EngineLog::AddSink([&landed](const host::LogEntry& entry) {
    if (entry.text.find("PushScreenView(tutorial_dialog)") != std::string::npos) landed = true;
  });
  using Clock = std::chrono::steady_clock;
  double totalSeconds = 0;
  double slowestSeconds = 0;
  int64_t flightFrames = 0;
  constexpr int64_t MaxFlightFrames = 60 * 30;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<FixedTimeSession>(assets);
    if (!session->Runner().Play(prefix)) {
      state.SkipWithError(session->Runner().Failure().c_str());
      break;
    }
    landed = false;
    int64_t frames = 0;
    state.ResumeTiming();
    while (!landed && frames < MaxFlightFrames) {
      const Clock::time_point start = Clock::now();
      session->Frame();
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      totalSeconds += seconds;
      slowestSeconds = std::max(slowestSeconds, seconds);
      ++frames;
    }
    state.PauseTiming();
    flightFrames += frames;
    const bool ended = landed;
    session.reset();
    state.ResumeTiming();
    if (!ended) {
      state.SkipWithError("the flight to the entrance did not end within 30 s");
      break;
    }
  }
  host::EngineLog::RemoveSink(sink);
  if (flightFrames == 0) return;
  state.counters["flight_frames"] = static_cast<double>(flightFrames) / static_cast<double>(state.iterations());
  state.counters["mean_frame_ms"] = totalSeconds * 1000.0 / static_cast<double>(flightFrames);
  state.counters["slowest_frame_ms"] = slowestSeconds * 1000.0;
  state.counters["budget_ms"] = 1000.0 / 60.0;
}
// Each iteration boots and plays a minute of script untimed: a few are enough.
BENCHMARK(BM_IntroductionCameraFlightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Ten simulated minutes of a park of 2,000 buildings in the running game's scenes, headless: a new
// install plays to the game scene on Island01, the whole island is opened and filled with the
// shipped kinds along rows of paths (habitats of every species with their animals, facilities,
// stores, lounges, decorations, bins, cinemas and breeding centers), the game saves and quits,
// and a second boot over that save plays 36,000 frames of 1/60 s with the game clocks following
// the frames. Reported: simulated seconds per second of processing (target: at least 100, under
// 170 µs a frame), the time of one frame, and the walker views and overlay links the game scene
// holds at the end. Making the park and booting over it are not timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "park_game.h"

namespace {

using namespace park_game;

constexpr int kSessionFrames = 10 * 60 * 60;

void BM_ParkScaleSessionTenMinutes(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  for (auto _ : state) {
    state.PauseTiming();
    ParkSession session(assets);
    std::string error;
    root::GameBootstrapper* first = session.BootToGame(error);
    if (first == nullptr) {
      state.SkipWithError(("making the park: " + error).c_str());
      break;
    }
    const int made = FillIsland(*first->Model()->Game(), session);
    session.Reboot();
    root::GameBootstrapper* scene = session.BootToGame(error);
    if (scene == nullptr) {
      state.SkipWithError(("loading the park: " + error).c_str());
      break;
    }
    root::Game& game = *scene->Model()->Game();
    const int loaded = game.IslandsManager().CurrentIsland()->GetTotalBuildingCount();
    if (loaded < kParkBuildings) {
      state.SkipWithError(("the park holds " + std::to_string(loaded) + " buildings (" + std::to_string(made) +
                           " made), not " + std::to_string(kParkBuildings))
                              .c_str());
      break;
    }
    int animals = 0;
    for (island::IHabitatAnimalSlot* slot : game.IslandsManager().CurrentIsland()->GetUnlockedAnimalSlots()) {
      (void)slot;
      ++animals;
    }
    game.PopupManager().CloseAllPopups(true);
    session.Frame();
    const size_t errorsBefore = session.Logs().Texts(host::LogLevel::Error).size();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    for (int frame = 0; frame < kSessionFrames; ++frame) session.Frame();
    state.PauseTiming();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto errors = session.Logs().Texts(host::LogLevel::Error);
    for (size_t i = errorsBefore; i < errors.size() && i < errorsBefore + 5; ++i)
      std::fprintf(stderr, "logged in the session: %s\n", errors[i].c_str());
    state.counters["buildings"] = loaded;
    state.counters["animals"] = animals;
    state.counters["walker_views"] = CountInGameScene<fernwake::views::RoadAgentView>();
    state.counters["overlay_links"] = CountInGameScene<fernwake::views::OverlayLink>();
    state.counters["errors_logged"] = static_cast<double>(errors.size() - errorsBefore);
    state.counters["simulated_seconds_per_second"] = (kSessionFrames / 60.0) / seconds;
    state.counters["us_per_frame"] = seconds * 1e6 / kSessionFrames;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParkScaleSessionTenMinutes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// A returning player's park restored from its save files on disk to the first drawable frame. The
// park of park_game.h (2,000 buildings, the habitats with their animals) with 200 buildings in the
// warehouse is made and saved once, and its data folder copied to a folder on disk. Each iteration
// a new host boots over that folder from the first scene: the model reads the save, the game is
// built on it, the welcome scene comes, the play press switches to the game scene, the island's
// views load and the first frame's draw list is built. Target (Release): under 100 ms in all.
//
// The parts, in milliseconds of an iteration:
//   read_ms           the save files read from disk and parsed into the storage tree (the model made)
//   game_ms           the game built on it: the islands with their buildings and habitats, the
//                     warehouse, and every other part of the game
//   to_welcome_ms     the rest of the first scene's loading, up to the welcome scene
//   to_game_scene_ms  the play press to the game scene bound to the game
//   island_view_ms    the island's views made for its grid objects, until the island shows
//   first_frame_ms    the first frame's draw list
// The island's restore alone is BM_IslandRestoreRealFactory (bench/island_grid.cpp), the buildings'
// alone BM_BuildParkBuildings (bench/park_buildings.cpp).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <variant>
#include <string>

#include "host/render/draw_list.h"
#include "host/storage/file_system.h"
#include "park_game.h"

namespace {

using namespace park_game;
using Clock = std::chrono::steady_clock;

constexpr int kWarehouseBuildings = 200;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Copies the memory folder `from` (with its subfolders) to `to` on disk.
void CopyToDisk(host::MemoryFileSystem& memory, const std::string& from, host::FileSystem& disk, const std::string& to) {
  disk.CreateDirectory(to);
  for (const std::string& name : memory.List(from)) {
    const std::string source = from + "/" + name, target = to + "/" + name;
    if (memory.DirectoryExists(source)) {
      CopyToDisk(memory, source, disk, target);
      continue;
    }
    const std::vector<uint8_t> bytes = memory.ReadAllBytes(source);
    std::unique_ptr<host::WritableFile> file = disk.OpenWrite(target);
    file->Write(bytes);
    file->Sync();
  }
}

// The park saved once, on disk: its folder and the preferences the game wrote beside it.
struct SavedPark {
  std::string folder;
  std::map<std::string, host::PrefEntries::Value, std::less<>> prefs;
  int buildings = 0;
  std::string error;
};

// The temporary folder that holds the park's data folder, once made.
std::string& ParkRoot() {
  static std::string root;
  return root;
}

const SavedPark& ThePark(host::AssetStore& assets) {
  static const SavedPark park = [&assets] {
    SavedPark saved;
    ParkSession session(assets);
    root::GameBootstrapper* scene = session.BootToGame(saved.error);
    if (scene == nullptr) return saved;
    root::Game& game = *scene->Model()->Game();
    saved.buildings = FillIsland(game, session);
    const auto& list = game.Properties().BuildingPropertiesList();
    for (int i = 0; i < kWarehouseBuildings; ++i) {
      if (const app::TARNBuildingProperties* record = list.GetBuildingProperties(kSmallKinds[i % std::size(kSmallKinds)]))
        game.BuildingWarehouseManager().AddBuilding(*record, foundation::WarehouseSource::Gift,
                                                    foundation::BuildingObtainSource::Unknown);
    }
    session.Reboot();
    char pattern[] = "/tmp/fernwake-park-restore-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      saved.error = "no temporary folder";
      return saved;
    }
    ParkRoot() = pattern;
    saved.folder = std::string(pattern) + kParkDataFolder;
    host::PosixFileSystem disk;
    CopyToDisk(session.Files(), kParkDataFolder, disk, saved.folder);
    saved.prefs = session.Prefs().Entries();
    return saved;
  }();
  return park;
}

void BM_ReturningParkRestore(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  const SavedPark& park = ThePark(assets);
  if (park.folder.empty()) {
    state.SkipWithError(("making the park: " + park.error).c_str());
    return;
  }
  // A day after the park was saved, as a returning player comes back.
  const foundation::DateTime now(2026, 3, 3, 9, 0, 0, foundation::DateTimeKind::Utc);
  double readMs = 0, gameMs = 0, toWelcomeMs = 0, toGameSceneMs = 0, islandViewMs = 0, firstFrameMs = 0;
  int buildings = 0, warehouse = 0;
  size_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::StartFixedTime(*host::ParseUtcDate("2026-03-03T09:00"));
    // Another seed than the park's: the same one would draw again the ids its save holds.
    host::SeedRandomSources(2);
    foundation::ManualTrustedClock clock(now);
    foundation::ScopedTrustedClock clockScope(clock);
    host::PosixFileSystem disk;
    host::MemoryPrefStore prefs;
    for (const auto& [key, value] : park.prefs) {
      if (const auto* i = std::get_if<int32_t>(&value)) prefs.SetInt(key, *i);
      if (const auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
    }
    fernwake::bench::ClockConfirmedEvent clockUpdated;
    Clock::time_point modelStart, modelEnd, gameStart, gameEnd;
    auto services = std::make_shared<root::ModelLoadingServices>();
    services->createModel = [&] {
      modelStart = Clock::now();
      auto model = std::make_shared<root::Model>(park.folder, [&clock] { return clock.UtcNow(); }, &disk, &prefs);
      modelEnd = Clock::now();
      return model;
    };
    services->enablePullOnAuthenticationChange = [&](root::Model&) { gameStart = Clock::now(); };
    services->sendFirstOpen = [&] { gameEnd = Clock::now(); };
    services->lastConfirmedTimestampSource = [] { return fernwake::persistence::ACDT::TimestampSource::Server; };
    services->lastConfirmedTimestampUpdateEvent = [&clockUpdated]() -> fernwake::bench::ClockConfirmedEvent& {
      return clockUpdated;
    };
    auto fx = std::make_unique<host::HeadlessHost>();
    state.ResumeTiming();

    const Clock::time_point start = Clock::now();
    fernwake::bench::StartFirstScene(assets, services);
    root::WelcomeBootstrapper* welcome = nullptr;
    for (int i = 0; i < 10000 && (welcome == nullptr || !welcome->Model() || app::Loader::IsLoading()); ++i) {
      fx->Step();
      welcome = FindWelcomeBootstrapper();
    }
    const Clock::time_point welcomed = Clock::now();
    if (welcome == nullptr || !welcome->Model()) {
      state.SkipWithError("the welcome scene never came");
      break;
    }
    welcome->_welcomeView->OnPlayClick();
    root::GameBootstrapper* scene = nullptr;
    for (int i = 0; i < 10000 && scene == nullptr; ++i) {
      fx->Step();
      if (!app::Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Game") {
        scene = FindGameBootstrapper();
        if (scene != nullptr && !scene->Model()) scene = nullptr;
      }
    }
    const Clock::time_point bound = Clock::now();
    if (scene == nullptr) {
      state.SkipWithError("the game scene never came");
      break;
    }
    for (int i = 0; i < 600 && scene->_islandsManagerView->IsLoading(); ++i) fx->Step();
    const Clock::time_point shown = Clock::now();
    host::DrawListBuilder builder;
    host::DrawList list;
    builder.BuildFrame(list);
    const Clock::time_point drawn = Clock::now();

    state.PauseTiming();
    if (scene->_islandsManagerView->IsLoading()) {
      state.SkipWithError("the island never showed");
      break;
    }
    readMs += Ms(modelStart, modelEnd);
    gameMs += Ms(gameStart, gameEnd);
    toWelcomeMs += Ms(start, welcomed) - Ms(modelStart, modelEnd) - Ms(gameStart, gameEnd);
    toGameSceneMs += Ms(welcomed, bound);
    islandViewMs += Ms(bound, shown);
    firstFrameMs += Ms(shown, drawn);
    root::Game& game = *scene->Model()->Game();
    buildings = game.IslandsManager().CurrentIsland()->GetTotalBuildingCount();
    warehouse = static_cast<int>(game.BuildingWarehouseManager().Slots().size());
    items = list.items;
    scene->Model()->Release();
    root::GameScenes::ShutDown();
    fx.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["read_ms"] = readMs / n;
  state.counters["game_ms"] = gameMs / n;
  state.counters["to_welcome_ms"] = toWelcomeMs / n;
  state.counters["to_game_scene_ms"] = toGameSceneMs / n;
  state.counters["island_view_ms"] = islandViewMs / n;
  state.counters["first_frame_ms"] = firstFrameMs / n;
  state.counters["buildings"] = buildings;
  state.counters["buildings_made"] = park.buildings;
  state.counters["warehouse"] = warehouse;
  state.counters["items_drawn"] = static_cast<double>(items);
}
BENCHMARK(BM_ReturningParkRestore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The park's folder on disk goes with the run.
  if (!ParkRoot().empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(ParkRoot(), ignored);
  }
  return 0;
}

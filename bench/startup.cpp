// Start-up from the first scene to the first frame of the welcome scene with the game built, frames
// ticked as fast as they run (1/60 s each), with the shipped balance file: for a new install and for
// a park-sized save (park_tree.h). The save lives in an in-memory file system, so the time is the
// game's processing (reading the save, building the model and the game, the scene switch), not the
// disk's. Target: under 100 ms for the park-sized save in Release.
//
// The play benchmarks time from the play press on the title screen to the first frame of the bound
// game scene: the loading scene's fades (frames ticked at once), building the game scene and
// binding it to the game. Target: under 30 ms for the park-sized save in Release.
//
// Every service of the nine steps ends at once, as those this build lacks do, and the trusted clock
// counts as confirmed by a server, so no frame waits for a network. The counters give the time of
// each step (step1_ms ... step9_ms; step 4 holds the model with the save read, the A/B step 5 that
// follows it, and step 9 the game), the time of the scene switch around them (scenes_ms) and the
// frames.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "app/sdk/firebase_manager.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "park_formats.h"
#include "persistence/storage/storage_controller.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
using Clock = std::chrono::steady_clock;

constexpr const char* kDataFolder = "/data";

// The data folder's files and preferences, copied into a fresh file system for every start.
struct SavedFolder {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  std::map<std::string, host::PrefEntries::Value, std::less<>> prefs;

  void Into(host::MemoryFileSystem& fs, host::MemoryPrefStore& store) const {
    fs.CreateDirectory(kDataFolder);
    fs.CreateDirectory(std::string(kDataFolder) + "/" + std::string(fernwake::persistence::StorageController::RootFolder));
    for (const auto& [path, bytes] : files) fs.PutFile(path, bytes);
    for (const auto& [key, value] : prefs) {
      if (const auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
      if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
  }
};

// A park-sized save as the game writes it: the park's records in the cloud-storage root, then a game
// started and saved on it.
SavedFolder ParkSave() {
  host::HeadlessHost fx;
  host::MemoryFileSystem fs;
  host::MemoryPrefStore prefs;
  fs.CreateDirectory(kDataFolder);
  SavedFolder saved;
  {
    root::Model model(kDataFolder, {}, &fs, &prefs);
    park_tree::FillSaveTree(fernwake::persistence::StorageDictionary(model.StorageController().GetStorage().Root()),
                            park_tree::ThePark());
    model.StartGame();
    model.StorageController().Save();
    model.Release();
    const std::string folder = model.StorageController().StoragePath();
    for (const std::string& name : fs.List(folder)) {
      const std::string path = folder + "/" + name;
      if (auto bytes = fs.FileBytes(path)) saved.files.emplace_back(path, std::move(*bytes));
    }
    if (saved.files.empty()) std::abort();
  }
  saved.prefs = prefs.Entries();
  return saved;
}

// The analytics service's two routines, timed; they end at once as the absent service's do.
class TimedFirebase final : public app::IFirebase {
 public:
  explicit TimedFirebase(std::function<void(int)> mark) : _mark(std::move(mark)) {}
  bool IsAvailable() const override { return false; }
  app::IFirebaseMessagingGifts& MessagingGifts() override { return _absent.MessagingGifts(); }
  app::IMessagingPopupRequest& MessagingPopupRequest() override { return _absent.MessagingPopupRequest(); }
  app::IFirebaseRemoteConfig& RemoteConfig() override { return _absent.RemoteConfig(); }
  host::Routine Initialize() override {
    _mark(3);
    return {};
  }
  host::Routine SyncWithServer() override {
    _mark(6);
    return {};
  }

 private:
  std::function<void(int)> _mark;
  app::AbsentFirebase _absent;
};

root::WelcomeBootstrapper* FindWelcome() {
  const host::Scene scene = host::SceneManager::GetSceneByName("Welcome");
  if (!scene.IsValid()) return nullptr;
  for (host::GameObject* root : scene.GetRootGameObjects())
    if (auto* b = root->Get<root::WelcomeBootstrapper>()) return b;
  return nullptr;
}

root::GameBootstrapper* FindBoundGame() {
  const host::Scene scene = host::SceneManager::GetSceneByName("Game");
  if (!scene.IsValid() || app::Loader::IsLoading()) return nullptr;
  for (host::GameObject* root : scene.GetRootGameObjects())
    if (auto* b = root->Get<root::GameBootstrapper>(); b != nullptr && b->Model()) return b;
  return nullptr;
}

// A new host over a copy of the saved folder, with the scenes registered, for one iteration.
std::unique_ptr<host::HeadlessHost> FreshHost(const SavedFolder& folder, std::unique_ptr<host::MemoryFileSystem>& fs,
                                              std::unique_ptr<host::MemoryPrefStore>& prefs,
                                              const host::AssetStore& assets) {
  auto fx = std::make_unique<host::HeadlessHost>();
  fs = std::make_unique<host::MemoryFileSystem>();
  prefs = std::make_unique<host::MemoryPrefStore>();
  folder.Into(*fs, *prefs);
  app::Loader::ResetForTesting();
  root::GameScenes::Register();
  root::GameScenes::BuildAssetCollections(assets);
  return fx;
}

void StartUp(benchmark::State& state, const SavedFolder& folder) {
  host::EngineLog::SetEcho(false);
  const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  foundation::ScopedTrustedClock clockScope(clock);

  // marks[k]: when step k began (k = 1..9), marks[10]: when the game was started.
  std::vector<Clock::time_point> marks(11);
  auto mark = [&marks](int step) { marks[static_cast<size_t>(step)] = Clock::now(); };
  TimedFirebase firebase(mark);
  app::IFirebase* previous = app::FirebaseManager::Install(&firebase);

  std::unique_ptr<host::MemoryFileSystem> fs;
  std::unique_ptr<host::MemoryPrefStore> prefs;
  host::Event<fernwake::persistence::ACDT::TimestampSource> clockUpdated;
  auto services = std::make_shared<root::ModelLoadingServices>();
  auto atOnce = [](int step, decltype(mark)& m) { return [step, &m] { m(step); return host::Routine(); }; };
  services->makerConsent = atOnce(1, mark);
  services->cloudServices = atOnce(2, mark);
  services->createModel = [&] {
    mark(4);
    return std::make_shared<root::Model>(kDataFolder, [&clock] { return clock.UtcNow(); }, fs.get(), prefs.get());
  };
  services->backendSignIn = [&](root::Model&) { mark(7); return host::Routine(); };
  services->cloudSaveSync = [&](root::Model&) { mark(8); return host::Routine(); };
  services->enablePullOnAuthenticationChange = [&](root::Model&) { mark(9); };
  services->sendFirstOpen = [&] { mark(10); };
  services->lastConfirmedTimestampSource = [] { return fernwake::persistence::ACDT::TimestampSource::Server; };
  services->lastConfirmedTimestampUpdateEvent = [&]() -> host::Event<fernwake::persistence::ACDT::TimestampSource>& {
    return clockUpdated;
  };

  host::AssetStore assets;
  assets.LoadFolder("Assets");
  std::vector<double> stepMs(10, 0.0);
  double scenesMs = 0;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fx = FreshHost(folder, fs, prefs, assets);
    state.ResumeTiming();

    const Clock::time_point start = Clock::now();
    root::GameScenes::BuildFirstScene(services);
    root::WelcomeBootstrapper* welcome = nullptr;
    int ticks = 0;
    while (welcome == nullptr || !welcome->Model()) {
      fx->Step();
      ++ticks;
      welcome = FindWelcome();
      if (ticks > 10000) {
        state.SkipWithError("the welcome scene was not reached");
        break;
      }
    }
    const Clock::time_point end = Clock::now();

    state.PauseTiming();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int k = 1; k <= 9; ++k) {
      // Step 5 has no service: its time is in step 4's. Step 9 ends with the game started.
      const Clock::time_point until = k == 9 ? marks[10] : k == 4 ? marks[6] : marks[static_cast<size_t>(k + 1)];
      if (k != 5) stepMs[static_cast<size_t>(k)] += ms(marks[static_cast<size_t>(k)], until);
    }
    scenesMs += ms(start, end) - ms(marks[1], marks[10]);
    frames += ticks;
    if (welcome && welcome->Model()) welcome->Model()->Release();
    fx.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  for (int k = 1; k <= 9; ++k)
    if (k != 5) state.counters["step" + std::to_string(k) + "_ms"] = stepMs[static_cast<size_t>(k)] / n;
  state.counters["scenes_ms"] = scenesMs / n;
  state.counters["frames"] = frames / n;
  app::FirebaseManager::Install(previous);
}

void PlayToGame(benchmark::State& state, const SavedFolder& folder) {
  host::EngineLog::SetEcho(false);
  const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  foundation::ScopedTrustedClock clockScope(clock);
  std::unique_ptr<host::MemoryFileSystem> fs;
  std::unique_ptr<host::MemoryPrefStore> prefs;
  host::Event<fernwake::persistence::ACDT::TimestampSource> clockUpdated;
  auto services = std::make_shared<root::ModelLoadingServices>();
  services->createModel = [&] {
    return std::make_shared<root::Model>(kDataFolder, [&clock] { return clock.UtcNow(); }, fs.get(), prefs.get());
  };
  services->lastConfirmedTimestampSource = [] { return fernwake::persistence::ACDT::TimestampSource::Server; };
  services->lastConfirmedTimestampUpdateEvent = [&]() -> host::Event<fernwake::persistence::ACDT::TimestampSource>& {
    return clockUpdated;
  };
  host::AssetStore assets;
  assets.LoadFolder("Assets");

  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fx = FreshHost(folder, fs, prefs, assets);
    root::GameScenes::BuildFirstScene(services);
    root::WelcomeBootstrapper* welcome = nullptr;
    for (int i = 0; i < 10000 && (welcome == nullptr || !welcome->Model() || app::Loader::IsLoading()); ++i) {
      fx->Step();
      welcome = FindWelcome();
    }
    if (welcome == nullptr || !welcome->Model()) {
      state.SkipWithError("the welcome scene was not reached");
      break;
    }
    state.ResumeTiming();

    welcome->_welcomeView->OnPlayClick();
    root::GameBootstrapper* game = nullptr;
    int ticks = 0;
    while ((game = FindBoundGame()) == nullptr) {
      fx->Step();
      if (++ticks > 10000) {
        state.SkipWithError("the game scene was not reached");
        break;
      }
    }

    state.PauseTiming();
    frames += ticks;
    if (game != nullptr) game->Model()->Release();
    fx.reset();
    app::Loader::ResetForTesting();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

void BM_StartUpNewInstall(benchmark::State& state) { StartUp(state, SavedFolder{}); }
BENCHMARK(BM_StartUpNewInstall)->Unit(benchmark::kMillisecond);

void BM_StartUpParkSizedSave(benchmark::State& state) {
  static const SavedFolder park = ParkSave();
  StartUp(state, park);
}
BENCHMARK(BM_StartUpParkSizedSave)->Unit(benchmark::kMillisecond);

void BM_PlayToGameNewInstall(benchmark::State& state) { PlayToGame(state, SavedFolder{}); }
BENCHMARK(BM_PlayToGameNewInstall)->Unit(benchmark::kMillisecond);

void BM_PlayToGameParkSizedSave(benchmark::State& state) {
  static const SavedFolder park = ParkSave();
  PlayToGame(state, park);
}
BENCHMARK(BM_PlayToGameParkSizedSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

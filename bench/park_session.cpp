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
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/records/building_properties_list.h"
#include "buildings/tarn_building.h"
#include "habitats/habitat_building.h"
#include "host/core/log.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"
#include "host/testing/fixed_time.h"
#include "host/testing/headless_host.h"
#include "island/expansions/expansion_manager.h"
#include "island/island.h"
#include "root/bootstrappers.h"
#include "root/game.h"
#include "root/welcome_views.h"
#include "views/island/islands_manager_view.h"
#include "views/island/overlays/overlay_manager.h"
#include "views/walkers/road_agent_view.h"

#include "memory_install.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace habitats = fernwake::habitats;
namespace buildings = fernwake::buildings;

constexpr const char* kParkDataFolder = "/data";
constexpr int kParkBuildings = 2000;
constexpr int kSessionFrames = 10 * 60 * 60;

// How many of each shipped kind, biggest first so that the big ones find room; the rest of the
// 2,000 are the 1 × 1 decorations and bins at the end, taken in turn.
constexpr std::pair<const char*, int> kParkKinds[] = {
    {"triceratopsHabitat", 24}, {"tyrannosaurusRexHabitat", 20}, {"ichthyosaurusHabitat", 16},
    {"breedingCenter", 2},      {"cinema", 6},                   {"staffLounge", 40},
    {"vegetableStore", 30},     {"meatStore", 30},               {"fishStore", 30},
    {"waterTower", 30},         {"burgerStand", 100},            {"souvenirShop", 100},
    {"stoneFountain", 40},      {"heroStatue", 30},
};
constexpr const char* kSmallKinds[] = {"parkBench", "oakTree", "flowerBed", "trashBin"};

root::GameBootstrapper* FindGameBootstrapper() {
  const host::Scene scene = host::SceneManager::GetSceneByName("Game");
  if (!scene.IsValid()) return nullptr;
  std::vector<host::GameObject*> open = scene.GetRootGameObjects();
  while (!open.empty()) {
    host::GameObject* object = open.back();
    open.pop_back();
    if (auto* found = object->Get<root::GameBootstrapper>()) return found;
    for (size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->GetChild(i));
  }
  return nullptr;
}

// The game scene's objects that carry a T, counted after the session: what each frame works through.
template <class T>
int CountInGameScene() {
  const host::Scene scene = host::SceneManager::GetSceneByName("Game");
  if (!scene.IsValid()) return 0;
  int count = 0;
  std::vector<host::GameObject*> open = scene.GetRootGameObjects();
  while (!open.empty()) {
    host::GameObject* object = open.back();
    open.pop_back();
    if (object->Get<T>() != nullptr) ++count;
    for (size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->GetChild(i));
  }
  return count;
}

root::WelcomeBootstrapper* FindWelcomeBootstrapper() {
  const host::Scene scene = host::SceneManager::GetSceneByName("Welcome");
  if (!scene.IsValid()) return nullptr;
  for (host::GameObject* object : scene.GetRootGameObjects()) {
    if (auto* found = object->Get<root::WelcomeBootstrapper>()) return found;
  }
  return nullptr;
}

// One install in memory with the game clocks following the frames: the first boot makes the park,
// the second one plays over its save.
class ParkSession {
 public:
  explicit ParkSession(host::AssetStore& assets) : assets_(assets) {
    host::StartFixedTime(*host::ParseUtcDate("2026-03-02T09:00"));
    host::SeedRandomSources(1);
  }
  ~ParkSession() {
    root::GameScenes::ShutDown();
    fx_.reset();
  }

  void Frame() {
    clock_.Advance(1.0 / 60);
    fx_->host.Tick(fx_->frameDelta);
  }

  // From the first scene through the welcome scene to the game scene with its island shown.
  root::GameBootstrapper* BootToGame(std::string& error) {
    fernwake::bench::StartFirstScene(
        assets_, fernwake::bench::MemoryInstallServices(kParkDataFolder, clock_, fs_, prefs_, clockUpdated_));
    root::WelcomeBootstrapper* welcome = nullptr;
    for (int i = 0; i < 2000 && welcome == nullptr; ++i) {
      Frame();
      if (!fernwake::app::Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Welcome")
        welcome = FindWelcomeBootstrapper();
    }
    if (welcome == nullptr || welcome->_welcomeView.get() == nullptr) {
      error = "the welcome scene never came";
      return nullptr;
    }
    welcome->_welcomeView->OnSkipAnimationClicked();
    Frame();
    Frame();
    welcome->_welcomeView->OnPlayClick();
    root::GameBootstrapper* game = nullptr;
    for (int i = 0; i < 4000 && game == nullptr; ++i) {
      Frame();
      if (!fernwake::app::Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Game") {
        game = FindGameBootstrapper();
        if (game != nullptr && !game->Model()) game = nullptr;
      }
    }
    if (game == nullptr) {
      error = "the game scene never came";
      return nullptr;
    }
    for (int i = 0; i < 600 && game->_islandsManagerView->IsLoading(); ++i) Frame();
    if (game->_islandsManagerView->IsLoading()) {
      error = "the island never showed";
      return nullptr;
    }
    return game;
  }

  // The game quits (saving) and a new host boots over the same data.
  void Reboot() {
    fx_->host.Quit();
    fx_->host.ResetForTesting();
    host::Http::PollEachFrame(fx_->host);
  }

  // Frames with every popup closed as it comes, until none has come for two seconds.
  void SettlePopups(root::Game& game, int maxFrames) {
    int quiet = 0;
    for (int i = 0; i < maxFrames && quiet < 120; ++i) {
      quiet = game.PopupManager().TopPopupRequest() != nullptr ? 0 : quiet + 1;
      game.PopupManager().CloseAllPopups(true);
      Frame();
    }
  }

  host::LogCapture& Logs() { return fx_->logs; }

 private:
  host::AssetStore& assets_;
  foundation::ManualTrustedClock clock_{foundation::DateTime(2026, 3, 2, 9, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope_{clock_};
  std::unique_ptr<host::HeadlessHost> fx_ = std::make_unique<host::HeadlessHost>();
  host::MemoryFileSystem fs_;
  host::MemoryPrefStore prefs_;
  fernwake::bench::ClockConfirmedEvent clockUpdated_;
};

// Every block opened, paths along every fifth row, then the kinds in the cells between them, row
// by row; every habitat gets the animals of its open adult slots. Returns the buildings placed.
int FillIsland(root::Game& game, ParkSession& session) {
  island::Island& park = *game.IslandsManager().CurrentIsland();
  game.GameState().EarnCurrencies(app::Currencies::Parse("[Cash,100000000,Gold,100000]"),
                                  foundation::CurrenciesEarnedReason::CheatMenu);
  for (int i = 0; i < 200 && game.GameState().Level() < 20; ++i) {
    game.GameState().EarnCurrencies(app::Currencies::Parse("[XP,1000]"), foundation::CurrenciesEarnedReason::CheatMenu);
  }
  session.SettlePopups(game, 60 * 60);
  for (island::ExpansionBlock* block : park.Expansions().AllExpansionBlocks()) {
    if (block->State() != island::ExpansionBlockUnlockState::Unlocked) block->Unlock();
  }
  session.Frame();

  const auto& list = game.Properties().BuildingPropertiesList();
  const app::RoadProperties* path = list.GetRoadProperties(foundation::RoadType::Path);
  const foundation::GridSize size{128, 128};
  if (path != nullptr) {
    for (int v = 0; v < size.v; v += 5) {
      for (int u = 0; u < size.u; ++u) {
        if (park.IsOpenArea(foundation::GridArea({u, v}, {1, 1}), path->SurfaceType(), nullptr)) park.PlaceRoad(*path, {u, v});
      }
    }
  }

  int placed = park.GetTotalBuildingCount();
  auto placeOne = [&](const char* key) {
    const app::TARNBuildingProperties* record = list.GetBuildingProperties(key);
    if (record == nullptr) return false;
    for (int v = 0; v < size.v; ++v) {
      for (int u = 0; u < size.u; ++u) {
        const foundation::GridArea area({u, v}, record->Size());
        if (!park.IsOpenArea(area, record->SurfaceType(), nullptr)) continue;
        island::IslandBuilding* building = nullptr;
        park.BuyBuilding(*record, {u, v}, false, app::Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                         [&building](island::IslandBuilding* made) { building = made; });
        if (building == nullptr) return false;
        if (auto* tarn = dynamic_cast<buildings::TARNBuilding*>(building);
            tarn != nullptr && tarn->State() != island::BuildingState::Normal) {
          tarn->FinishConstruction();
        }
        ++placed;
        return true;
      }
    }
    return false;
  };
  for (const auto& [key, count] : kParkKinds) {
    for (int i = 0; i < count && placed < kParkBuildings; ++i) {
      if (!placeOne(key)) break;
    }
  }
  for (size_t turn = 0; placed < kParkBuildings; ++turn) {
    if (!placeOne(kSmallKinds[turn % std::size(kSmallKinds)])) break;
  }
  session.Frame();

  int names = 0;
  for (island::IGridObject* object : park.Buildings()) {
    auto* habitat = dynamic_cast<habitats::HabitatBuilding*>(object);
    if (habitat == nullptr) continue;
    for (const auto& slot : habitat->FamilyModule().HabitatAnimalSlots()) {
      if (slot->IsUnlocked() || slot->Age() != foundation::AnimalAge::Adult) continue;
      slot->SetAnimalName("Animal " + std::to_string(++names));
      slot->Unlock();
    }
  }
  session.SettlePopups(game, 60 * 120);
  return park.GetTotalBuildingCount();
}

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

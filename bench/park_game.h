#pragma once
// A park of 2,000 buildings in the running game's scenes, headless, for the park benchmarks: a new
// install plays to the game scene on Island01, the whole island is opened and filled with the
// shipped kinds along rows of paths (habitats of every species with their animals, facilities,
// stores, lounges, decorations, bins, cinemas and breeding centers), and the game saves and quits.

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


namespace park_game {


namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace habitats = fernwake::habitats;
namespace buildings = fernwake::buildings;

constexpr const char* kParkDataFolder = "/data";
constexpr int kParkBuildings = 2000;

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

inline root::GameBootstrapper* FindGameBootstrapper() {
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

inline root::WelcomeBootstrapper* FindWelcomeBootstrapper() {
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
  // The install's data folder, in memory.
  host::MemoryFileSystem& Files() { return fs_; }
  host::MemoryPrefStore& Prefs() { return prefs_; }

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
inline int FillIsland(root::Game& game, ParkSession& session) {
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

}  // namespace park_game

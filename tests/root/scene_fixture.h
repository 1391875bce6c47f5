#pragma once
// The game's scenes on the headless host over the save in memory: the loading services of the
// game-root fixture with every outside step ending at once and the trusted clock confirmed, the
// shipped English texts and the UI's asset collections, so that the scenes' views read what the
// game ships. `BootToWelcome` runs the first scene to the welcome scene; `PlayToGame` presses play
// there and runs until the game scene is bound; `BootToGame` does both; `Reboot` quits the host and
// starts a new one over the same data. `SaveWithInitialTutorialFinished` writes a save past the
// introduction for the tests about what comes after it. `ShippedGameSceneTest` boots a game over
// the shipped balance before each test, by default from such a save.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/building_properties_list.h"
#include "buildings/builder/building_builder.h"
#include "island/island.h"
#include "root/bootstrappers.h"
#include "root/game_fixture.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "tutorials/tutorial.h"
#include "tutorials/tutorial_manager.h"
#include "app/scenes/loader.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/resources.h"
#include "host/testing/play_script_runner.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::root::testing {
using namespace app;
using namespace app::testing;

class SceneTest : public GameRootTest {
 protected:
  SceneTest() {
    host::Resources::SetOverrideForTesting(
        "Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "Localization/English"}}));
    foundation::Localization::ResetForTesting();
    Loader::ResetForTesting();
    auto s = std::make_shared<ModelLoadingServices>();
    s->createModel = [this] {
      return std::make_shared<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    };
    s->lastConfirmedTimestampSource = [] { return persistence::ACDT::TimestampSource::Server; };
    s->lastConfirmedTimestampUpdateEvent = [this]() -> host::Event<persistence::ACDT::TimestampSource>& {
      return clockUpdated;
    };
    services = s;
    GameScenes::Register();
    assets.LoadFolder("Assets");
    GameScenes::BuildAssetCollections(assets);
    fx.logs.Clear();
  }
  ~SceneTest() override {
    // The scenes go before the model that the last request holds, as at the end of a run.
    fx.host.ResetForTesting();
    Loader::ResetForTesting();
    foundation::Localization::ResetForTesting();
  }

  // Plays a script's frames with the trusted clock moving with them, as in a fixed-time run of the
  // game: the camera's flights and every game timer run on it.
  host::PlayScriptRunner FixedTimeRunner() {
    return host::PlayScriptRunner(
        [this] {
          clock.Advance(fx.frameDelta);
          return fx.host.Tick(fx.frameDelta);
        },
        fx.frameDelta);
  }

  template <class T>
  static T* Find(const char* sceneName) {
    const host::Scene scene = host::SceneManager::GetSceneByName(sceneName);
    if (!scene.IsValid()) return nullptr;
    for (host::GameObject* root : scene.GetRootGameObjects()) {
      if (T* found = Find<T>(*root)) return found;
    }
    return nullptr;
  }
  template <class T>
  static T* Find(host::GameObject& object) {
    if (T* found = object.Get<T>()) return found;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
      if (T* found = Find<T>(*object.GetChild(i))) return found;
    }
    return nullptr;
  }

  // Before a boot: the save of a player who has played the initial tutorial (every tutorial up to
  // the outro completed, but `open` when given) and nothing else, so that the game opens on the
  // park with the HUD and the first story chapter, as it does for such a player.
  void SaveWithInitialTutorialFinished(foundation::TutorialType open = foundation::TutorialType::None) {
    Open();
    persistence::StorageDictionary root = controller->GameRoot();
    persistence::StorageDictionary tutorials;
    for (const foundation::TutorialType type : fernwake::tutorials::TutorialManager::PriorityOrder()) {
      if (type != open) {
        persistence::StorageDictionary tutorial;
        tutorial.Set(fernwake::tutorials::Tutorial::IsCompletedKey, true);
        tutorials.Set(std::to_string(static_cast<int32_t>(type)), tutorial);
      }
      if (type == fernwake::tutorials::TutorialManager::IntroductionTutorial) break;
    }
    root.Set(fernwake::tutorials::TutorialManager::StorageKey, tutorials);
    SaveAndClose();
  }

  // Frames until the welcome scene runs and its switch has ended (or a limit is reached).
  WelcomeBootstrapper* BootToWelcome() {
    GameScenes::BuildFirstScene(services);
    for (int i = 0; i < 2000; ++i) {
      fx.Step();
      if (!Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Welcome") break;
    }
    fx.Step();
    return Find<WelcomeBootstrapper>("Welcome");
  }
  // Skips the intro, presses play and runs frames until the game scene is bound.
  GameBootstrapper* PlayToGame(WelcomeBootstrapper& welcome) {
    WelcomeView* view = welcome._welcomeView.get();
    if (view == nullptr) return nullptr;
    view->OnSkipAnimationClicked();
    fx.Step(2);
    view->OnPlayClick();
    return RunToGame();
  }
  // The welcome scene, then play: the game scene of a boot (none, with the test failed, when the
  // welcome scene never came).
  GameBootstrapper* BootToGame() {
    WelcomeBootstrapper* welcome = BootToWelcome();
    if (welcome == nullptr) {
      ADD_FAILURE() << "the first scene never reached the welcome scene";
      return nullptr;
    }
    return PlayToGame(*welcome);
  }
  GameBootstrapper* RunToGame() {
    for (int i = 0; i < 2000; ++i) {
      fx.Step();
      if (!Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Game") break;
    }
    fx.Step();
    GameBootstrapper* game = Find<GameBootstrapper>("Game");
    return game != nullptr && game->Model() ? game : nullptr;
  }

  // The host quits (saving); a new one starts from the first scene over the same data.
  void Reboot() {
    fx.host.Quit();
    fx.host.ResetForTesting();
    host::Http::PollEachFrame(fx.host);
    Loader::ResetForTesting();
    GameScenes::Register();
    GameScenes::BuildAssetCollections(assets);
  }

  // Frames until the islands view has loaded the open island (or a limit is reached).
  views::IslandsManagerView& LoadedIslands(GameBootstrapper& scene) {
    views::IslandsManagerView& islands = *scene._islandsManagerView;
    for (int i = 0; i < 20 && islands.IsLoading(); ++i) fx.Step();
    return islands;
  }

  // A finished building of the record at the open place nearest to `near`, with a path along its
  // side of larger u so that visitors reach it; none when it cannot stand.
  static island::IslandBuilding* PlaceWithPath(Game& game, const char* key, foundation::GridIndex near) {
    island::Island* island = game.IslandsManager().CurrentIsland();
    if (island == nullptr) return nullptr;
    const auto& list = game.Properties().BuildingPropertiesList();
    const TARNBuildingProperties* record = list.GetBuildingProperties(key);
    const RoadProperties* path = list.GetRoadProperties(foundation::RoadType::Path);
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder());
    if (record == nullptr || path == nullptr || builder == nullptr) return nullptr;
    const foundation::GridIndex at = builder->FindOpenIndex(near, record->Size(), record->SurfaceType());
    island::IslandBuilding* placed = nullptr;
    island->BuyBuilding(*record, at, false, Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                        [&placed](island::IslandBuilding* building) { placed = building; });
    if (placed == nullptr) return nullptr;
    for (int v = at.v - record->Size().v + 1; v <= at.v; ++v) island->PlaceRoad(*path, {at.u + 1, v});
    if (auto* building = dynamic_cast<buildings::TARNBuilding*>(placed);
        building != nullptr && building->State() != island::BuildingState::Normal) {
      building->FinishConstruction();
    }
    return placed;
  }

  // The screen was reported: pushed over another, or as the first over none.
  bool ScreenLogged(const std::string& screen) const {
    for (const std::string& line : fx.logs.Texts(host::LogLevel::Log)) {
      if (line == "[ScreenView]: PushScreenView(" + screen + ")") return true;
      if (line.rfind("[ScreenView]: UpdateScreenView(", 0) == 0 && line.ends_with(", " + screen + ")")) return true;
    }
    return false;
  }

  std::vector<std::string> Errors() const { return fx.logs.Texts(host::LogLevel::Error); }

  std::shared_ptr<const ModelLoadingServices> services;
  host::Event<persistence::ACDT::TimestampSource> clockUpdated;
  host::AssetStore assets;
};

// A game's scene over the shipped balance, booted before each test and quit (saving) after it;
// the tests look at `scene` and its `game`. It starts past the initial tutorial unless a test's
// constructor clears `initialTutorialFinished` to see a new game's introduction.
class ShippedGameSceneTest : public SceneTest {
 protected:
  ShippedGameSceneTest() { UseBalance(ShippedBalanceText()); }

  void SetUp() override { BootShippedGame(); }
  void TearDown() override { Reboot(); }

  // Boots to the game scene and runs its first frames; with `closeShown`, whatever the new game
  // showed on its own (a daily bonus that fell due) is closed.
  void BootShippedGame(bool closeShown = true) {
    if (initialTutorialFinished) SaveWithInitialTutorialFinished(openTutorial);
    scene = BootToGame();
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    ASSERT_NE(game, nullptr);
    fx.Run(3);
    if (!closeShown) return;
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
  }

  bool initialTutorialFinished = true;
  // The one tutorial of the initial tutorial that such a save leaves open, if any.
  foundation::TutorialType openTutorial = foundation::TutorialType::None;
  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

}  // namespace fernwake::root::testing

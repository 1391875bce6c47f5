/*
 * Boots the game from its first scene and then drives the model's own pause, stop and release
 * steps. StartUpTest hands GameScenes a set of services whose model is built over the fixture's
 * clock, files and prefs, so a save written by the test is what the booted game reads back.
 * BootToWelcome steps frames until the welcome scene is active and returns its bootstrapper,
 * through which the tests reach the model. ModelTest leaves the scenes out and builds a Model
 * directly. Loader keeps static state, so StartUpTest resets it before and after each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/root/bootstrappers.h"
#include "app/root/game_fixture.h"
#include "app/root/game_scenes.h"
#include "app/root/model.h"
#include "app/root/scene_requests.h"
#include "app/scenes/loader.h"
#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/ui/canvas_group.h"
#include "host/scenes/scene_manager.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {
namespace {

// The game's scenes from the first one to the welcome scene, over the save in memory.
class StartUpTest : public testing::GameRootTest {
 protected:
  StartUpTest() {
    Loader::ResetForTesting();
    auto s = std::make_shared<ModelLoadingServices>();
    // The lambdas capture this and run only during the boot, so the model reads the fixture's
    // clock, files and prefs as they are then, not as they were here.
    s->createModel = [this] {
      return std::make_shared<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    };
    s->lastConfirmedTimestampSource = [] { return persistence::ACDT::TimestampSource::Server; };
    s->lastConfirmedTimestampUpdateEvent = [this]() -> host::Event<persistence::ACDT::TimestampSource>& {
      // Handed out by reference: subscribers hold on to the fixture's own event, which therefore
      // has to stay a member and not become a local.
      return clockUpdated;
    };
    services = s;
    GameScenes::Register();
  }
  ~StartUpTest() override { Loader::ResetForTesting(); }

  // Frames until the welcome scene runs (or a limit is reached).
  WelcomeBootstrapper* BootToWelcome() {
    GameScenes::BuildFirstScene(services);
    // Being active is not enough: the switch must be over as well, or the loop would stop while
    // Loader still refuses new requests. The cap of 2000 frames turns a boot that hangs into a
    // failed test.
    for (int i = 0; i < 2000; ++i) {
      fx.Step();
      if (!Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Welcome") break;
    }
    fx.Step();
    // The bootstrapper is looked for on root objects only. If the loop ran into its limit in some
    // other scene, none is found and the caller's null check fails.
    for (host::GameObject* root : host::SceneManager::GetActiveScene().GetRootGameObjects())
      if (auto* bootstrapper = root->Get<WelcomeBootstrapper>()) return bootstrapper;
    return nullptr;
  }

  std::shared_ptr<const ModelLoadingServices> services;
  host::Event<persistence::ACDT::TimestampSource> clockUpdated;
};

TEST_F(StartUpTest, TheFirstSceneReachesTheWelcomeSceneWithTheGameBuiltFromTheSave) {
  Open();
  StartGame().AboutYouData().SetPlayerName(std::string("Ada"));
  // The save has to be written and closed before the boot, since the booted model is built over
  // the same files.
  SaveAndClose();

  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(host::Screen::sleepTimeout(), host::SleepTimeout::NeverSleep);
  ASSERT_NE(welcome->Model(), nullptr);
  Game* game = welcome->Model()->Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->AboutYouData().PlayerName(), "Ada");
  std::vector<std::string> scenes;
  for (int i = 0; i < host::SceneManager::sceneCount(); ++i) scenes.push_back(host::SceneManager::GetSceneAt(i).name());
  // An exact match: the first scene and the splash must both be gone, not merely inactive.
  EXPECT_EQ(scenes, std::vector<std::string>{"Welcome"});
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);

  // A pause saves the game: what changed since is in the save a new start reads.
  game->AboutYouData().SetPlayerName(std::string("Grace"));
  fx.Background(5);
  // Held here because the quit below tears the scenes down, and the model is still needed for the
  // edit before it.
  std::shared_ptr<Model> model = welcome->Model();
  Open();
  EXPECT_EQ(StartGame().AboutYouData().PlayerName(), "Grace");
  Close();

  // So does the quit, which releases the model.
  model->Game()->AboutYouData().SetPlayerName(std::string("Hedy"));
  fx.host.Quit();
  Open();
  EXPECT_EQ(StartGame().AboutYouData().PlayerName(), "Hedy");
}

TEST_F(StartUpTest, AModelThatCannotBeBuiltOpensTheWelcomeSceneWithoutOne) {
  // The shared services are const, so a copy is changed and swapped in. Only createModel differs,
  // and BootToWelcome picks the copy up because it reads the member when called.
  auto failing = std::make_shared<ModelLoadingServices>(*services);
  failing->createModel = []() -> std::shared_ptr<Model> { throw std::runtime_error("broken disk"); };
  services = failing;
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->Model(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Handled exception occured: broken disk"));
  fx.Background(5);  // nothing to save, nothing fails
}

TEST_F(StartUpTest, AGameRequestFadesThroughTheLoadingSceneWithTheSaveTimerRunning) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  std::shared_ptr<Model> model = welcome->Model();
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 200 && Loader::IsLoading(); ++i) fx.Step();  // the splash outro

  Loader::LoadScene(std::make_shared<GameSceneRequest>(model));
  // Both values are gathered frame by frame, because the loading scene is gone again by the time
  // the switch ends. A peak of 1 shows that the panel became fully opaque at some point.
  float brightest = 0;
  bool timerRan = false;
  for (int i = 0; i < 400 && Loader::IsLoading(); ++i) {
    fx.Step();
    // The scene is looked up anew each frame, as it is not valid before it opens or after it
    // closes.
    if (const host::Scene loading = host::SceneManager::GetSceneByName("Loading"); loading.IsValid()) {
      for (host::GameObject* root : loading.GetRootGameObjects()) {
        if (auto* panel = root->Get<host::CanvasGroup>()) brightest = std::max(brightest, panel->alpha);
        if (auto* saver = root->Get<AutoSaver>()) timerRan = timerRan || saver->IsTimerRunning();
      }
    }
  }
  fx.Step();
  EXPECT_FALSE(Loader::IsLoading());
  EXPECT_EQ(host::SceneManager::GetActiveScene().name(), "Game");
  EXPECT_FLOAT_EQ(brightest, 1.0f);
  EXPECT_TRUE(timerRan);
  model->Release();
}

// The model's own pause steps and its release.
class ModelTest : public testing::GameRootTest {
 protected:
  class Breadcrumbs final : public persistence::IPluginBreadcrumbs {
   public:
    std::shared_ptr<persistence::PluginBreadcrumb> AddBreadcrumb(std::string_view name) override {
      names.emplace_back(name);
      // Only the name is noted. A null breadcrumb is a result that the pause steps have to cope
      // with.
      return nullptr;
    }
    std::vector<std::string> names;
  };

  std::unique_ptr<Model> NewModel() {
    return std::make_unique<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
  }
};

TEST_F(ModelTest, EachPauseStepLeavesABreadcrumbAndPausingSaves) {
  Breadcrumbs breadcrumbs;
  // Installed as a raw pointer to a local, so it is taken out again before the test ends. Doing
  // that ahead of Release also keeps anything the release might add out of the expected list.
  persistence::PluginBreadcrumbs::Install(&breadcrumbs);
  auto model = NewModel();
  model->StartGame();
  int saves = 0;
  // Subscribed after StartGame, so a save made while starting would not be counted. The full pause
  // and resume pair must add exactly one.
  host::EventSubscription<> counting(model->StorageController().SerializedEvent, [&saves] { ++saves; });

  model->ApplicationPaused(true);
  model->ApplicationPaused(false);
  persistence::PluginBreadcrumbs::Install(nullptr);
  // Order matters here. The first four steps are the same in both directions; the fifth is the
  // storage on the way out and the user properties on the way back.
  EXPECT_EQ(breadcrumbs.names,
            (std::vector<std::string>{"app_to_background_model", "app_to_background_zodurod", "app_to_background_game",
                                      "app_to_background_device", "app_to_background_storage",
                                      "app_from_background_model", "app_from_background_zodurod",
                                      "app_from_background_game", "app_from_background_device",
                                      "app_from_background_user-properties"}));
  EXPECT_EQ(saves, 1);
  model->Release();
}

TEST_F(ModelTest, StoppingWithoutAGameDoesNothingAndAReleasedModelKeepsItsGame) {
  auto model = NewModel();
  model->StopGame();
  EXPECT_EQ(model->Game(), nullptr);
  model->StartGame();
  Game* game = model->Game();
  model->Release();
  EXPECT_EQ(model->Game(), game);
  int serialized = 0;
  host::EventSubscription<> counting(model->StorageController().SerializeEvent, [&serialized] { ++serialized; });
  model->StorageController().Save();
  // The one subscriber left is the test's own counter above, so the model must have dropped its
  // handler on release.
  EXPECT_EQ(model->StorageController().SerializeEvent.Count(), 1u) << "a released model no longer saves its game";
}

}  // namespace
}  // namespace fernwake::app

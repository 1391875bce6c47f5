/*
 * Boots the game through its scene flow and drives bare models, checking that start, pause, quit
 * and release leave the save, the packages and the loader as expected. The scene tests go through
 * BootToWelcome, which uses the fixture's services; a test that wants a different start swaps in a
 * changed copy before it boots. What reached the save is checked by opening a second game over it.
 * The model tests skip the scenes and watch the pause steps through breadcrumbs and storage
 * events. Breadcrumbs and package start-up are process-wide state, so tests that replace them put
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/game_fixture.h"
#include "root/scene_fixture.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/ui/canvas_group.h"
#include "host/scenes/scene_manager.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "device/packages_bootstrapper.h"

namespace fernwake::root {
using namespace app;
namespace {

// The game's scenes from the first one to the welcome scene, over the save in memory.
using StartUpTest = testing::SceneTest;

TEST_F(StartUpTest, TheFirstSceneReachesTheWelcomeSceneWithTheGameBuiltFromTheSave) {
  Open();
  // The name goes into the save before any scene exists, so finding "Ada" after the boot shows
  // that the welcome scene's game was read from that save and not started afresh.
  StartGame().AboutYouData().SetPlayerName(std::string("Ada"));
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
  // Comparing the whole list also proves that the scenes passed on the way are unloaded, not just
  // inactive.
  EXPECT_EQ(scenes, std::vector<std::string>{"Welcome"});
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u) << ::testing::PrintToString(fx.logs.Texts(host::LogLevel::Error));

  // A pause saves the game: what changed since is in the save a new start reads.
  game->AboutYouData().SetPlayerName(std::string("Grace"));
  fx.Background(5);
  // Holds the model by shared pointer because it is used again below, after another game has been
  // opened and closed over the same save.
  std::shared_ptr<Model> model = welcome->Model();
  Open();
  EXPECT_EQ(StartGame().AboutYouData().PlayerName(), "Grace");
  Close();

  // So does the quit, which releases the model.
  model->Game()->AboutYouData().SetPlayerName(std::string("Hedy"));
  // The name set just before has had no pause to save it, so only the quit can have written
  // "Hedy".
  fx.host.Quit();
  Open();
  EXPECT_EQ(StartGame().AboutYouData().PlayerName(), "Hedy");
}

// Keeps every breadcrumb: the game's short trail has moved on by the time the boots end.
struct KeptBreadcrumbs final : persistence::IPluginBreadcrumbs {
  // The caller and the list share one breadcrumb object, so a completion time the caller sets
  // later shows up in crumbs too.
  std::shared_ptr<persistence::PluginBreadcrumb> AddBreadcrumb(std::string_view name) override {
    crumbs.push_back(std::make_shared<persistence::PluginBreadcrumb>(std::string(name), 0.0));
    return crumbs.back();
  }
  std::vector<std::shared_ptr<persistence::PluginBreadcrumb>> crumbs;
};

TEST_F(StartUpTest, TheFirstSceneStartsThePackagesOnceWithTheInstallReferrerTraced) {
  persistence::PluginBreadcrumbs::ResetForTesting();
  KeptBreadcrumbs kept;
  // Install takes a plain pointer to a local and returns the one it replaces; that one must be put
  // back before kept goes out of scope.
  persistence::IPluginBreadcrumbs* previous = persistence::PluginBreadcrumbs::Install(&kept);
  device::PackagesBootstrapper::ResetForTesting();
  int analyticsStarts = 0;
  // The in-house analytics has its own start-up tests; here it is only counted.
  device::PackagesBootstrapper::SetStepsForTesting({nullptr, nullptr, [&analyticsStarts] { ++analyticsStarts; }});
  // A copy with one step replaced: the rest of the start runs exactly as the fixture arranged it.
  auto withPackages = std::make_shared<ModelLoadingServices>(*services);
  withPackages->initializePackages = [] { device::PackagesBootstrapper::Initialize(); };
  services = withPackages;
  for (int boot = 0; boot < 2; ++boot) {  // a later first scene starts nothing again
    WelcomeBootstrapper* welcome = BootToWelcome();
    ASSERT_NE(welcome, nullptr);
    if (std::shared_ptr<Model> model = welcome->Model()) model->Release();
  }

  // Two boots ran, so a start repeated per boot would give 2 here and in the log count below.
  EXPECT_EQ(analyticsStarts, 1);
  size_t startUps = 0;
  for (const std::string& text : fx.logs.Texts(host::LogLevel::Log))
    if (text.find("[PackagesBootstrapper]") != std::string::npos) ++startUps;
  EXPECT_EQ(startUps, 1u);
  auto referrer = std::find_if(kept.crumbs.begin(), kept.crumbs.end(),
                               [](const auto& b) { return b->Name == "install_referrer_initialize"; });
  ASSERT_NE(referrer, kept.crumbs.end());
  // A time other than the unset value means the step was also completed, not merely begun.
  EXPECT_NE((*referrer)->CompleteTimeSinceStartup, persistence::PluginBreadcrumb::UnsetTimeSinceStartup);
  persistence::PluginBreadcrumbs::Install(previous);
  device::PackagesBootstrapper::ResetForTesting();
  persistence::PluginBreadcrumbs::ResetForTesting();
}

TEST_F(StartUpTest, AModelThatCannotBeBuiltOpensTheWelcomeSceneWithoutOne) {
  auto failing = std::make_shared<ModelLoadingServices>(*services);
  // Throws from the model factory itself, so the start has no model at all to hand on, and the
  // welcome scene must cope with null.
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
  // Both values are gathered over all frames, because the loading scene is there for only part of
  // the transition: brightest keeps the highest alpha seen, and timerRan stays true once a running
  // timer was met.
  float brightest = 0;
  bool timerRan = false;
  for (int i = 0; i < 400 && Loader::IsLoading(); ++i) {
    fx.Step();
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
  // An alpha of 1 in some frame means the fade became fully opaque before the game scene took
  // over.
  EXPECT_FLOAT_EQ(brightest, 1.0f);
  EXPECT_TRUE(timerRan);
  model->Release();
}

// The model's own pause steps and its release.
class ModelTest : public testing::GameRootTest {
 protected:
  // The clock callback captures the fixture, and the files and preferences are passed as plain
  // pointers, so the model must not outlive the test. It has no game until StartGame is called.
  std::unique_ptr<Model> NewModel() {
    return std::make_unique<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
  }
};

TEST_F(ModelTest, EachPauseStepLeavesABreadcrumbAndPausingSaves) {
  testing::RecordingBreadcrumbs breadcrumbs;
  persistence::PluginBreadcrumbs::Install(&breadcrumbs);
  auto model = NewModel();
  model->StartGame();
  // The game's start leaves breadcrumbs of its own (the ads SDK's): only the pause steps count here.
  breadcrumbs.names.clear();
  int saves = 0;
  // Subscribed after StartGame, so a save made while starting is not counted.
  host::EventSubscription<> counting(model->StorageController().SerializedEvent, [&saves] { ++saves; });

  model->ApplicationPaused(true);
  model->ApplicationPaused(false);
  persistence::PluginBreadcrumbs::Install(nullptr);
  // The comparison fixes the order as well as the names. Storage is the last step on pause; the
  // way back has no storage step and ends with the user properties, which fits the single save
  // expected for the pause and resume together.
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
  // Stopping before any start must be harmless and must not create a game.
  model->StopGame();
  EXPECT_EQ(model->Game(), nullptr);
  model->StartGame();
  Game* game = model->Game();
  model->Release();
  EXPECT_EQ(model->Game(), game);
  int serialized = 0;
  host::EventSubscription<> counting(model->StorageController().SerializeEvent, [&serialized] { ++serialized; });
  model->StorageController().Save();
  // The one handler left is the test's own counting subscription; a 2 would mean the model is
  // still attached and would write its game on a later save.
  EXPECT_EQ(model->StorageController().SerializeEvent.Count(), 1u) << "a released model no longer saves its game";
}

}  // namespace
}  // namespace fernwake::root

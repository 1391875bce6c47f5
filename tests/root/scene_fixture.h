#pragma once
// The game's scenes on the headless host over the save in memory: the loading services of the
// game-root fixture with every outside step ending at once and the trusted clock confirmed, the
// shipped English texts and the UI's asset collections, so that the scenes' views read what the
// game ships. `BootToWelcome` runs the first scene to the welcome scene; `PlayToGame` presses play
// there and runs until the game scene is bound; `BootToGame` does both; `Reboot` quits the host and
// starts a new one over the same data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/game_fixture.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/resources.h"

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

  std::vector<std::string> Errors() const { return fx.logs.Texts(host::LogLevel::Error); }

  std::shared_ptr<const ModelLoadingServices> services;
  host::Event<persistence::ACDT::TimestampSource> clockUpdated;
  host::AssetStore assets;
};

}  // namespace fernwake::root::testing

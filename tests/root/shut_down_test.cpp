// The end of a run through the shut-down fernwake uses, stopped at frames across the whole
// start-up: while the model loads, on the title screen, while play switches scenes, and in the
// bound game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_fixture.h"
#include "root/scene_requests.h"
#include "root/welcome_views.h"
#include "app/scenes/loader.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"

namespace fernwake::root {
using namespace app;
namespace {

host::Routine Frames(int count) {
  for (int i = 0; i < count; ++i) co_yield host::NextFrame{};
}

class ShutDownTest : public testing::SceneTest {
 protected:
  ShutDownTest() {
    // The cloud services take a few frames, so the first stops come before the model exists.
    auto slow = std::make_shared<ModelLoadingServices>(*services);
    slow->cloudServices = [] { return Frames(6); };
    services = slow;
  }
  // A fresh host over a new install's empty save folder, its first scene built.
  void Boot() {
    fx.host.ResetForTesting();
    host::Http::PollEachFrame(fx.host);
    Loader::ResetForTesting();
    NewSaveFolder();
    GameScenes::Register();
    GameScenes::BuildAssetCollections(assets);
    GameScenes::BuildFirstScene(services);
    pressed = false;
  }
  // One frame of a start-up that presses play once the title screen shows its controls (the intro
  // skipped, which only shortens the title screen).
  void Frame() {
    if (WelcomeBootstrapper* welcome = Find<WelcomeBootstrapper>("Welcome"); welcome != nullptr && !pressed) {
      if (WelcomeView* view = welcome->_welcomeView.get()) {
        if (!view->IsShowingControls()) {
          view->OnSkipAnimationClicked();
        } else {
          view->OnPlayClick();
          pressed = true;
        }
      }
    }
    fx.Step();
  }
  static bool GameSceneBound() {
    GameBootstrapper* game = Find<GameBootstrapper>("Game");
    return game != nullptr && game->Model() != nullptr && !Loader::IsLoading();
  }
  // The model the loader's last request carries: whoever else holds it, the request does too.
  static std::shared_ptr<Model> RequestModel() {
    const std::shared_ptr<SceneRequest>& request = Loader::LastSceneRequest();
    if (auto* game = dynamic_cast<GameSceneRequest*>(request.get())) return game->Model();
    if (auto* load = dynamic_cast<LoadModelSceneRequest*>(request.get())) return load->Model();
    return nullptr;
  }

  bool pressed = false;
};

TEST_F(ShutDownTest, AStopAtAnyFrameOfTheStartUpSavesTheGameWhenOneExistsAndLeavesNothingBehind) {
  Boot();
  int bound = 0;
  while (!GameSceneBound() && bound < 3000) {
    Frame();
    ++bound;
  }
  ASSERT_TRUE(GameSceneBound());
  GameScenes::ShutDown();

  int withGame = 0;
  int withoutGame = 0;
  for (int stop = 1; stop <= bound + 3; stop += (stop < 12 ? 1 : 4)) {
    SCOPED_TRACE("stopped after frame " + std::to_string(stop) + " of " + std::to_string(bound));
    Boot();
    for (int i = 0; i < stop; ++i) Frame();
    fx.logs.Clear();

    std::weak_ptr<Model> model = RequestModel();
    const std::string name = "Stop " + std::to_string(stop);
    const bool hasGame = !model.expired() && model.lock()->Game() != nullptr;
    if (hasGame) {
      model.lock()->Game()->AboutYouData().SetPlayerName(std::string(name));
      ++withGame;
    } else {
      ++withoutGame;
    }

    GameScenes::ShutDown();
    EXPECT_TRUE(model.expired()) << "the model outlives the shut-down";
    EXPECT_EQ(Loader::LastSceneRequest(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    if (hasGame) {
      EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[Model] Saving on quit"));
      Open();
      EXPECT_EQ(StartGame().AboutYouData().PlayerName(), name) << "no save on quit";
      Close();
    }
  }
  // The table spans stops without a game (the model still loading) and with one.
  EXPECT_GT(withGame, 0);
  EXPECT_GT(withoutGame, 0);
}

}  // namespace
}  // namespace fernwake::root

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "root/scene_fixture.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "views/app/quit_game_popups.h"

namespace fernwake::root {
using namespace app;
namespace {

using GameSceneTest = testing::SceneTest;

TEST_F(GameSceneTest, AGameSceneOpenedWithoutAGameRequestStaysUnbound) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  const std::shared_ptr<Model> model = welcome->Model();
  fx.SwitchScene("Game");
  fx.Step();
  auto* game = Find<GameBootstrapper>("Game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Model(), nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Scene was not loaded using Scene Loader!"));
  fx.Background(5);  // nothing to pause
  model->Release();
}

TEST_F(GameSceneTest, TheBoundSceneHoldsThePopupTemplatesAndPausesInsideItsBreadcrumb) {
  WelcomeBootstrapper* welcome = BootToWelcome();
  ASSERT_NE(welcome, nullptr);
  GameBootstrapper* scene = PlayToGame(*welcome);
  ASSERT_NE(scene, nullptr);
  popups::PopupManagerView& view = *scene->_popupManagerView;
  EXPECT_NE(view.GetPopup<views::QuitGamePopupGame>(), nullptr);
  EXPECT_EQ(view.PopupManager(), &scene->Model()->Game()->PopupManager());
  EXPECT_EQ(scene->PopupViewModel().SessionRestarter(), scene->_sessionRestarter.get());
  EXPECT_EQ(scene->PopupViewModel().InputDisableRequestHandler(), nullptr);
  EXPECT_TRUE(scene->_autoSaver->IsTimerRunning());

  testing::RecordingBreadcrumbs breadcrumbs;
  persistence::PluginBreadcrumbs::Install(&breadcrumbs);
  fx.Background(5);
  persistence::PluginBreadcrumbs::Install(nullptr);
  ASSERT_FALSE(breadcrumbs.names.empty());
  EXPECT_EQ(breadcrumbs.names.front(), "app_to_background_game_bootstrapper");
  EXPECT_NE(std::find(breadcrumbs.names.begin(), breadcrumbs.names.end(), "app_from_background_game_bootstrapper"),
            breadcrumbs.names.end());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root

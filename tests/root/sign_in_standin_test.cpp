// Signing in from the settings toggle against the backend stand-in, through the host's
// game-services stand-in: the save pushes to the account's cloud save, and the next start signs
// in by itself and finds the cloud save in sync.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/settings_popup_requests.h"
#include "host/sdk/game_services.h"
#include "host/testing/pointer_actions.h"
#include "root/standin_scene_fixture.h"
#include "views/app/settings_popup.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::GameServices;

class SignInStandinTest : public StandinSceneTest {};

TEST_F(SignInStandinTest, TheToggleSignsInTheSavePushesAndARestartSignsInByItselfInSync) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  GameBootstrapper* scene = BootToGameInRealTime();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[HavrelServer]: Start-up sign-in ended: social sign-in is off."));
  std::shared_ptr<Model> model = scene->Model();
  app::PopupManager& popups = model->Game()->PopupManager();
  popups.CloseAllPopups(true);
  fx.Step();
  popups.RequestSinglePopup(std::make_shared<app::SettingsPopupRequest>());
  fx.Step(2);
  auto* popup = dynamic_cast<views::SettingsPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  host::Click(popup->_socialLoginButton->_button->gameObject());
  backend::HavrelServer& server = model->Zodurod().GameServer().HavrelServer();
  ASSERT_TRUE(FramesUntil([&] { return server.IsAuthenticated(); }));
  fx.Step();
  using ToggleState = ui::widgets::AnimatedProgressToggle::State;
  EXPECT_EQ(popup->_socialLoginButton->_animatedToggle->CurrentState(), ToggleState::Active);
  EXPECT_TRUE(model->Device().Settings().SocialAuthenticationAllowed());
  // The account's data comes after the sign-in has finished; the open popup follows it.
  EXPECT_TRUE(popup->_addDeviceButton->IsInteractable());

  // The sign-in pulls the account's cloud save (none yet), the scene settles that silently, and
  // from then on a save pushes the game to the account.
  persistence::HavrelCloudStorage& cloud = *model->CloudStorage();
  ASSERT_TRUE(FramesUntil([&] { return !cloud.IsPulling() && (cloud.IsAllowedToPush() || cloud.IsPushing()); }));
  ASSERT_TRUE(FramesUntil([&] { return !cloud.IsPushing(); }));
  model->StorageController().Save();
  EXPECT_TRUE(cloud.IsPushing());
  ASSERT_TRUE(FramesUntil([&] { return !cloud.IsPushing(); }));
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Warning, "Failed to push cloud storage."));
  const std::string pushedSaveGuid = cloud.SaveGuid();
  scene = nullptr;
  model.reset();

  // The system ends the app after that save (a quit would save again, and its upload could not
  // finish); the next start signs in by itself and finds the cloud save to be this game's.
  fx.host.ResetForTesting();
  host::Http::PollEachFrame(fx.host);
  Loader::ResetForTesting();
  GameScenes::Register();
  GameScenes::BuildAssetCollections(assets);
  UseLoopback();
  fx.logs.Clear();
  scene = BootToGameInRealTime();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[HavrelServer]: Start-up sign-in ended: signed in."));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "cloud save, signed in"));
  persistence::HavrelCloudStorage& again = *scene->Model()->CloudStorage();
  ASSERT_TRUE(again.LastCloudGameState().has_value());
  EXPECT_EQ(again.SaveGuid(), pushedSaveGuid);
  // The pulled save is the one this device pushed last: the local game stands, settled silently.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[SceneCloudSaveResolver] OnConflictResolutionComplete: PickLocal"));
  EXPECT_EQ(again.LastResolutionResult(), persistence::ConflictSolution::None);
  EXPECT_TRUE(again.IsAllowedToPush() || again.IsPushing());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root::testing

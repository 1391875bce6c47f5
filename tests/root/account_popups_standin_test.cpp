// The account popups against the backend stand-in, two games on one stand-in: a code got on the
// first device links the second device's account to the first's, and a second device of the same
// player answers the cloud-save conflict by keeping its own game, which is then pushed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/popups/generic_popup_request.h"
#include "app/popups/settings_popup_requests.h"
#include "backend/popups/account_popup_requests.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/sdk/game_services.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "root/standin_scene_fixture.h"
#include "views/app/settings_popup.h"
#include "views/backend/cloud_storage_conflict_popup.h"
#include "views/backend/link_device_popups.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::GameServices;

// The fixture's trusted clock, 2026-12-01 12:00 UTC, as the stand-in's now.
constexpr const char* kStandinNow = "1796126400";

class AccountPopupsStandinTest : public StandinSceneTest {
 protected:
  AccountPopupsStandinTest() : StandinSceneTest({"--backend-clock", kStandinNow}) {}
  // The system ends the app (its last save done); `device` is the next start's device: the same
  // one, or another (a new data folder, with the platform's sign-in of that device's player).
  void EndApp(const std::string& nextPlayer, bool newDevice) {
    scene = nullptr;
    model.reset();
    fx.host.ResetForTesting();
    host::Http::PollEachFrame(fx.host);
    Loader::ResetForTesting();
    if (newDevice) {
      NewSaveFolder();
      ResetPlatformServices();
    }
    GameServices::SetPlayerId(nextPlayer);
    GameScenes::Register();
    GameScenes::BuildAssetCollections(assets);
    UseLoopback();
    fx.logs.Clear();
  }
  void Boot() {
    scene = BootToGameInRealTime();
    ASSERT_NE(scene, nullptr);
    model = scene->Model();
    model->Game()->PopupManager().CloseAllPopups(true);
    fx.Step();
  }
  template <class P>
  P* Top() const {
    return scene != nullptr ? dynamic_cast<P*>(scene->_popupManagerView->TopPopup()) : nullptr;
  }
  std::string TopGeneric() const {
    auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(model->Game()->PopupManager().TopPopupRequest());
    return request ? request->AnalyticsScreenName : std::string();
  }
  void Press(host::Component& button) {
    host::Click(button.gameObject());
    fx.Step(2);
  }
  views::SettingsPopup* OpenSettings() {
    model->Game()->PopupManager().RequestSinglePopup(std::make_shared<app::SettingsPopupRequest>());
    fx.Step(2);
    return Top<views::SettingsPopup>();
  }
  // The settings toggle's sign-in, until the backend is signed in and its account data read; the
  // settings popup stays open for linking a device.
  void SignIn() {
    views::SettingsPopup* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Press(*settings->_socialLoginButton->_button);
    backend::HavrelServer& server = Server();
    ASSERT_TRUE(FramesUntil([&] { return server.IsAuthenticated() && server.CachedMasterAccountUserData(); }));
    fx.Step();
    ASSERT_EQ(Top<views::SettingsPopup>(), settings);
  }
  backend::HavrelServer& Server() { return model->Zodurod().GameServer().HavrelServer(); }

  GameBootstrapper* scene = nullptr;
  std::shared_ptr<Model> model;
};

TEST_F(AccountPopupsStandinTest, ACodeOfTheFirstGameLinksTheSecondGamesAccountToItsAccount) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  GameServices::SetPlayerId("first-device-player");
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const std::string firstAccount = Server().CachedMasterAccountUserData()->UserId;

  // Settings, link device, get code: the code counts down from the stand-in's five minutes.
  views::SettingsPopup* settings = Top<views::SettingsPopup>();
  ASSERT_NE(settings, nullptr);
  Press(*settings->_addDeviceButton);
  views::LinkDevicePopup* link = Top<views::LinkDevicePopup>();
  ASSERT_NE(link, nullptr) << "interactable " << settings->_addDeviceButton->IsInteractable() << " top "
                           << (scene->_popupManagerView->TopPopup() ? scene->_popupManagerView->TopPopup()->ClassName() : "none");
  Press(*link->_getCodeButton);
  ASSERT_TRUE(FramesUntil([&] { return Top<views::LinkCodeGetPopup>() != nullptr; }));
  views::LinkCodeGetPopup* shown = Top<views::LinkCodeGetPopup>();
  const std::string code = shown->_codeLabel->text();
  EXPECT_EQ(code.size(), 6u);
  const foundation::DateTime expiry = shown->GetRequest<backend::LinkCodeGetPopupRequest>()->LinkCode.ExpirationDateTime();
  const auto left = [&] {
    return foundation::Localization::TimeSpan(expiry - foundation::TrustedClock::UtcNow(), false)->Translate();
  };
  EXPECT_EQ(shown->_timerLabel->text(), left());
  EXPECT_EQ(expiry - foundation::TrustedClock::UtcNow(), foundation::TimeSpan::FromSeconds(300));
  const std::string before = shown->_timerLabel->text();
  clock.Advance(65);
  fx.Step(static_cast<int>(1.5 / fx.frameDelta) + 1);
  EXPECT_EQ(shown->_timerLabel->text(), left());
  EXPECT_NE(shown->_timerLabel->text(), before);

  // The second device, with its own player and so its own account.
  EndApp("second-device-player", true);
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(SignIn());
  ASSERT_NE(Server().CachedMasterAccountUserData()->UserId, firstAccount);
  settings = Top<views::SettingsPopup>();
  Press(*settings->_addDeviceButton);
  Press(*Top<views::LinkDevicePopup>()->_useCodeButton);
  views::LinkCodeUsePopup* use = Top<views::LinkCodeUsePopup>();
  ASSERT_NE(use, nullptr);
  // Pasted with a blank around it.
  use->_inputField->SetText(" " + code + "\n");
  Press(*use->_confirmButton);
  ASSERT_TRUE(FramesUntil([&] { return Top<views::LinkConfirmPopup>() != nullptr; }));
  Press(*Top<views::LinkConfirmPopup>()->_confirmButton);
  ASSERT_TRUE(FramesUntil([&] { return TopGeneric() == "link_device_success"; }));
  fx.logs.Clear();
  Press(*Top<popups::GenericPopup>()->_greenButton._button);
  ASSERT_TRUE(FramesUntil([&] { return fx.logs.Contains(host::LogLevel::Log, "[HavrelServer]: Updated cached master account data."); }));
  fx.Step(10);
  EXPECT_TRUE(model->Game()->PopupManager().OpenedPopupRequests().empty());
  // This device now plays on the first device's account.
  EXPECT_EQ(Server().CachedMasterAccountUserData()->UserId, firstAccount);
  EXPECT_TRUE(Server().IsAuthenticated());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

TEST_F(AccountPopupsStandinTest, KeepingThisDevicesGameInAConflictPushesIt) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  GameServices::SetPlayerId("one-player");
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(SignIn());
  persistence::HavrelCloudStorage* cloud = model->CloudStorage();
  ASSERT_TRUE(FramesUntil([&] { return !cloud->IsPulling() && (cloud->IsAllowedToPush() || cloud->IsPushing()); }));
  ASSERT_TRUE(FramesUntil([&] { return !cloud->IsPushing(); }));
  model->StorageController().Save();
  ASSERT_TRUE(FramesUntil([&] { return !cloud->IsPushing(); }));
  const std::string firstGuid = cloud->SaveGuid();

  // Another device of the same player: its sign-in finds a cloud save it cannot match.
  EndApp("one-player", true);
  ASSERT_NO_FATAL_FAILURE(Boot());
  cloud = model->CloudStorage();
  const std::string ownGuid = cloud->SaveGuid();
  ASSERT_NE(ownGuid, firstGuid);
  views::SettingsPopup* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  Press(*settings->_socialLoginButton->_button);
  ASSERT_TRUE(FramesUntil([&] { return Top<views::CloudStorageConflictPopup>() != nullptr; }, 1500));
  views::CloudStorageConflictPopup* conflict = Top<views::CloudStorageConflictPopup>();
  conflict->OnLocalClicked();
  fx.Step(2);
  ASSERT_EQ(TopGeneric(), "cloudstorage_conflict_confirm");
  Press(*Top<popups::GenericPopup>()->_greenButton._button);
  ASSERT_TRUE(FramesUntil([&] { return Top<views::CloudStorageConflictPopup>() == nullptr; }));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[SceneCloudSaveResolver] OnConflictResolutionComplete: AskPlayer"));
  ASSERT_TRUE(FramesUntil([&] { return !cloud->IsPushing(); }));
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Warning, "Failed to push cloud storage."));
  EXPECT_EQ(cloud->SaveGuid(), ownGuid);

  // The next start of this device pulls its own game back: pushed, it settles silently.
  EndApp("one-player", false);
  ASSERT_NO_FATAL_FAILURE(Boot());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[SceneCloudSaveResolver] OnConflictResolutionComplete: PickLocal"));
  EXPECT_EQ(model->CloudStorage()->SaveGuid(), ownGuid);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root::testing

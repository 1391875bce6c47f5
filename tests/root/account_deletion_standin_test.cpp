// The game's online services against the backend and game API stand-in: the periodic server sync
// the game scene keeps going (with the player's progress, and the backend account once signed in),
// and deleting the accounts from the settings popup's button, after which the stand-in holds
// neither the account nor the install, the session restarts signed out, and the park stays.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/settings_popup_requests.h"
#include "app/web/server_settings.h"
#include "host/sdk/game_services.h"
#include "host/testing/pointer_actions.h"
#include "popups/generic_popup.h"
#include "root/standin_scene_fixture.h"
#include "views/app/settings_popup.h"
#include "views/backend/accounts_deleter_button.h"

namespace fernwake::root::testing {
namespace {

using host::sdk::GameServices;

class AccountDeletionStandinTest : public StandinSceneTest {
 protected:
  AccountDeletionStandinTest() {
    app::ServerSettings::Settings().GameApiHost = "127.0.0.1:" + std::to_string(standin.Port());
    app::ServerSettings::Settings().GameApiScheme = "http";
  }
  ~AccountDeletionStandinTest() override { app::ServerSettings::ResetForTesting(); }

  views::SettingsPopup* OpenSettings(GameBootstrapper& scene) {
    app::PopupManager& popups = scene.Model()->Game()->PopupManager();
    popups.CloseAllPopups(true);
    fx.Step();
    popups.RequestSinglePopup(std::make_shared<app::SettingsPopupRequest>());
    fx.Step(2);
    return dynamic_cast<views::SettingsPopup*>(scene._popupManagerView->TopPopup());
  }
  // The analytics name of the generic popup on top; "" when there is none.
  static std::string TopGeneric(GameBootstrapper& scene) {
    auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(
        scene.Model()->Game()->PopupManager().TopPopupRequest());
    return request ? request->AnalyticsScreenName : std::string();
  }
  static popups::GenericPopup* Generic(GameBootstrapper& scene) {
    return dynamic_cast<popups::GenericPopup*>(scene._popupManagerView->TopPopup());
  }
  // The last game-API pull's form the stand-in received.
  std::string LastPull() const {
    std::string last;
    for (const std::string& line : standin.Lines("standin/game-api-requests")) {
      if (line.rfind("userprops.php\t", 0) == 0) last = line;
    }
    return last;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

};

TEST_F(AccountDeletionStandinTest, ThePeriodicSyncSendsTheProgressAndTheButtonDeletesBothAccountsButNotThePark) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  GameBootstrapper* scene = BootToGameInRealTime();
  ASSERT_NE(scene, nullptr);
  std::shared_ptr<Model> model = scene->Model();
  app::WebService& web = model->Zodurod().GameServer().WebService();
  backend::HavrelServer& server = model->Zodurod().GameServer().HavrelServer();
  const int64_t install = web.UserId();
  ASSERT_GT(install, 0) << "the start-up pull got the stand-in's identity";
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ServerSyncer] Next server sync in 900 s"));
  EXPECT_EQ(LastPull().find("&xp="), std::string::npos) << "the start-up pull sends the base form";

  // Signed in through the settings toggle; the delete-account button shows from then on.
  views::SettingsPopup* popup = OpenSettings(*scene);
  ASSERT_NE(popup, nullptr);
  auto* button = dynamic_cast<views::AccountsDeleterButton*>(popup->_accountsDeleterButton.get());
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeInHierarchy()) << "signed out";
  host::Click(popup->_socialLoginButton->_button->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return server.IsAuthenticated(); }));
  fx.Step();
  EXPECT_TRUE(button->gameObject().activeInHierarchy());
  const std::vector<std::string> accounts = standin.Lines("standin/havrel-accounts");
  ASSERT_EQ(accounts.size(), 1u);
  model->Game()->PopupManager().CloseAllPopups(true);
  fx.Step();

  // 900 s of the frame clock later the periodic sync pulls with the progress and the account.
  const double due = fx.clocks().unscaledTime + 900;
  while (fx.clocks().unscaledTime < due - 1) fx.host.Tick(1.0f);
  fx.logs.Clear();
  ASSERT_TRUE(FramesUntil([&] { return fx.logs.Contains(host::LogLevel::Log, "[GameServer] Server sync"); }, 1200));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[GameServer] Server sync succeeded: game API synced"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[ServerSyncer] Next server sync in 900 s"));
  const std::string pull = LastPull();
  for (const char* field : {"&xp=", "&level=", "&cash=", "&islands_unlocked=", "&weather_enabled=",
                            "&havrel_displayname=", "&havrel_userid="}) {
    EXPECT_NE(pull.find(field), std::string::npos) << field << " in " << pull;
  }
  EXPECT_NE(pull.find("&havrel_userid=" + accounts[0]), std::string::npos);

  // The park holds something of this session's own, saved as the autosaver would.
  model->Game()->GameState().EarnCurrencies(app::Currency("Cash", 1234), foundation::CurrenciesEarnedReason::CheatMenu);
  const int64_t cash = model->Game()->GameState().Balance().GetValue("Cash");
  model->StorageController().Save();

  popup = OpenSettings(*scene);
  ASSERT_NE(popup, nullptr);
  button = dynamic_cast<views::AccountsDeleterButton*>(popup->_accountsDeleterButton.get());
  ASSERT_TRUE(button != nullptr && button->gameObject().activeInHierarchy());
  host::Click(button->gameObject());
  fx.Step(3);
  ASSERT_EQ(TopGeneric(*scene), "delete_account");
  host::Click(Generic(*scene)->_redButton._button->gameObject());
  fx.Step(3);
  ASSERT_EQ(TopGeneric(*scene), "delete_account_confirm");
  host::Click(Generic(*scene)->_redButton._button->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return TopGeneric(*scene) == "delete_account_success"; }, 1200))
      << "the top popup: " << TopGeneric(*scene);
  EXPECT_TRUE(standin.Lines("standin/havrel-accounts").empty());
  EXPECT_FALSE(Has(standin.Lines("standin/game-api-installs"), std::to_string(install)));
  EXPECT_EQ(web.UserId(), -1);

  // OK restarts the session: signed out, a new game-API identity, the same park.
  fx.Step(3);
  host::Click(Generic(*scene)->_greenButton._button->gameObject());
  scene = nullptr;
  ASSERT_TRUE(FramesUntil(
      [&] {
        GameBootstrapper* next = Find<GameBootstrapper>("Game");
        return !Loader::IsLoading() && next != nullptr && next->Model() && next->Model()->Game() != nullptr &&
               host::SceneManager::GetActiveScene().name() == "Game" && next->_serverSyncer->IsWaiting();
      },
      3000));
  scene = Find<GameBootstrapper>("Game");
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  EXPECT_FALSE(model->Device().Settings().SocialAuthenticationAllowed());
  EXPECT_FALSE(server.IsAuthenticated());
  EXPECT_EQ(game.SocialLoginManagerPort().CurrentState(), ui::SocialLoginState::LoggedOut);
  EXPECT_GT(web.UserId(), 0);
  EXPECT_NE(web.UserId(), install);
  EXPECT_EQ(game.GameState().Balance().GetValue("Cash"), cash);
  popup = OpenSettings(*scene);
  ASSERT_NE(popup, nullptr);
  button = dynamic_cast<views::AccountsDeleterButton*>(popup->_accountsDeleterButton.get());
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeInHierarchy());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root::testing

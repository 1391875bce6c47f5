#include "root/game_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "root/game_fixture.h"
#include "app/sdk/firebase_manager.h"

namespace fernwake::root {
using namespace app;
namespace {

// An analytics service whose remote configuration answers as the test sets.
class ScriptedRemoteConfig final : public IFirebase {
 public:
  ScriptedRemoteConfig(bool available, bool configAvailable, bool lastSync)
      : available(available), _config(configAvailable, lastSync) {
    _previous = FirebaseManager::Install(this);
  }
  ~ScriptedRemoteConfig() override { FirebaseManager::Install(_previous); }

  bool IsAvailable() const override { return available; }
  IFirebaseMessagingGifts& MessagingGifts() override { return _absent.MessagingGifts(); }
  IMessagingPopupRequest& MessagingPopupRequest() override { return _absent.MessagingPopupRequest(); }
  IFirebaseRemoteConfig& RemoteConfig() override { return _config; }
  host::Routine Initialize() override { return _absent.Initialize(); }
  host::Routine SyncWithServer() override { return _absent.SyncWithServer(); }

  bool available;

 private:
  struct Config final : IFirebaseRemoteConfig {
    Config(bool available, bool lastSync) : available(available), lastSync(lastSync) {}
    bool IsAvailable() const override { return available; }
    bool LastSyncSuccess() const override { return lastSync; }
    std::optional<PropertyOverrides> GetPropertyOverrides() const override { return PropertyOverrides(); }
    bool available, lastSync;
  };
  AbsentFirebase _absent;
  Config _config;
  IFirebase* _previous = nullptr;
};

class GameServerTest : public testing::GameRootTest {};

TEST_F(GameServerTest, TheOverridesComeFromTheABClientThenTheRemoteConfigurationThenTheGameApi) {
  Open();
  GameServer& server = zodurod->GameServer();
  std::vector<std::string> names;
  for (const IPropertyOverrideProvider* provider : server.PropertyOverrideProviders())
    names.push_back(provider->ContextName());
  EXPECT_EQ(names, (std::vector<std::string>{"MABManager", "FirebaseRemoteConfig", "WebService"}));
}

TEST_F(GameServerTest, TheSyncResultIsTheGameApisAndTheRemoteConfigurationsWhileThatIsAvailable) {
  struct Case {
    const char* name;
    bool firebase, config, configSync, failGameApi;
    bool expected;
  };
  const Case cases[] = {
      {"no analytics service: the game API alone", false, false, false, false, true},
      {"no analytics service, game API failed", false, false, false, true, false},
      {"configuration not handed over", true, false, false, false, true},
      {"configuration synced", true, true, true, false, true},
      {"configuration failed", true, true, false, false, false},
      {"game API failed wins", true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRemoteConfig firebase(c.firebase, c.config, c.configSync);
    Open();
    if (c.failGameApi) {
      // The fake transport knows no route: the pull fails.
      ASSERT_TRUE(RunToEnd(Web().SyncWithServer(5)));
    }
    EXPECT_EQ(zodurod->GameServer().LastSyncSuccess(), c.expected);
    Close();
  }
}

}  // namespace
}  // namespace fernwake::root

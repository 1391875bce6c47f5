/*
 * Runs the root's server object against a fake HTTP transport and a scripted remote configuration.
 * The tests check the order of the override providers, how the last sync result is combined from
 * two sources, and what one sync sends and raises. ScriptedRemoteConfig installs itself as the
 * analytics service in its constructor, so the table tests build it before Open and let it go only
 * after Close. The two tests that run a server sync also start a game, since the sync takes its
 * progress from one.
 */
#include "root/game_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "root/game_fixture.h"
#include "root/server_syncer.h"
#include "app/sdk/firebase_manager.h"
#include "host/core/game_object.h"

namespace fernwake::root {
using namespace app;
namespace {

// An analytics service whose remote configuration answers as the test sets.
class ScriptedRemoteConfig final : public IFirebase {
 public:
  // Installs itself in the constructor body, when every member is already built and can answer.
  // Whatever Install hands back is put in place again by the destructor, so two of these must end
  // in reverse order of creation.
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
  // A plain function, not a coroutine: onSync runs at the call itself, before the returned routine
  // takes a step. The sync result that callers read later is the scripted flag in _config,
  // whatever this routine does.
  host::Routine SyncWithServer() override {
    if (onSync) onSync();
    return _absent.SyncWithServer();
  }

  bool available;
  std::function<void()> onSync;

 private:
  // Has its own availability flag, apart from the service's, so that a present service without a
  // usable configuration can be scripted.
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

// The result is true only if the game API succeeded and, while the configuration is available, its
// last sync succeeded too. In the row "configuration not handed over" configSync is false, yet
// true is expected, because the flag of an unavailable configuration does not count.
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

TEST_F(GameServerTest, ASyncPullsWithTheProgressThenSyncsTheConfigurationAndRaisesTheResult) {
  using Reply = host::FakeTransport::Reply;
  // Status 200 alone is no success: the portal page row answers 200 with a body that holds no
  // properties, and expects false.
  struct Case {
    const char* name;
    Reply pull;
    bool configSync;
    bool expected;
  };
  const Case cases[] = {
      {"both synced", Reply::Answer(200, "userId=42\nuserKey=k\n"), true, true},
      {"the pull failed", Reply::Answer(503), true, false},
      {"a portal page answered", Reply::Answer(200, "<html>sign in to the hotel wifi</html>"), true, false},
      {"the configuration failed", Reply::Answer(200, "userId=42\n"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRemoteConfig firebase(true, true, c.configSync);
    // Starts at 0, so the check below also fails if the configuration is never synced.
    size_t requestsAtConfigSync = 0;
    firebase.onSync = [&] { requestsAtConfigSync = fx.http->Requests().size(); };
    Open();
    Game& game = StartGame();
    fx.http->Clear();
    fx.http->On("POST", kUserPropsUrl, c.pull);
    std::vector<bool> raised;
    host::EventSubscription<bool> sync(zodurod->GameServer().ServerSyncEvent(),
                                       [&raised](bool success) { raised.push_back(success); });
    // The game's own requests (the store's price points) come first.
    const size_t before = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(zodurod->GameServer().SyncWithServer(game)));
    EXPECT_EQ(raised, std::vector<bool>{c.expected});
    // Must stop the test on failure, since the next line reads the request at index before.
    ASSERT_EQ(fx.http->Requests().size(), before + 1);
    EXPECT_EQ(fx.http->Requests()[before].url, kUserPropsUrl);
    // With the pull first, the hook sees before + 1 requests; in the reverse order it would see
    // only before.
    EXPECT_EQ(requestsAtConfigSync, before + 1) << "the configuration syncs after the pull";
    bool sentProgress = false;
    for (const auto& [name, value] : SentFields(before)) sentProgress |= name == "islands_unlocked";
    EXPECT_TRUE(sentProgress);
    // Detached by hand, as the subscription's own destructor would run only after Close.
    sync.Reset();
    Close();
  }
}

TEST_F(GameServerTest, ASyncDroppedWithItsSyncerRaisesNothingAndLeavesNoRequest) {
  Open();
  Game& game = StartGame();
  // The loading pull fails (no route): the first periodic sync comes after 60 s.
  ASSERT_TRUE(RunToEnd(Web().SyncWithServer(5)));
  fx.Run(1);
  fx.http->Clear();
  // A stalled reply keeps the pull in flight, so the syncer can be destroyed in the middle of it.
  fx.http->On("POST", kUserPropsUrl, host::FakeTransport::Reply::Stall());
  int raised = 0;
  host::EventSubscription<bool> sync(zodurod->GameServer().ServerSyncEvent(), [&raised](bool) { ++raised; });
  auto& syncer = host::GameObject::Create("ServerSyncer").Add<ServerSyncer>();
  fx.Step();
  syncer.Initialize(zodurod->GameServer(), game);
  // One second past the wait after a failed sync, so the timer has fired and the pull has started.
  fx.Run(ServerSyncer::ErrorWaitTime + 1);
  ASSERT_EQ(fx.http->ActiveCount(), 1u) << "the periodic pull is on its way";
  host::DestroyNow(syncer.gameObject());
  // Time goes on after the destruction, to show that no late result arrives and that the request
  // was dropped with its owner.
  fx.Run(10);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
  sync.Reset();
  Close();
}

}  // namespace
}  // namespace fernwake::root

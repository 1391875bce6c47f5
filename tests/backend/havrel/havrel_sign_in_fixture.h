/*
 * Gives a test a clean start and one backend server to drive. The constructor clears process-wide
 * state, migrates an in-memory store and builds the settings and social objects. MakeServer joins
 * these into a server, which Controller and SignedInWithPlay dereference, so it has to be called
 * before them. A test queues the JSON bodies built here as transport answers, acts through the
 * controller, and counts what was sent with RequestsTo.
 */
#pragma once
// The game side's sign-in over the fake transport and the host's game-services stand-in: one
// install's storage, settings and game-services objects, and the backend server made on demand.

#include <memory>
#include <string>

#include "app/sdk/google_play_games_service.h"
#include "app/settings/settings.h"
#include "backend/havrel/havrel_fixture.h"
#include "backend/havrel/havrel_server.h"
#include "backend/havrel/havrel_utils.h"
#include "backend/havrel/social_services_manager.h"
#include "host/sdk/game_services.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/storage/secure_store.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::backend::testing {

// The token is derived from the account, so "acc-1" gives "tok-acc-1". The account is pasted in
// unescaped and must not hold quotes or backslashes.
inline std::string PlaySignInAnswer(const std::string& account = "acc-1", int64_t expiry = 4102444800) {
  return R"({"ResponseCode":1,"MasterAccountUserId":")" + account + R"(","SessionToken":"tok-)" + account +
         R"(","SessionTokenExpirationTimeStamp":)" + std::to_string(expiry) + R"(,"GooglePlayUserId":"standin-player"})";
}
inline std::string AccountAnswer(const std::string& account = "acc-1") {
  return R"({"ResponseCode":1,"MasterAccountData":{"UserId":")" + account + R"(","DisplayName":"Fern Player"}})";
}

class SignInTest : public HavrelTest {
 protected:
  SignInTest() {
    host::sdk::GameServices::ResetForTesting();
    app::GooglePlayGamesService::ResetForTesting();
    HavrelUtils::ResetForTesting();
    host::SecureStore::ResetForTesting();
    memory.CreateDirectory("/data");
    // The clock is fixed, so results do not depend on the machine's date. The controller gets
    // pointers to members of this fixture.
    controller = std::make_unique<persistence::StorageController>(
        "/data", [] { return foundation::DateTime(2026, 12, 1, 0, 0, 0, foundation::DateTimeKind::Utc); }, &memory,
        &prefs);
    controller->Migrate();
    settings = std::make_unique<app::Settings>(persistence::StorageDictionary());
    social = std::make_unique<SocialServicesManager>();
  }
  ~SignInTest() override {
    // The server was built on references to the other three objects, so it goes first.
    server.reset();
    social.reset();
    settings.reset();
    controller.reset();
    app::GooglePlayGamesService::ResetForTesting();
    host::sdk::GameServices::ResetForTesting();
    HavrelUtils::ResetForTesting();
    host::SecureStore::ResetForTesting();
  }
  void MakeServer(HavrelAuthenticationType socialType = HavrelAuthenticationType::GooglePlay) {
    HavrelServer::Options options;
    options.apiBaseUrl = std::string(kBase) + "/";
    options.socialAuthenticationType = socialType;
    server = std::make_unique<HavrelServer>(persistence::StorageDictionary(), *settings, *social, *controller,
                                            std::move(options));
  }
  HavrelAuthenticationController& Controller() { return server->AuthenticationController(); }
  // The backend session as after a Play sign-in, without one.
  void SignedInWithPlay() {
    // The token runs for one hour on the fixture's clock, not on real time.
    auto data = std::make_shared<HavrelGooglePlayAuthData>();
    data->MasterAccountId = "acc-1";
    server->API().Credentials().SetAuthenticated(HavrelAuthenticationToken("tok-1", clock.UtcNow().AddHours(1)), data);
  }
  // Counts exact URL matches over the transport's whole request list, not just those since the
  // last action.
  size_t RequestsTo(const std::string& route) const {
    size_t count = 0;
    for (const auto& request : fx.http->Requests()) count += request.url == Route(route) ? 1 : 0;
    return count;
  }

  host::MemoryFileSystem memory;
  host::MemoryPrefStore prefs;
  std::unique_ptr<persistence::StorageController> controller;
  std::unique_ptr<app::Settings> settings;
  std::unique_ptr<SocialServicesManager> social;
  std::unique_ptr<HavrelServer> server;
};

}  // namespace fernwake::backend::testing

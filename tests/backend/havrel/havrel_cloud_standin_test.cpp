// A cloud save round trip through the stand-in on 127.0.0.1 over curl: two devices with their own
// data folders sign in to one account; the first saves and pushes, the second pulls, finds the
// conflict, takes the cloud save and holds the first one's park byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend/havrel/havrel_fixture.h"
#include "backend/havrel/havrel_signin_double.h"
#include "foundation/build/game_constants.h"
#include "host/net/curl_transport.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "persistence/storage/storage_controller.h"
#include "support/backend_standin.h"

namespace fernwake::backend {
namespace {

using persistence::ConflictSolution;
using persistence::HavrelCloudStorage;
using persistence::StorageController;
using testing::Outcomes;

// One install: its own data folder, backend client, sign-in and cloud storage.
struct Device {
  // Each layer takes a reference to one built before it: the controller gets the file system and
  // the prefs, the client stands alone, the sign-in double takes the client, and the cloud storage
  // takes the double and the controller. The clock stands still at one date, so nothing in a save
  // can differ between two devices because of the time.
  Device(const std::string& url, const std::string& id) : deviceId(id) {
    memory.CreateDirectory("/data");
    controller = std::make_unique<StorageController>(
        "/data", [] { return foundation::DateTime(2026, 12, 1, 0, 0, 0, foundation::DateTimeKind::Utc); }, &memory,
        &prefs);
    // As the game's owner does right after opening the storage.
    controller->Migrate();
    instance = std::make_unique<HavrelBackendInstance>(url, "fern", "net.fern.app",
                                                       foundation::VRNGameConstants::GameVersion, testing::kApiKey, 2);
    server = std::make_unique<testing::SignInDouble>(*instance);
    HavrelCloudStorage::Services services;
    // This callback and the event handler below hold the address of the Device. The unique_ptr
    // members rule out copying it and the declared destructor rules out moving it, so that address
    // holds for the whole life of the object.
    services.DeviceId = [this] { return deviceId; };
    cloud = std::make_unique<HavrelCloudStorage>(*server, nullptr, *controller, std::move(services));
    controller->SerializeEvent.Subscribe([this] { cloud->Serialize(); });
  }
  // Users go before what they use. Once cloud is gone the handler subscribed in the constructor
  // would reach through a null pointer, so SerializeEvent must not be raised from then on,
  // although the controller lives a little longer.
  ~Device() {
    cloud.reset();
    server.reset();
    instance.reset();
  }
  std::string RootText() const { return StorageController::StorageToString(controller->CloudStorageRoot()); }

  std::string deviceId;
  // Declared ahead of controller, which keeps their addresses, so both outlive it.
  host::MemoryFileSystem memory;
  host::MemoryPrefStore prefs;
  std::unique_ptr<StorageController> controller;
  std::unique_ptr<HavrelBackendInstance> instance;
  std::unique_ptr<testing::SignInDouble> server;
  std::unique_ptr<HavrelCloudStorage> cloud;
};

class HavrelCloudStandinTest : public app::testing::WebTest {
 protected:
  // Restoring the fake transport in the destructor covers a test body that an ASSERT has left
  // early.
  ~HavrelCloudStandinTest() override { host::Http::SetTransport(fx.http); }
  // The condition is asked before the first frame, so one that already holds costs none, and once
  // more after the loop, so one met by the last frame still counts. The ten seconds are real time,
  // because real sockets answer.
  bool FramesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Returns void because the ASSERT macros need that. The password hash comes from the name, so a
  // second device that passes "fern" without registering presents the same credentials as the
  // first.
  void SignIn(Device& device, const std::string& name, bool registerFirst) {
    if (registerFirst) {
      Outcomes<CreateAccountUsernamePasswordResponse> registered;
      device.instance->UsersAPI().RegisterAccountWithUsernamePassword(name, "hash-" + name, registered.Success(),
                                                                      registered.Error());
      // Count also includes errors, so a refused registration ends the wait at once and the next
      // line reports it.
      ASSERT_TRUE(FramesUntil([&] { return registered.Count() == 1; }));
      ASSERT_EQ(registered.successes.size(), 1u);
    }
    bool signedIn = false;
    // No error callback is given: a refused sign-in shows as the wait below running out.
    device.instance->AuthenticationAPI().GetAuthenticator<HavrelUsernamePasswordAuthentication>()->Authenticate(
        name, "hash-" + name, [&](const auto&, HavrelAuthenticationType) { signedIn = true; }, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return signedIn; }));
    bool read = false;
    // The callback carries no result and tells merely that the refresh has ended; IsAuthenticated
    // gives the outcome.
    device.server->RefreshAccount([&] { read = true; });
    ASSERT_TRUE(FramesUntil([&] { return read; }));
    ASSERT_TRUE(device.server->IsAuthenticated());
  }
  // True means that the pull ended in time, not that it found a save. Callers look at
  // LastCloudGameState for that.
  bool Pulled(Device& device) {
    device.cloud->Pull();
    return FramesUntil([&] { return !device.cloud->IsPulling(); });
  }

  std::shared_ptr<host::CurlTransport> curl = std::make_shared<host::CurlTransport>();
};

TEST_F(HavrelCloudStandinTest, ASaveRoundTripsBetweenTwoDevicesOfOneAccount) {
  fernwake::testing::BackendStandin standin;
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  host::Http::SetTransport(curl);

  Device a(standin.Url(), "device-a");
  SignIn(a, "fern", true);
  // The account has no cloud save yet: that download lets the first upload go.
  ASSERT_TRUE(Pulled(a));
  EXPECT_FALSE(a.cloud->LastCloudGameState().has_value());
  a.controller->GameRoot().Set("Coins", int64_t{900});
  // The three escaped bytes are one UTF-8 character, so the byte comparison at the end covers text
  // beyond ASCII.
  a.controller->GameRoot().Set("Park", std::string("Willow Green \xE2\x9C\xBF"));
  a.controller->Save();
  const std::string pushed = a.RootText();
  ASSERT_TRUE(a.cloud->IsAllowedToPush());
  a.cloud->TryPush(14);
  // Without this check a push that never started would pass the next wait at once, since IsPushing
  // would already be false.
  ASSERT_TRUE(a.cloud->IsPushing());
  ASSERT_TRUE(FramesUntil([&] { return !a.cloud->IsPushing(); }));

  Device b(standin.Url(), "device-b");
  // Progress of its own, saved before the sign-in, gives the pull something to conflict with: 5
  // coins here against 900 in the cloud.
  b.controller->GameRoot().Set("Coins", int64_t{5});
  b.controller->Save();
  SignIn(b, "fern", false);
  ASSERT_TRUE(Pulled(b));
  ASSERT_TRUE(b.cloud->LastCloudGameState().has_value());
  EXPECT_EQ(b.cloud->LastCloudGameState()->PlayerLevel, 14);
  EXPECT_EQ(b.cloud->LastCloudGameState()->UserId, a.server->CachedMasterAccountUserData()->UserId);
  // Which of the remaining results was chosen is left open; the test needs a decision to have been
  // made and the local save not to have won.
  EXPECT_NE(b.cloud->LastResolutionResult(), ConflictSolution::None);
  EXPECT_NE(b.cloud->LastResolutionResult(), ConflictSolution::PickLocal);

  bool loaded = false;
  b.cloud->LoadLastCloudSaveGame([&] { loaded = true; }, [](const std::exception& e) { FAIL() << e.what(); });
  // No frame runs in between, so the load has to call back before it returns.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(b.RootText(), pushed);
  EXPECT_EQ(b.controller->GameRoot().Get<int64_t>("Coins", 0), 900);
  EXPECT_EQ(b.cloud->SaveGuid(), a.cloud->SaveGuid());
}

TEST_F(HavrelCloudStandinTest, AnotherAccountFindsNoCloudSave) {
  fernwake::testing::BackendStandin standin;
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  host::Http::SetTransport(curl);
  Device a(standin.Url(), "device-a");
  SignIn(a, "fern", true);
  ASSERT_TRUE(Pulled(a));
  a.controller->Save();
  a.cloud->TryPush(3);
  ASSERT_TRUE(FramesUntil([&] { return !a.cloud->IsPushing(); }));

  // The stand-in answers for the session's account only.
  Device other(standin.Url(), "device-c");
  SignIn(other, "moss", true);
  Outcomes<persistence::HavrelGetCloudStorageResponse> pulled;
  // Asked of the API directly, not through Pull, so that the error code itself can be checked. A
  // missing save arrives through the error callback.
  other.instance->CloudSavingAPI().GetCloudStorage(pulled.Success(), pulled.Error());
  ASSERT_TRUE(FramesUntil([&] { return pulled.Count() == 1; }));
  ASSERT_EQ(pulled.errors.size(), 1u);
  EXPECT_EQ(pulled.errors[0].ErrorCode, HavrelAPIResponseCode::CloudStorageNotFound);
}

}  // namespace
}  // namespace fernwake::backend

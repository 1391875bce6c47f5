/*
 * Drives the A/B client's sync routine against a fake transport and checks the form it posts, what
 * an answer changes, and what a failure or a stop leaves alone. A test may first put a stored
 * answer into the shared `node`, then calls Make to build the device, web service and client. It
 * registers a reply for the A/B address before the routine runs, because the routine posts as the
 * frames advance. Results are read back from the client, the sent requests, the log and the
 * recorded telemetry.
 */
#include "app/server/mab_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/web/web_fixture.h"
#include "app/web/web_service.h"
#include "host/net/fake_transport.h"
#include "persistence/cloud/cloud_fakes.h"

namespace fernwake::app {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;
using R = host::FakeTransport::Reply;

constexpr const char* kAbUrl = "https://ab.fern.test/fern";

// The A/B client over a device, its game API client and a cloud storage whose save lineage is known.
class MABManagerTest : public testing::WebTest {
 protected:
  MABManagerTest() {
    memory.CreateDirectory("/data");
    controller = std::make_unique<persistence::StorageController>(
        "/data", [] { return DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc); }, &memory, &cloudPrefs);
    // This value comes back as the form's "save-id" field, so the expected fields below depend on
    // it.
    controller->CloudStorageRoot().Set("SaveGuid", "save-guid-1");
    cloud = std::make_unique<persistence::HavrelCloudStorage>(backend, nullptr, *controller,
                                                              persistence::HavrelCloudStorage::Services{});
    bindings.uniqueID = "unique-1";
  }
  // Release runs while the web service and the client still exist, since members are destroyed
  // after this body. The device is null when a test never called Make, hence the check.
  ~MABManagerTest() override {
    if (device) device->Release();
    cloud->Release();
  }

  // A device from the given user record, its game API client, and the A/B client on `node`.
  MABManager& Make(std::function<void(StorageDictionary&)> fillUser = {}) {
    // Users go before what they use: the client was built from the web service and the device's
    // user, and the web service from the device. Resetting the device first would leave both with
    // references to a destroyed object when a test calls Make again.
    mab.reset();
    web.reset();
    if (device) device->Release();
    device.reset();
    StorageDictionary deviceRoot;
    StorageDictionary user;
    if (fillUser) fillUser(user);
    deviceRoot.Set("Device", user);
    random.Ints({0, 0, 0});
    device = std::make_unique<Device>(deviceRoot);
    web = std::make_unique<WebService>(StorageDictionary(), *device);
    mab = std::make_unique<MABManager>(node, *web, device->User(), *cloud);
    return *mab;
  }
  // Picks the group reports out of all recorded telemetry, in the order they were made. Nothing is
  // cleared here, so reports from an earlier client in the same test would be counted too.
  std::vector<std::string> GroupProperties() const {
    std::vector<std::string> texts;
    for (const TelemetryCall& call : TelemetryRecorder::Default().Calls()) {
      if (call.operation == "SetMABAbGroupUserProperty") texts.push_back(call.arguments.at(0));
    }
    return texts;
  }

  // Declaration order matters, because destruction runs backwards: the client goes first, then the
  // web service, device and cloud storage, and only then the backend, controller, preferences and
  // file system they were built on.
  host::MemoryFileSystem memory;
  host::MemoryPrefStore cloudPrefs;
  std::unique_ptr<persistence::StorageController> controller;
  persistence::testing::FakeHavrelServer backend;
  std::unique_ptr<persistence::HavrelCloudStorage> cloud;
  std::unique_ptr<Device> device;
  std::unique_ptr<WebService> web;
  // The client's own stored record. Make does not reset it, so a "LastResponse" set before Make is
  // what the new client starts from.
  StorageDictionary node;
  std::unique_ptr<MABManager> mab;
};

// Runs one sync per user record and compares everything after the 14 base fields, including the
// order and the absence of extra fields.
TEST_F(MABManagerTest, TheFormFollowsTheBaseFieldsWithThePlayersFacts) {
  const DateTime firstOpen(2026, 11, 28, 18, 0, 0, DateTimeKind::Utc);  // 2 days 18 hours before now
  struct Case {
    const char* name;
    std::function<void(StorageDictionary&)> user;
    std::vector<std::pair<std::string, std::string>> fields;  // after the base fields
  };
  const Case cases[] = {
      {"a tracked player of known age and gender",
       [&](StorageDictionary& u) {
         u.Set("InstallId", "install-1");
         // The gap of 2 days 18 hours must be sent as "2": only whole days count, where rounding
         // would give 3.
         u.Set("FirstAppOpen", firstOpen);
         u.Set("TrackedPlaytimeFromTheStart", true);
         // The fraction is cut off, so 3599.9 is sent as "3599" and not as "3600".
         u.Set("SecondsPlayed", 3599.9);
         u.Set("IsPayingUser", true);
         u.Set("Age", 31);
         u.SetEnum("Gender", Gender::Female);
       },
       {{"environment", "production"},
        {"platform", "PLAYSTORE"},
        {"payer", "True"},
        {"installId", "install-1"},
        {"save-id", "save-guid-1"},
        {"firstOpen", "False"},
        {"daysSinceFirstOpen", "2"},
        {"secondsPlayed", "3599"},
        {"age", "31"},
        {"gender", "Female"}}},
      {"a save from before the playtime tracking, age and gender unknown",
       [&](StorageDictionary& u) {
         // Without the tracking flag the three playtime fields are sent as "n/a", even though a
         // first opening time is stored. Age and gender behave differently: when unknown, their
         // fields are left out altogether.
         u.Set("InstallId", "install-2");
         u.Set("FirstAppOpen", firstOpen);
       },
       {{"environment", "production"},
        {"platform", "PLAYSTORE"},
        {"payer", "False"},
        {"installId", "install-2"},
        {"save-id", "save-guid-1"},
        {"firstOpen", "n/a"},
        {"daysSinceFirstOpen", "n/a"},
        {"secondsPlayed", "n/a"}}},
      {"gender given as not provided, no age",
       [&](StorageDictionary& u) {
         u.Set("InstallId", "install-3");
         u.Set("FirstAppOpen", firstOpen);
         // A stored NotProvided is a value of its own and is sent, unlike a gender that was never
         // stored.
         u.SetEnum("Gender", Gender::NotProvided);
       },
       {{"environment", "production"},
        {"platform", "PLAYSTORE"},
        {"payer", "False"},
        {"installId", "install-3"},
        {"save-id", "save-guid-1"},
        {"firstOpen", "n/a"},
        {"daysSinceFirstOpen", "n/a"},
        {"secondsPlayed", "n/a"},
        {"gender", "NotProvided"}}},
  };
  // Registered once for all cases; the same reply serves every post to this address.
  fx.http->On("POST", kAbUrl, R::Answer(200, ""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MABManager& ab = Make(c.user);
    // The transport keeps requests from earlier cases, so the count before the sync is also the
    // index of the request that the sync adds.
    const size_t sent = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(ab.SyncWithServer()));
    ASSERT_EQ(fx.http->Requests().size(), sent + 1);
    auto fields = SentFields(sent);
    // Must stop the test on failure: the comparison below starts at begin() + 14, which would be
    // past the end of a shorter list.
    ASSERT_GE(fields.size(), 14u);
    EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"uid", "unique-1"}));
    EXPECT_EQ(fields[13].first, "json_referrer");
    EXPECT_EQ(std::vector(fields.begin() + 14, fields.end()), c.fields);
  }
}

// No sync runs here, so the "notset" report comes from building the client with an empty record.
TEST_F(MABManagerTest, AFirstStartHasNoOverridesAndReportsTheUnsetGroup) {
  MABManager& ab = Make();
  EXPECT_EQ(ab.GetPropertyOverrides(), IPropertyOverrideProvider::PropertyOverrides());
  EXPECT_EQ(GroupProperties(), std::vector<std::string>{"notset"});
  EXPECT_EQ(ab.ContextName(), "MABManager");
}

TEST_F(MABManagerTest, AnswersReplaceTheOverridesAndSetTheGroupOnlyWhenItChanges) {
  // The stored answer is parsed while the client is built. "property.shop.price = 4" becomes the
  // override "shop.price" with value "4", its prefix dropped, while the "abgroup" line goes to
  // telemetry.
  node.Set("LastResponse", "abgroup = blue\nproperty.shop.price = 4");
  MABManager& ab = Make();
  EXPECT_EQ(ab.GetPropertyOverrides(), (IPropertyOverrideProvider::PropertyOverrides{{"shop.price", "4"}}));
  EXPECT_EQ(GroupProperties(), std::vector<std::string>{"blue"});

  // Same group, new price: the override moves from 4 to 6, but the number of group reports stays
  // at one.
  fx.http->On("POST", kAbUrl, R::Answer(200, "abgroup = blue\nproperty.shop.price = 6").After(1));
  ASSERT_TRUE(RunToEnd(ab.SyncWithServer()));
  EXPECT_EQ(ab.GetPropertyOverrides(), (IPropertyOverrideProvider::PropertyOverrides{{"shop.price", "6"}}));
  EXPECT_EQ(GroupProperties().size(), 1u);

  // The comma does not split the group: "red,green" is reported as one text. The answer is stored
  // as received, ready to be parsed at the next start.
  fx.http->On("POST", kAbUrl, R::Answer(200, "abgroup = red,green"));
  ASSERT_TRUE(RunToEnd(ab.SyncWithServer()));
  EXPECT_EQ(GroupProperties(), (std::vector<std::string>{"blue", "red,green"}));
  EXPECT_EQ(ab.Serialize().Get<std::string>("LastResponse", ""), "abgroup = red,green");
  EXPECT_EQ(fx.http->Requests().back().url, kAbUrl);
}

TEST_F(MABManagerTest, AFailedRequestKeepsThePreviousAnswer) {
  node.Set("LastResponse", "abgroup = blue\nproperty.shop.price = 4");
  MABManager& ab = Make();
  // The 503 carries a body that would set the price to 9, so the check for "4" proves that the
  // body of a failed status is not applied. The other two replies fail without any answer.
  for (R failure : {R::Answer(503, "property.shop.price = 9"), R::Fail(host::HttpFailure::SslFailed), R::Stall()}) {
    // Cleared each round so that the single warning belongs to this failure. After the loop the
    // log still holds the stalled round's warning, which the timeout check reads.
    fx.logs.Clear();
    fx.http->On("POST", kAbUrl, failure);
    ASSERT_TRUE(RunToEnd(ab.SyncWithServer(), 0.5));
    EXPECT_EQ(ab.GetPropertyOverrides(), (IPropertyOverrideProvider::PropertyOverrides{{"shop.price", "4"}}));
    EXPECT_EQ(ab.LastResponse(), "abgroup = blue\nproperty.shop.price = 4");
    ASSERT_EQ(fx.logs.Texts(host::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fx.logs.Texts(host::LogLevel::Warning)[0].starts_with("[MABManager] "));
    EXPECT_EQ(fx.http->ActiveCount(), 0u);
  }
  // The stalled one gave up after the 5 s without progress.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "custom timeout at 0% progress after 5 seconds"));
  EXPECT_TRUE(web->LastSyncSuccess());  // the game API's state is not the A/B client's
}

// The inner scope is part of the test: the only handle to the routine ends with it, after the
// stop.
TEST_F(MABManagerTest, ARoutineStoppedWhileWaitingReleasesItsRequest) {
  MABManager& ab = Make();
  fx.http->On("POST", kAbUrl, R::Stall());
  {
    host::Routine sync = ab.SyncWithServer();
    ASSERT_TRUE(runner.StartRoutine(sync));
    Frame();
    EXPECT_EQ(fx.http->ActiveCount(), 1u);
    runner.StopRoutine(sync);
  }
  // Nobody holds the routine any more: its request is gone with it.
  Frame();
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
  EXPECT_EQ(ab.LastResponse(), "");
}

TEST_F(MABManagerTest, AStoppedRoutineStillHeldEndsItsTransferAndAStartAgainKeepsTheLastAnswer) {
  node.Set("LastResponse", std::string("abgroup = blue\nproperty.shop.price = 4"));
  MABManager& ab = Make();
  fx.http->On("POST", kAbUrl, R::Stall());
  // The handle outlives the stop here, so the transfer has to end through the stop itself and not
  // through the routine's destruction.
  host::Routine sync = ab.SyncWithServer();
  ASSERT_TRUE(runner.StartRoutine(sync));
  Frame();
  ASSERT_EQ(fx.http->ActiveCount(), 1u);
  runner.StopRoutine(sync);
  EXPECT_EQ(fx.http->ActiveCount(), 0u);  // at the stop, not when the handle goes
  Frame();
  EXPECT_EQ(fx.http->ActiveCount(), 0u);

  // Started again, it ends without reading the disposed request as an empty answer.
  fx.logs.Clear();
  // The restarted routine must not post again, so the request count stays at one. Treating the
  // ended request as an answer would overwrite the stored text with an empty one.
  ASSERT_TRUE(RunToEnd(sync));
  EXPECT_EQ(ab.LastResponse(), "abgroup = blue\nproperty.shop.price = 4");
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Warning), 0u);
  EXPECT_EQ(fx.http->Requests().size(), 1u);
}

TEST_F(MABManagerTest, WithoutAnABHostNothingIsSent) {
  ServerSettings::Settings().MABServerHost.clear();
  MABManager& ab = Make();
  EXPECT_EQ(MABManager::ServerURL(), "https:///fern");
  ASSERT_TRUE(RunToEnd(ab.SyncWithServer()));
  EXPECT_TRUE(fx.http->Requests().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[MABManager] No server host is set in this build"));
}

}  // namespace
}  // namespace fernwake::app

#include "app/web/web_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/web/web_fixture.h"
#include "foundation/build/game_constants.h"
#include "host/net/fake_transport.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;
using R = host::FakeTransport::Reply;
using Fields = std::vector<std::pair<std::string, std::string>>;

class WebServiceTest : public testing::WebTest {
 protected:
  WebServiceTest() { FreshInstall(); }
  ~WebServiceTest() override { device->Release(); }

  // A new install on the test phone: new records, the bindings' answers and the device facts as at first.
  void FreshInstall() {
    if (device) device->Release();
    service.reset();
    device.reset();
    random.Ints({0, 0, 0});
    bindings = testing::FakeBindings();
    bindings.uniqueID = "unique-1";
    bindings.deviceUUID = "uuid-1";
    bindings.osVersion = "Android 14";
    bindings.countryCode = "NL";
    host::SystemInfo::Facts().deviceType = host::DeviceType::Handheld;
    host::SystemInfo::Facts().graphicsDeviceVendor = "Test Vendor";
    deviceRoot = StorageDictionary();
    node = StorageDictionary();
    device = std::make_unique<Device>(deviceRoot);
  }

  WebService& Make() {
    service = std::make_unique<WebService>(node, *device);
    return *service;
  }
  // One pull with the base form answered as given.
  void Pull(R reply) {
    fx.http->On("POST", kUrl, std::move(reply));
    ASSERT_TRUE(RunToEnd(service->SyncWithServer(WebService::DefaultTimeoutSeconds)));
  }
  std::vector<std::string> Telemetry(const std::string& operation) const {
    std::vector<std::string> texts;
    for (const TelemetryCall& call : TelemetryRecorder::Default().Calls()) {
      if (call.operation == operation) texts.push_back(call.ToString());
    }
    return texts;
  }

  static constexpr const char* kUrl = kUserPropsUrl;
  StorageDictionary deviceRoot;
  std::unique_ptr<Device> device;
  StorageDictionary node;
  std::unique_ptr<WebService> service;
};

TEST_F(WebServiceTest, TheBaseFormHoldsItsFourteenFieldsInOrder) {
  const std::string version = foundation::VRNGameConstants::VersionString();
  const Fields firstStart = {
      {"uid", "unique-1"}, {"userKey", ""},        {"userId", "-1"},       {"game_version", version},
      {"locale", "en-NL"}, {"country", "NL"},      {"serial", "uuid-1"},   {"version_release", "Android 14"},
      {"brand", "Fernwake Host"}, {"manufacturer", "Test Vendor"}, {"model", "Pixel Test"},
      {"product", "Handheld"}, {"referer", ""}, {"json_referrer", ""},
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Fields changed;  // fields that differ from the first start
  };
  const Case cases[] = {
      {"first start", [] {}, {}},
      {"identity from an answer",
       [this] { service->HandlePullResponse("userId = 77\nuserKey = key-9\n"); },
       {{"userKey", "key-9"}, {"userId", "77"}}},
      {"country unknown", [this] { bindings.countryCode.clear(); },
       {{"locale", "en-"}, {"country", ""}}},
      {"referrers and a desktop without graphics vendor",
       [this] {
         bindings.referrer = "utm_source=park";
         bindings.jsonReferrer = "{\"a\":1}";
         host::SystemInfo::Facts().deviceType = host::DeviceType::Desktop;
         host::SystemInfo::Facts().graphicsDeviceVendor.clear();
       },
       {{"manufacturer", ""}, {"product", "Desktop"}, {"referer", "utm_source=park"}, {"json_referrer", "{\"a\":1}"}}},
      {"another brand and language",
       [] {
         ServerSettings::Settings().Brand = "Park Runner";
         foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"de", "en"});
       },
       {{"locale", "de-NL"}, {"brand", "Park Runner"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    Make();
    c.arrange();
    Fields expected = firstStart;
    for (const auto& [name, value] : c.changed) {
      for (auto& field : expected) {
        if (field.first == name) field.second = value;
      }
    }
    fx.http->On("POST", kUrl, R::Answer(200, "userId = 1"));
    const size_t sent = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(service->SyncWithServer(5)));
    EXPECT_EQ(SentFields(sent), expected);
    EXPECT_EQ(fx.http->Requests()[sent].contentType, "application/x-www-form-urlencoded");
    ServerSettings::Settings().Brand = "Fernwake Host";
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
  }
}

TEST_F(WebServiceTest, AFirstStartHasNoPropertiesAndCountsAsSynced) {
  WebService& web = Make();
  EXPECT_TRUE(web.Properties().empty());
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_EQ(web.CheaterFlag(), -1);
  EXPECT_TRUE(web.LastSyncSuccess());
  EXPECT_EQ(web.GetPropertyOverrides(), IPropertyOverrideProvider::PropertyOverrides());
  EXPECT_EQ(web.ContextName(), "WebService");
  EXPECT_EQ(Telemetry("SetTavrinUserId"), std::vector<std::string>{"ExceptionReporter.SetTavrinUserId(-1, (none))"});
}

TEST_F(WebServiceTest, AStoredAnswerAppliesAtConstruction) {
  struct Case {
    const char* stored;
    int64_t userId;
    int32_t cheater;
    std::vector<std::string> cheaterProperty;
  };
  const Case cases[] = {
      {"userId = 42\ncheater_value = 3\nproperty.shop.price = 7",
       42,
       3,
       {"UserProperties.SetCheaterFlag(3)"}},
      {"userId = 42", 42, -1, {"UserProperties.SetCheaterFlag(-1)"}},
      {"cheater_value = 0\nuserId = x", -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TelemetryRecorder::Default().Clear();
    node = StorageDictionary();
    node.Set("LastResponse", c.stored);
    WebService& web = Make();
    EXPECT_EQ(web.UserId(), c.userId);
    EXPECT_EQ(web.CheaterFlag(), c.cheater);
    EXPECT_EQ(Telemetry("SetCheaterFlag"), c.cheaterProperty);
    EXPECT_TRUE(web.LastSyncSuccess());
    EXPECT_EQ(web.LastResponse(), c.stored);
  }
  EXPECT_TRUE(fx.http->Requests().empty());
}

TEST_F(WebServiceTest, AStoredAnswerOfTheWrongKindIsLoggedAndIgnored) {
  node.Set("LastResponse", 12);
  WebService& web = Make();
  EXPECT_TRUE(web.Properties().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[WebService]"));
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", "?"), "");
}

TEST_F(WebServiceTest, EachAnswerReplacesTheIdentityAndPropertiesItCarries) {
  WebService& web = Make();
  TelemetryRecorder::Default().Clear();
  web.HandlePullResponse("userId = 10\nuserKey = K1\ncheater_value = 2\nproperty.a.b = 1\nproperty.a.b = 2\nbroken line");
  EXPECT_EQ(web.UserId(), 10);
  EXPECT_EQ(device->User().UserKey(), "K1");
  EXPECT_EQ(web.CheaterFlag(), 2);
  EXPECT_EQ(web.GetPropertyOverrides()->at("a.b"), "1");  // the first line wins
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Duplicate key in 'WebService' server response"));

  // Without "userKey" the known key stays; without "userId" the id is unknown again.
  web.HandlePullResponse("cheater_value = 2\nproperty.c = 3");
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_EQ(device->User().UserKey(), "K1");
  EXPECT_EQ(web.GetPropertyOverrides(), (IPropertyOverrideProvider::PropertyOverrides{{"c", "3"}}));

  // An empty answer clears everything but the user key.
  web.HandlePullResponse("");
  EXPECT_TRUE(web.Properties().empty());
  EXPECT_EQ(web.CheaterFlag(), -1);
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", "?"), "");

  EXPECT_EQ(Telemetry("SetCheaterFlag"),
            (std::vector<std::string>{"UserProperties.SetCheaterFlag(2)", "UserProperties.SetCheaterFlag(-1)"}));
  EXPECT_EQ(Telemetry("SetTavrinUserId"), (std::vector<std::string>{"ExceptionReporter.SetTavrinUserId(10, K1)",
                                                                   "ExceptionReporter.SetTavrinUserId(-1, (none))",
                                                                   "ExceptionReporter.SetTavrinUserId(-1, (none))"}));
  EXPECT_EQ(Telemetry("SetTavrinId"), std::vector<std::string>{"UserProperties.SetTavrinId(K1)"});
}

TEST_F(WebServiceTest, APullAppliesItsAnswerAndAFailedOneOnlyClearsTheSuccessFlag) {
  WebService& web = Make();
  std::vector<std::string> seen;
  WebService::PullRequestCompletedEventHandler handler(
      [&](const WebService::PropertyMap& properties) { seen.push_back(properties.begin()->second); });
  web.PullRequestCompletedEvent.Subscribe(handler);

  Pull(R::Answer(200, "userId = 5\nuserKey = K5").After(2));
  EXPECT_EQ(web.UserId(), 5);
  EXPECT_EQ(seen, std::vector<std::string>{"5"});
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", ""), "userId = 5\nuserKey = K5");

  for (R failure : {R::Answer(500, "userId = 9"), R::Fail(host::HttpFailure::CannotResolve), R::Stall()}) {
    fx.logs.Clear();
    Pull(failure);
    EXPECT_FALSE(web.LastSyncSuccess());
    EXPECT_EQ(web.UserId(), 5);
    EXPECT_EQ(web.Properties().size(), 2u);
    EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", ""), "userId = 5\nuserKey = K5");
    EXPECT_EQ(fx.logs.Texts(host::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[WebService] "));
    EXPECT_EQ(fx.http->ActiveCount(), 0u);
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning,
                               "[WebService] VRNWebRequest custom timeout at 0% progress after 5"));
  EXPECT_EQ(seen.size(), 1u);
  // The next pull's form still carries the identity of the last good answer.
  Pull(R::Answer(200, "userId = 6"));
  const size_t last = fx.http->Requests().size() - 1;
  EXPECT_EQ(SentField(last, "userId"), "5");
  EXPECT_EQ(SentField(last, "userKey"), "K5");
  EXPECT_TRUE(web.LastSyncSuccess());
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "6"}));
  web.PullRequestCompletedEvent.Unsubscribe(handler);
}

TEST_F(WebServiceTest, WithoutAGameApiHostAPullFailsAtOnceAndSendsNothing) {
  ServerSettings::Settings().GameApiHost.clear();
  WebService& web = Make();
  host::Routine pull = web.SyncWithServer(5);
  ASSERT_TRUE(runner.StartRoutine(pull));
  EXPECT_FALSE(runner.IsRunningRoutine(pull));
  EXPECT_FALSE(web.LastSyncSuccess());
  EXPECT_TRUE(fx.http->Requests().empty());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[WebService] No server host is set in this build"));
}

TEST_F(WebServiceTest, ReferrersAreStoredOnceKnownAndAskedAgainWhileEmpty) {
  WebService& web = Make();
  EXPECT_EQ(web.Referrer(), "");
  EXPECT_FALSE(node.Contains("Referrer"));
  bindings.referrer = "utm=1";
  bindings.jsonReferrer = "{}";
  EXPECT_EQ(web.Referrer(), "utm=1");
  EXPECT_EQ(web.JsonReferrer(), "{}");
  bindings.referrer = "utm=2";
  EXPECT_EQ(web.Referrer(), "utm=1");
  EXPECT_EQ(node.Get<std::string>("Referrer", ""), "utm=1");
  EXPECT_EQ(node.Get<std::string>("JsonReferrer", ""), "{}");
  EXPECT_EQ(Telemetry("SetReferrer"), std::vector<std::string>{"ExceptionReporter.SetReferrer(utm=1)"});
}

}  // namespace
}  // namespace fernwake::app

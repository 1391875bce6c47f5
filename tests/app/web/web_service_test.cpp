/*
 * Drives WebService through pulls on the fake transport and checks what it sends, keeps and
 * reports. An answer is text of "key = value" lines: the parsed lines become properties, the
 * identity goes to the service and the device's user record, "property." lines become overrides,
 * and the raw text is stored as LastResponse for the next construction. Later forms take the
 * identity from that state, so several tests run two pulls in a row. The node and the device
 * belong to the fixture and have to outlive the service.
 */
#include "app/web/web_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/web/extended_request_facts.h"
#include "app/web/web_fixture.h"
#include "foundation/build/game_constants.h"
#include "host/net/fake_transport.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;
using R = host::FakeTransport::Reply;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The game's progress and the backend's sign-in as a test sets them.
class FakeFacts final : public IExtendedRequestFacts {
 public:
  ExtendedRequestProgress Progress() const override { return progress; }
  bool IsAuthenticated() const override { return authenticated; }
  std::optional<ExtendedRequestAccount> CachedMasterAccount() const override { return account; }

  ExtendedRequestProgress progress;
  bool authenticated = false;
  std::optional<ExtendedRequestAccount> account;
};

class WebServiceTest : public testing::WebTest {
 protected:
  WebServiceTest() { FreshInstall(); }
  ~WebServiceTest() override { device->Release(); }

  // A new install on the test phone: new records, the bindings' answers and the device facts as at first.
  void FreshInstall() {
    // The service goes before the device it was built on. In the constructor's call both pointers
    // are still null, hence the check.
    if (device) device->Release();
    service.reset();
    device.reset();
    random.Ints({0, 0, 0});
    // The bindings, the device facts and both dictionaries are set anew, so nothing that an
    // earlier case changed in them reaches the next one.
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
    // The constructor applies the LastResponse found in the node, so a test that wants a stored
    // answer has to fill the node first. A reference from an earlier call is dangling once this
    // one returns.
    service = std::make_unique<WebService>(node, *device);
    return *service;
  }
  // One pull with the base form answered as given.
  void Pull(R reply) {
    // The ASSERT only leaves this helper, so the calling test goes on after a pull that didn't
    // end.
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

  // The fields after the 14 base fields of request i.
  Fields FieldsAfterBase(size_t i) const {
    // A form with fewer than 14 fields gives an empty list, which keeps begin() + 14 in range.
    Fields fields = SentFields(i);
    return fields.size() < 14 ? Fields() : Fields(fields.begin() + 14, fields.end());
  }

  static constexpr const char* kUrl = kUserPropsUrl;
  static constexpr const char* kApiUrl = "https://api.fern.test/v2/fern/api.php";
  // The order of these members counts: they are destroyed from the last up, so the service goes
  // before its node and device, and the device before its root.
  StorageDictionary deviceRoot;
  std::unique_ptr<Device> device;
  StorageDictionary node;
  std::unique_ptr<WebService> service;
};

TEST_F(WebServiceTest, TheBaseFormHoldsItsFourteenFieldsInOrder) {
  const std::string version = foundation::VRNGameConstants::VersionString();
  // Without an identity the form sends userId -1 and an empty userKey. The locale joins language
  // and country with a hyphen, so an unknown country leaves "en-".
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
    // Runs after construction, so a case passes only if the form picks up its values when the pull
    // is made.
    c.arrange();
    Fields expected = firstStart;
    for (const auto& [name, value] : c.changed) {
      for (auto& field : expected) {
        if (field.first == name) field.second = value;
      }
    }
    fx.http->On("POST", kUrl, R::Answer(200, "userId = 1"));
    // The request log keeps growing over the cases, so its size before the pull is the index of
    // the request the pull sends.
    const size_t sent = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(service->SyncWithServer(5)));
    EXPECT_EQ(SentFields(sent), expected);
    EXPECT_EQ(fx.http->Requests()[sent].contentType, "application/x-www-form-urlencoded");
    // Both are process-wide and FreshInstall doesn't touch them, so they go back by hand before
    // the next case.
    ServerSettings::Settings().Brand = "Fernwake Host";
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
  }
}

TEST_F(WebServiceTest, AFirstStartHasNoPropertiesAndCountsAsSynced) {
  WebService& web = Make();
  EXPECT_TRUE(web.Properties().empty());
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_EQ(web.CheaterFlag(), -1);
  // The flag starts as true although nothing has been pulled; a failed pull clears it later.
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
  // A missing cheater_value reads as -1 and is reported, while a value of 0 at construction makes
  // no call. An id that isn't a number reads as -1 and doesn't stop the other lines from being
  // applied.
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
  // The default "?" tells a stored empty text from a missing key. The number isn't written back;
  // an empty text takes its place.
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", "?"), "");
}

// HandlePullResponse applies the text it is given even without a userId. The refusal of such
// answers belongs to the pull through SyncWithServer, so calling this method directly skips it.
TEST_F(WebServiceTest, EachAnswerReplacesTheIdentityAndPropertiesItCarries) {
  WebService& web = Make();
  TelemetryRecorder::Default().Clear();
  // The prefix "property." is cut from the override's name, giving "a.b". The repeated key only
  // brings a warning, and the line without an equals sign doesn't stop the rest.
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

  // The flag is reported on a change: 2, nothing for the repeated 2, then -1.
  EXPECT_EQ(Telemetry("SetCheaterFlag"),
            (std::vector<std::string>{"UserProperties.SetCheaterFlag(2)", "UserProperties.SetCheaterFlag(-1)"}));
  // The id goes out for each of the three answers, changed or not. The key beside it is the
  // answer's own, hence "(none)" although the device still holds K1.
  EXPECT_EQ(Telemetry("SetTavrinUserId"), (std::vector<std::string>{"ExceptionReporter.SetTavrinUserId(10, K1)",
                                                                   "ExceptionReporter.SetTavrinUserId(-1, (none))",
                                                                   "ExceptionReporter.SetTavrinUserId(-1, (none))"}));
  EXPECT_EQ(Telemetry("SetTavrinId"), std::vector<std::string>{"UserProperties.SetTavrinId(K1)"});
}

TEST_F(WebServiceTest, APullAppliesItsAnswerAndAFailedOneOnlyClearsTheSuccessFlag) {
  WebService& web = Make();
  std::vector<std::string> seen;
  // The first entry is the userId in both answers used here, so the list collects the ids of the
  // completed pulls.
  WebService::PullRequestCompletedEventHandler handler(
      [&](const WebService::PropertyMap& properties) { seen.push_back(properties.begin()->second); });
  web.PullRequestCompletedEvent.Subscribe(handler);

  Pull(R::Answer(200, "userId = 5\nuserKey = K5").After(2));
  EXPECT_EQ(web.UserId(), 5);
  EXPECT_EQ(seen, std::vector<std::string>{"5"});
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", ""), "userId = 5\nuserKey = K5");

  // Three kinds of failure: an error status, a host that can't be resolved and a transfer that
  // never ends. The userId 9 in the error's body must not be applied. The stall times out after
  // about 300 frames of 1/60 s, well inside the 2000 that RunToEnd allows.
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
  // The logs were cleared in the loop, so this is the stalled pull's warning. The text stops at 5
  // because the time is a sum of 1/60 s steps and may print with decimals.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning,
                               "[WebService] VRNWebRequest custom timeout at 0% progress after 5"));
  EXPECT_EQ(seen.size(), 1u);
  // The next pull's form still carries the identity of the last good answer.
  Pull(R::Answer(200, "userId = 6"));
  const size_t last = fx.http->Requests().size() - 1;
  // The form is built before its own answer is applied, so it carries 5 although the id is 6 by
  // now.
  EXPECT_EQ(SentField(last, "userId"), "5");
  EXPECT_EQ(SentField(last, "userKey"), "K5");
  EXPECT_TRUE(web.LastSyncSuccess());
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "6"}));
  // The handler writes to a local and the service outlives this function, so the subscription has
  // to end here.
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

TEST_F(WebServiceTest, TheExtendedFormSendsTheProgressAndTheAccountOnlyWhileSignedIn) {
  FakeFacts facts;
  ExtendedRequestProgress& p = facts.progress;
  // "Cash" is missing from the balance and from every spending statistic: each counts 0.
  p.Balance = Currencies{Currency("XP", 12345678901LL), Currency("Gold", -4)};
  p.Level = 17;
  p.CurrenciesSpent = Currencies{Currency("Cash", 900), Currency("Gold", 60)};
  p.TotalMinutesPlayed = 3000000000LL;
  p.NumberOfTimesPlayed = 41;
  // The order follows that of the gold_ fields in the form, so the loop gives them 1 to 11 and two
  // swapped fields would show as wrong numbers.
  Currencies* stats[] = {&p.SpentCashBuildings,   &p.SpentMoreCashGoldPopup, &p.SpentCraneHire,
                               &p.SpentExpansions,      &p.SpentGoldBuildings,     &p.SpentSpeedups,
                               &p.SpentUpgradeSpeedups, &p.SpentBuildSpeedups,     &p.SpentDemolishSpeedups,
                               &p.SpentInstantBuild,    &p.SpentInstantUpgrades};
  int64_t gold = 1;
  for (Currencies* stat : stats) *stat = Currencies("Gold", gold++);
  // Replaces the 3 set by the loop with a statistic that has no gold, so gold_CraneHire is
  // expected as 0.
  p.SpentCraneHire = Currencies("Cash", 70);
  p.ExpansionsPurchasedWithGold = 2;
  p.ExpansionsPurchasedWithCash = 5;
  p.VideosWatched = 8;
  p.IslandsUnlocked = 3;
  p.WeatherFeatureActive = true;
  // The xp and the minutes are too large for 32 signed bits and would come out changed if
  // narrowed.
  const Fields progress = {
      {"xp", "12345678901"}, {"level", "17"}, {"cash", "0"}, {"gold", "-4"}, {"cashspent", "900"},
      {"goldspent", "60"}, {"minutesplayed", "3000000000"}, {"sessions", "41"}, {"gold_CashBuildings", "1"},
      {"gold_CashExchange", "2"}, {"gold_CraneHire", "0"}, {"gold_Expansions", "4"}, {"gold_GoldBuildings", "5"},
      {"gold_Speedups", "6"}, {"gold_SpeedupsUpgrade", "7"}, {"gold_SpeedupsBuild", "8"},
      {"gold_SpeedupsDemolish", "9"}, {"gold_ImmediateBuild", "10"}, {"gold_ImmediateUpgrades", "11"},
      {"expansions_BoughtWithGold", "2"}, {"expansions_BoughtWithCash", "5"}, {"videos_watched", "8"},
      {"islands_unlocked", "3"}, {"number_of_low_memory_warnings", "0"}, {"weather_enabled", "True"},
  };
  struct Case {
    const char* name;
    bool authenticated;
    std::optional<ExtendedRequestAccount> account;
    Fields tail;  // after "weather_enabled"
  };
  // Being signed in decides whether the two account fields are sent, the cached account only what
  // they hold: without one they go out empty. The "&" has to be escaped, or the body would split
  // into an extra field.
  const Case cases[] = {
      {"signed out, an account still cached", false, ExtendedRequestAccount{"Mira", "acc-1"}, {}},
      {"signed in", true, ExtendedRequestAccount{"Mira & Co", "acc-1"},
       {{"havrel_displayname", "Mira & Co"}, {"havrel_userid", "acc-1"}}},
      {"signed in, no account cached", true, std::nullopt, {{"havrel_displayname", ""}, {"havrel_userid", ""}}},
  };
  WebService& web = Make();
  web.HandlePullResponse("userId = 31\nuserKey = K31");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    facts.authenticated = c.authenticated;
    facts.account = c.account;
    fx.http->On("POST", kUrl, R::Answer(200, "userId = 31"));
    const size_t sent = fx.http->Requests().size();
    ASSERT_TRUE(RunToEnd(web.SyncWithServerExtended(facts, WebService::DefaultTimeoutSeconds)));
    EXPECT_EQ(fx.http->Requests()[sent].url, kUrl);
    EXPECT_EQ(SentField(sent, "userId"), "31");
    EXPECT_EQ(SentField(sent, "userKey"), "K31");
    Fields expected = progress;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(FieldsAfterBase(sent), expected);
    EXPECT_TRUE(web.LastSyncSuccess());
  }
}

TEST_F(WebServiceTest, EachActionIsAnUnsentPostToTheApiScript) {
  WebService& web = Make();
  web.HandlePullResponse("userId = 8\nuserKey = K8");
  struct Case {
    const char* name;
    std::function<std::unique_ptr<VRNWebRequest>()> build;
    Fields tail;
  };
  const Case cases[] = {
      {"redeem code", [&] { return web.RedeemCode("PARK-42"); },
       {{"action", "redeemcode_extended"}, {"code", "PARK-42"}}},
      {"purchase intent", [&] { return web.PurchaseIntent("com.fern.gold1"); },
       {{"action", "purchase_intent"}, {"item", "com.fern.gold1"}}},
      {"price points", [&] { return web.PricePoints(5); }, {{"action", "getallpricepoints"}}},
      {"newsletter", [&] { return web.RegisterNewsLetter("a+b@fern.test"); },
       {{"action", "register"}, {"email", "a+b@fern.test"}}},
      {"delete account", [&] { return web.DeleteAccount(30); }, {{"action", "account_delete"}}},
  };
  fx.http->On("POST", kApiUrl, R::Answer(200, "ok"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sent = fx.http->Requests().size();
    // Held until the routine has ended, since dropping a request stops its transfer.
    std::unique_ptr<VRNWebRequest> request = c.build();
    EXPECT_EQ(request->Url(), kApiUrl);
    EXPECT_EQ(fx.http->Requests().size(), sent);  // built, not sent
    ASSERT_TRUE(RunToEnd(request->SendWebRequest()));
    ASSERT_EQ(fx.http->Requests().size(), sent + 1);
    EXPECT_EQ(SentField(sent, "userId"), "8");
    EXPECT_EQ(FieldsAfterBase(sent), c.tail);
  }
  // Sending an action leaves the pulled state alone.
  EXPECT_EQ(web.UserId(), 8);
}

TEST_F(WebServiceTest, ForgettingTheIdentityKeepsThePropertiesUntilTheNextPull) {
  WebService& web = Make();
  Pull(R::Answer(200, "userId = 12\nuserKey = K12\nproperty.shop.price = 7"));
  // Clears the id, the key and the stored text but not the parsed properties. A service built from
  // this node would therefore start without the override still seen here.
  web.DeleteLastResponseData();
  EXPECT_EQ(web.UserId(), -1);
  EXPECT_EQ(device->User().UserKey(), "");
  EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", "?"), "");
  EXPECT_EQ(web.GetPropertyOverrides()->at("shop.price"), "7");

  Pull(R::Answer(200, "userId = 13\nuserKey = K13"));
  const size_t last = fx.http->Requests().size() - 1;
  EXPECT_EQ(SentField(last, "userId"), "-1");
  EXPECT_EQ(SentField(last, "userKey"), "");
  EXPECT_EQ(web.UserId(), 13);
  EXPECT_EQ(device->User().UserKey(), "K13");
  // The new answer has no property lines, so the kept override goes now.
  EXPECT_TRUE(web.GetPropertyOverrides()->empty());
}

TEST_F(WebServiceTest, APulledBodyWithoutANumericUserIdIsAFailedPullThatKeepsTheIdentity) {
  WebService& web = Make();
  int events = 0;
  WebService::PullRequestCompletedEventHandler handler([&](const WebService::PropertyMap&) { ++events; });
  web.PullRequestCompletedEvent.Subscribe(handler);
  const std::string good = "userId = 21\nuserKey = K21\nproperty.shop.price = 7";
  Pull(R::Answer(200, good));
  ASSERT_EQ(events, 1);

  // All arrive with status 200, so the transfer itself succeeds and the answer has to be judged by
  // its content. In the page, "userId = 5" stands inside a longer line and doesn't count as the
  // key. The last two carry a key or a price that must not be applied on its own.
  const char* bodies[] = {
      "",
      "<html><head><title>Sign in to the hotel network</title></head><body>userId = 5</body></html>",
      "userId = five\nuserKey = K5",
      "userKey = K6\nproperty.shop.price = 1",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    fx.logs.Clear();
    Pull(R::Answer(200, body));
    EXPECT_FALSE(web.LastSyncSuccess());
    EXPECT_EQ(web.UserId(), 21);
    EXPECT_EQ(device->User().UserKey(), "K21");
    EXPECT_EQ(web.GetPropertyOverrides()->at("shop.price"), "7");
    EXPECT_EQ(web.Serialize().Get<std::string>("LastResponse", ""), good);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[WebService] The server's answer holds no numeric userId"));
    EXPECT_EQ(events, 1);
  }
  // The next pull still carries the kept identity.
  Pull(R::Answer(200, "userId = 22"));
  EXPECT_EQ(SentField(fx.http->Requests().size() - 1, "userId"), "21");
  EXPECT_TRUE(web.LastSyncSuccess());
  EXPECT_EQ(events, 2);
  web.PullRequestCompletedEvent.Unsubscribe(handler);
}

TEST_F(WebServiceTest, ReferrersAreStoredOnceKnownAndAskedAgainWhileEmpty) {
  WebService& web = Make();
  EXPECT_EQ(web.Referrer(), "");
  // An empty referrer isn't stored, which leaves room to ask the bindings again.
  EXPECT_FALSE(node.Contains("Referrer"));
  bindings.referrer = "utm=1";
  bindings.jsonReferrer = "{}";
  EXPECT_EQ(web.Referrer(), "utm=1");
  EXPECT_EQ(web.JsonReferrer(), "{}");
  // Has no effect on the service any more: the stored value wins over the bindings.
  bindings.referrer = "utm=2";
  EXPECT_EQ(web.Referrer(), "utm=1");
  EXPECT_EQ(node.Get<std::string>("Referrer", ""), "utm=1");
  EXPECT_EQ(node.Get<std::string>("JsonReferrer", ""), "{}");
  // Reported when the value became known, not on the empty read before or the repeated read after.
  EXPECT_EQ(Telemetry("SetReferrer"), std::vector<std::string>{"ExceptionReporter.SetReferrer(utm=1)"});
}

}  // namespace
}  // namespace fernwake::app

/*
 * Drives AdjustManager against the host's attribution SDK, whose failures and delays are set
 * through Attribution::Scripted, and checks what reaches the SDK, the log, the breadcrumbs and the
 * telemetry recorder. The SDK, the breadcrumbs and the recorder are shared by the whole process,
 * so the fixture clears them around each test. Reports are plain calls on the manager, while the
 * device id and the attribution are polled by a routine that advances as the test steps frames.
 * Two tests pass the manager a factory instead, to replace the SDK behind it.
 */
#include "analytics/attribution/adjust_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attribution/adjust_event_ids_asset_collection.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/scenes/find.h"
#include "host/sdk/attribution.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::analytics {
namespace {

using host::sdk::Attribution;
using persistence::PluginBreadcrumb;
namespace PluginBreadcrumbs = persistence::PluginBreadcrumbs;

// Members are built in declaration order before the constructor body runs, so the host exists by
// the time owner is created in it, and it is destroyed last.
class AttributionTest : public ::testing::Test {
 protected:
  AttributionTest() {
    Attribution::ResetForTesting();
    PluginBreadcrumbs::ResetForTesting();
    app::TelemetryRecorder::Default().Clear();
    // Makes this collection the current Instance, from which the manager takes its event ids.
    // Without it the reports send nothing, as a later test shows.
    ids.Initialize();
  }
  ~AttributionTest() override {
    Attribution::ResetForTesting();
    PluginBreadcrumbs::ResetForTesting();
  }

  // Returns a copy of the first breadcrumb with that name, or nothing if there is none.
  std::optional<PluginBreadcrumb> Breadcrumb(const std::string& name) const {
    for (const auto& crumb : PluginBreadcrumbs::GetBreadcrumbs()) {
      if (crumb.Name == name) return crumb;
    }
    return std::nullopt;
  }
  // False for a missing breadcrumb as well as for one still open. A test that needs to know the
  // breadcrumb was left open has to assert first that it exists.
  static bool Completed(const std::optional<PluginBreadcrumb>& crumb) {
    return crumb && crumb->CompleteTimeSinceStartup != PluginBreadcrumb::UnsetTimeSinceStartup;
  }
  // Collects the first argument of each recorded SetAdjustId call, in call order, so a repeated
  // setting shows up as a second entry.
  static std::vector<std::string> AdjustIdsSet() {
    std::vector<std::string> set;
    for (const auto& call : app::TelemetryRecorder::Default().Calls()) {
      if (call.operation == "SetAdjustId") set.push_back(call.arguments.at(0));
    }
    return set;
  }

  // Has no behaviour of its own; it gives the tests a component on which to start routines.
  struct Owner final : host::Behaviour {};
  host::HeadlessHost fx;
  Owner& owner = host::GameObject::Create("AttributionOwner").Add<Owner>();
  // The ids stand in the order level-up, purchase, install. The tests expect the first text of
  // each pair as the token.
  AdjustEventIdsAssetCollection ids{{"lvl001", "ios-lvl"}, {"iap001", "ios-iap"}, {"ins001", "ios-ins"}};
};

TEST_F(AttributionTest, StartsTheSdkOnFirstUseWithTheBuildsSettingsAndItsCallbackObject) {
  AdjustManager manager;
  // Building the manager does not start the SDK. The IsStub call on the next line is the first
  // use, and that starts it.
  EXPECT_FALSE(Attribution::Started());
  EXPECT_FALSE(manager.IsStub());
  ASSERT_TRUE(Attribution::Started());
  const auto config = *Attribution::Config();
  EXPECT_EQ(config.appToken.size(), 12u);
  EXPECT_EQ(config.environment, "production");
  EXPECT_EQ(config.logLevel, "error");
  EXPECT_EQ(config.callbackObjectName, "FERN_Adjust_Callbacks");
  host::GameObject* callbacks = host::FindByName("FERN_Adjust_Callbacks");
  ASSERT_NE(callbacks, nullptr);
  EXPECT_NE(callbacks->Get<host::sdk::AttributionCallbacks>(), nullptr);
  EXPECT_TRUE(Attribution::DeliverConversionValue(3));
  EXPECT_TRUE(Completed(Breadcrumb("adjust_start")));
}

TEST_F(AttributionTest, AStartThatThrowsIsLoggedAndLeavesItsBreadcrumbOpen) {
  // Has to be set before the manager is first used, because the start happens inside that first
  // call, here LevelUp.
  Attribution::Scripted().startThrows = true;
  AdjustManager manager;
  manager.LevelUp(3);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[AdjustAnalytics] Failed to initialize:\n"));
  const auto start = Breadcrumb("adjust_start");
  // Needed because Completed would also be false if no breadcrumb had been left at all.
  ASSERT_TRUE(start);
  EXPECT_FALSE(Completed(start));
}

// What each call hands the SDK, and the breadcrumb it sits in.
TEST_F(AttributionTest, EachReportReachesTheSdkInItsOwnCompletedBreadcrumb) {
  app::FERNStoreProduct product;
  product.Price = foundation::decimal::FromDouble(4.99);
  product.CurrencyCode = "EUR";
  struct Case {
    const char* name;
    std::function<void(AdjustManager&)> call;
    const char* breadcrumb;
  };
  // The order of the cases fixes the indices checked after the loop. The purchase lambda holds
  // product by reference, so product has to outlive the loop.
  const std::vector<Case> cases = {
      {"level up", [](AdjustManager& m) { m.LevelUp(12); }, "adjust_send_event_lvl001"},
      {"purchase", [&](AdjustManager& m) { m.IAPValidated(product, "tx-1"); }, "adjust_send_revenue_event_iap001"},
      {"install id", [](AdjustManager& m) { m.SetInstallId("install-9"); }, "adjust_set_install_id"},
      {"ad revenue", [](AdjustManager& m) { m.AdMobVideoAdRevenue(2'500'000, "USD"); },
       "adjust_send_ad_revenue_event_admob_sdk"},
  };
  AdjustManager manager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call(manager);
    EXPECT_TRUE(Completed(Breadcrumb(c.breadcrumb)));
  }

  const auto events = Attribution::Events();
  // Four calls give three events, because the ad revenue goes into a list of its own, read further
  // down.
  ASSERT_EQ(events.size(), 3u);
  // The level is not attached to the level-up.
  EXPECT_EQ(events[0].token, "lvl001");
  EXPECT_FALSE(events[0].revenue);
  EXPECT_TRUE(events[0].callbackParameters.empty());
  EXPECT_EQ(events[1].token, "iap001");
  // With value_or a missing revenue fails the comparison as 0 instead of reading an empty
  // optional.
  EXPECT_DOUBLE_EQ(events[1].revenue.value_or(0), 4.99);
  EXPECT_EQ(events[1].currency, "EUR");
  EXPECT_EQ(events[1].transactionId, "tx-1");
  EXPECT_EQ(events[2].token, "ins001");
  ASSERT_EQ(events[2].callbackParameters.size(), 1u);
  EXPECT_EQ(events[2].callbackParameters[0].first, "install_id");
  EXPECT_EQ(events[2].callbackParameters[0].second, "install-9");
  const auto revenues = Attribution::AdRevenues();
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_EQ(revenues[0].source, "admob_sdk");
  // The amount comes in as millionths and is handed over in units: 2,500,000 / 1,000,000 = 2.5.
  EXPECT_DOUBLE_EQ(revenues[0].revenue, 2.5);
  EXPECT_EQ(revenues[0].currency, "USD");
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
}

TEST_F(AttributionTest, AnSdkCallThatThrowsIsLoggedByItsOperationAndTheGameGoesOn) {
  // The SDK call that throws and the operation named in the log are different things: TrackEvent
  // lies behind three operations, each with its own message. A null breadcrumb means that none is
  // checked for that call.
  struct Case {
    const char* throwing;
    std::function<void(AdjustManager&)> call;
    const char* operation;
    const char* breadcrumb;
  };
  const std::vector<Case> cases = {
      {"TrackEvent", [](AdjustManager& m) { m.LevelUp(2); }, "SendEvent", "adjust_send_event_lvl001"},
      {"TrackEvent", [](AdjustManager& m) { m.IAPValidated({}, "tx"); }, "SendRevenueEvent",
       "adjust_send_revenue_event_iap001"},
      {"TrackEvent", [](AdjustManager& m) { m.SetInstallId("i"); }, "SetInstallId", "adjust_set_install_id"},
      {"TrackAdRevenue", [](AdjustManager& m) { m.AdMobVideoAdRevenue(1, "USD"); }, "SendAdRevenueEvent",
       "adjust_send_ad_revenue_event_admob_sdk"},
      {"Adid", [](AdjustManager& m) { EXPECT_EQ(m.AdjustId(), ""); }, "AdjustId", nullptr},
      {"GetAttribution", [](AdjustManager& m) { EXPECT_FALSE(m.GetOrvikAdjustData()); }, "GetOrvikAdjustData",
       nullptr},
  };
  AdjustManager manager;
  // Starts the SDK before the loop, so the start and its breadcrumb do not fall into the first
  // case.
  manager.IsStub();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    PluginBreadcrumbs::ResetForTesting();
    fx.logs.Clear();
    // The assignment replaces the previous list, so just one SDK call throws in each round.
    Attribution::Scripted().throwing = {c.throwing};
    c.call(manager);
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                                 std::string("[AdjustAnalytics] Failed to ") + c.operation + ":\n"));
    if (c.breadcrumb) {
      const auto crumb = Breadcrumb(c.breadcrumb);
      ASSERT_TRUE(crumb);
      EXPECT_FALSE(Completed(crumb));
    }
  }
  // A call that throws records nothing, so both lists stay empty after all the cases.
  EXPECT_TRUE(Attribution::Events().empty());
  EXPECT_TRUE(Attribution::AdRevenues().empty());
}

TEST_F(AttributionTest, WithoutEventIdsNothingIsSentAndTheGapIsLogged) {
  AdjustManager manager;
  // The temporary takes the fixture collection's place as Instance, and its destruction at the end
  // of the statement leaves none.
  AdjustEventIdsAssetCollection({}, {}, {}).Initialize();  // gone again at the end of the line
  ASSERT_EQ(AdjustEventIdsAssetCollection::Instance(), nullptr);
  manager.LevelUp(4);
  manager.SetInstallId("i");
  EXPECT_TRUE(Attribution::Events().empty());
  // One error for each of the two calls.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
}

TEST_F(AttributionTest, TheDeviceIdReadOnTheFifthReadingIsSetOnceAfterWaitsOfOneTwoFourAndEightFrames) {
  // The first reading happens at once, and the waits of 1, 2, 4 and 8 frames put the next ones at
  // frames 1, 3, 7 and 15. After 14 frames there are thus four readings, and the fifth, at frame
  // 15, is the first to find the id.
  Attribution::Scripted().adidAfterFrames = 15;
  AdjustManager manager;
  owner.StartRoutine(manager.SetAdjustUserPropertiesRoutine());
  fx.Step(14);
  EXPECT_EQ(Attribution::AdidReads(), 4);
  EXPECT_TRUE(AdjustIdsSet().empty());
  fx.Step(1);
  EXPECT_EQ(Attribution::AdidReads(), 5);
  EXPECT_EQ(AdjustIdsSet(), std::vector<std::string>{"standin-adid-0001"});
  EXPECT_TRUE(Completed(Breadcrumb("adjust_get_adjust_id")));
  // A long further run shows that polling has ended: no new reading and no second SetAdjustId.
  fx.Step(600);
  EXPECT_EQ(Attribution::AdidReads(), 5);
  EXPECT_EQ(AdjustIdsSet().size(), 1u);
  // The attribution was there at once: the routine is over.
  EXPECT_TRUE(Completed(Breadcrumb("adjust_get_attribution")));
}

TEST_F(AttributionTest, AnAttributionWithoutAnSdkVersionIsNoneAndTheRoutineKeepsWaiting) {
  // An empty version alone makes the manager treat the attribution as absent, whatever its other
  // fields hold.
  Attribution::Scripted().sdkVersion = "";
  AdjustManager manager;
  EXPECT_FALSE(manager.GetOrvikAdjustData());
  owner.StartRoutine(manager.SetAdjustUserPropertiesRoutine());
  fx.Step(100);
  EXPECT_GT(Attribution::AttributionReads(), 3);
  EXPECT_FALSE(Completed(Breadcrumb("adjust_get_attribution")));

  Attribution::Scripted().sdkVersion = "unity5.0.0";
  Attribution::Scripted().attribution.campaign = "spring";
  Attribution::Scripted().attribution.costAmount = 0.25;
  const auto data = manager.GetOrvikAdjustData();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->SdkVersion, "unity5.0.0");
  EXPECT_EQ(data->Adid, "standin-adid-0001");
  EXPECT_EQ(data->Network, "Organic");
  EXPECT_EQ(data->Campaign, "spring");
  EXPECT_EQ(data->TrackerToken, "standin");
  EXPECT_EQ(data->CostAmount, 0.25);
  // The routine is still inside a wait when the version appears and notices it only at its next
  // reading, so the test steps on far enough to reach that.
  fx.Step(200);
  EXPECT_TRUE(Completed(Breadcrumb("adjust_get_attribution")));
}

// A device id that never comes is asked for with doubling waits that stop at the cap.
TEST_F(AttributionTest, ThePollWaitStopsDoublingAtItsCap) {
  // Answers each request for the id with an empty text and notes the frame in which it was asked.
  // The differences between those frames are the waits.
  struct Silent final : IAdjustAnalytics {
    explicit Silent(const host::HeadlessHost& h) : fx(h) {}
    std::string AdjustId() override {
      readFrames.push_back(fx.clocks().frameCount);
      return {};
    }
    void LevelUp(int32_t) override {}
    void IapValidated(const app::FERNStoreProduct&, const std::string&) override {}
    void AdMobVideoAdRevenue(int64_t, const std::string&) override {}
    void SetInstallId(const std::string&) override {}
    std::optional<OrvikAdjustData> GetOrvikAdjustData() override { return std::nullopt; }
    const host::HeadlessHost& fx;
    std::vector<int64_t> readFrames;
  };
  // The test keeps its own shared pointer, so it can read the recorded frames after handing the
  // object to the manager.
  auto silent = std::make_shared<Silent>(fx);
  AdjustManager manager([silent] { return silent; });
  owner.StartRoutine(manager.SetAdjustUserPropertiesRoutine());
  // The waits 1 + 2 + 4 + ... + 128 add up to 255 frames and three capped waits of 256 follow.
  // With the reading at the start that makes 1 + 8 + 3 = 12 readings and 11 waits.
  fx.Step(255 + 3 * 256);
  ASSERT_EQ(silent->readFrames.size(), 12u);
  std::vector<int64_t> waits;
  for (size_t i = 1; i < silent->readFrames.size(); ++i)
    waits.push_back(silent->readFrames[i] - silent->readFrames[i - 1]);
  EXPECT_EQ(waits, (std::vector<int64_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 256, 256}));
}

TEST_F(AttributionTest, TheStubAnswersItsIdAndItsRoutineEndsAtOnce) {
  AdjustManager manager([] { return std::make_shared<AdjustAnalyticsStub>(); });
  EXPECT_TRUE(manager.IsStub());
  EXPECT_EQ(manager.AdjustId(), "Stub Adjust Id");
  host::Routine routine = manager.SetAdjustUserPropertiesRoutine();
  // The routine is advanced by hand, without the host's frames, and is over on the first step. It
  // leaves no breadcrumb and does not start the SDK.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_TRUE(PluginBreadcrumbs::GetBreadcrumbs().empty());
  EXPECT_FALSE(Attribution::Started());
}

}  // namespace
}  // namespace fernwake::analytics

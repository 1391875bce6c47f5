/*
 * Runs VRNFirebase against the host's scripted AnalyticsService: start-up, consent, message
 * delivery and remote configuration. A test sets the service's answers through Script(), runs
 * Initialize or SyncWithServer as a routine on the headless host, then reads what reached the
 * service, the log and the plugin breadcrumbs. The service and the breadcrumbs are static state,
 * so the fixture resets both around each test. Initialize has to succeed before analytics calls,
 * messages or a sync have any effect.
 */
#include "analytics/sdk/vrn_firebase.h"

#include <gtest/gtest.h>

#include "analytics/ports/ad_consent.h"
#include "host/core/log.h"
#include "host/core/main_thread.h"
#include "host/sdk/analytics_service.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::analytics {
namespace {

using host::sdk::AnalyticsService;
using host::sdk::ConsentStatus;
using host::sdk::DependencyAnswer;
using host::sdk::TaskAnswer;
using host::sdk::ValueSource;

class ScriptedConsent final : public IAdConsent {
 public:
  bool HasConsent() const override { return consent; }
  host::Event<bool>& ConsentChangedEvent() override { return changed; }
  // The value is stored before the event is raised, so a listener that asks HasConsent during the
  // event sees the new answer.
  void Change(bool value) {
    consent = value;
    changed.Raise(value);
  }
  bool consent = false;
  host::Event<bool> changed;
};

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    AnalyticsService::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    // Installed before a test creates its VRNFirebase, so that object finds this consent source
    // and not one left by another test.
    AdConsentManager::Install(&consent);
  }
  ~ServiceTest() override {
    // Uninstalled while `consent` still exists: members are destroyed only after this body has
    // run.
    AdConsentManager::Install(nullptr);
    AnalyticsService::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  // Runs the routine on the host until it ends (at most `frames` frames).
  bool Run(host::Routine routine, int frames = 10) {
    // The flag is shared because the wrapper routine can outlive this call: when the frames run
    // out first, Run returns false and the routine may still set the flag later.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing and takes both values as parameters. Parameters are kept in the
    // coroutine's own frame, while captures would sit in the temporary lambda object, which is
    // gone by the time the routine resumes.
    owner.StartRoutine([](host::Routine r, std::shared_ptr<bool> d) -> host::Routine {
      co_yield std::move(r);
      *d = true;
    }(std::move(routine), done));
    for (int i = 0; i < frames && !*done; ++i) fx.Step();
    return *done;
  }
  struct Owner final : host::Behaviour {};
  host::HeadlessHost fx;
  // Has to stay below `fx`: members are built in the order they are declared, and creating a game
  // object needs the host.
  Owner& owner = host::GameObject::Create("Owner").Add<Owner>();
  ScriptedConsent consent;
};

TEST_F(ServiceTest, ConsentBeforeTheServiceIsAvailableReachesItWhenItBecomesAvailable) {
  VRNFirebase firebase;
  // The service has no consent yet after this call. Initialize later has to pass on the value
  // current at that time, not wait for the next change.
  consent.Change(true);  // before: not passed on
  EXPECT_FALSE(AnalyticsService::Consent().has_value());
  ASSERT_TRUE(Run(firebase.Initialize()));
  ASSERT_TRUE(firebase.IsAvailable());
  ASSERT_TRUE(AnalyticsService::Consent().has_value());
  // One bool is spread over four consent types. The test samples one type after the grant and
  // another after the withdrawal.
  EXPECT_EQ(AnalyticsService::Consent()->size(), 4u);
  EXPECT_EQ(AnalyticsService::Consent()->at(host::sdk::ConsentType::AdUserData), ConsentStatus::Granted);
  consent.Change(false);  // after: passed on
  EXPECT_EQ(AnalyticsService::Consent()->at(host::sdk::ConsentType::AnalyticsStorage), ConsentStatus::Denied);
  EXPECT_TRUE(firebase.Analytics().IsAnalyticsEnabled());
  EXPECT_EQ(AnalyticsService::CollectionEnabled(), true);
  EXPECT_EQ(firebase.Analytics().EventEarnVirtualCurrency(), "earn_virtual_currency");
  EXPECT_EQ(firebase.MessageToken(), "host-messaging-token");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[FirebaseManager] Initializing: [DEFAULT]"));
  const auto trail = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_EQ(trail.size(), 2u);
  EXPECT_EQ(trail[0].Name, VRNFirebase::InitializeBreadcrumb);
  EXPECT_EQ(trail[1].Name, VRNFirebase::CreateInstanceBreadcrumb);
  // A completion time of -1 marks a breadcrumb that was begun and not completed. Here both steps
  // ended, so neither may still hold it.
  EXPECT_NE(trail[0].CompleteTimeSinceStartup, -1.0);
  EXPECT_NE(trail[1].CompleteTimeSinceStartup, -1.0);
}

TEST_F(ServiceTest, AnUnavailableServiceSkipsEveryCallAndALaterInitializeRetries) {
  struct Case {
    DependencyAnswer answer;
    host::LogLevel level;
    const char* log;
  };
  const Case cases[] = {
      {DependencyAnswer::Unavailable, host::LogLevel::Warning,
       "[Firebase] FirebaseApp dependencies are unavailable (Deps Status: UnavailableOther). -> Not initializing "
       "Firebase."},
      {DependencyAnswer::Cancelled, host::LogLevel::Warning, "[Firebase] Check & Fix Dependencies Task was canceled!"},
      {DependencyAnswer::Failed, host::LogLevel::Error,
       "[Firebase] Failed to Check & Fix Dependencies.\nThe services package is missing"},
  };
  for (const Case& c : cases) {
    // Clears the events counted by the round before, so the single event expected at the end of
    // this round is its own.
    AnalyticsService::ResetForTesting();
    AnalyticsService::Script().dependencies = c.answer;
    VRNFirebase firebase;
    // The routine itself ends normally for each of these answers. The failure shows only in
    // IsAvailable and in the log.
    ASSERT_TRUE(Run(firebase.Initialize()));
    EXPECT_TRUE(fx.logs.Contains(c.level, c.log)) << c.log;
    EXPECT_FALSE(firebase.IsAvailable());
    firebase.Analytics().LogEvent("level_up", {{"level", int64_t{3}}});
    firebase.Analytics().SetUserProperty("level", "3");
    firebase.Analytics().SetAnalyticsEnabled(true);
    EXPECT_TRUE(AnalyticsService::Events().empty());
    EXPECT_TRUE(AnalyticsService::UserProperties().empty());
    EXPECT_FALSE(firebase.Analytics().IsAnalyticsEnabled());
    // Event names come from the service too, so without it the name is empty instead of
    // "earn_virtual_currency".
    EXPECT_EQ(firebase.Analytics().EventEarnVirtualCurrency(), "");
    EXPECT_EQ(AnalyticsService::InjectMessage({{"type", "gift"}, {"giftcash", "5"}}), 0);  // nothing subscribed
    ASSERT_TRUE(Run(firebase.SyncWithServer()));
    EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[Firebase RemoteConfig] FirebaseApp is unavailable. -> Not syncing."));

    // The same VRNFirebase object is used again: a failed attempt must leave it able to start
    // over, and calls skipped earlier are not made up for, so one event is counted.
    AnalyticsService::Script().dependencies = DependencyAnswer::Available;
    ASSERT_TRUE(Run(firebase.Initialize()));
    EXPECT_TRUE(firebase.IsAvailable());
    firebase.Analytics().LogEvent("level_up", {{"level", int64_t{3}}});
    EXPECT_EQ(AnalyticsService::Events().size(), 1u);
  }
}

TEST_F(ServiceTest, ADependencyCheckThatNeverEndsCountsAsUnavailableAfterThirtySeconds) {
  AnalyticsService::Script().dependencies = DependencyAnswer::Never;
  VRNFirebase firebase;
  host::Routine first = firebase.Initialize();
  // Started directly on the owner instead of through Run, since this routine has to be still
  // running when the second Initialize is called.
  owner.StartRoutine(first);
  fx.Step();
  EXPECT_TRUE(firebase.IsInitializing());
  // A second call while the first runs ends at once and leaves the first alone.
  EXPECT_TRUE(Run(firebase.Initialize(), 1));
  EXPECT_TRUE(firebase.IsInitializing());
  // Counting sixty frames to a second, these 1740 frames stop just short of the thirty-second
  // limit, and the next 120 carry the wait to about 31 seconds.
  fx.Step(static_cast<int>(29.0 * 60));
  EXPECT_TRUE(firebase.IsInitializing());
  fx.Step(2 * 60);
  EXPECT_FALSE(firebase.IsInitializing());
  EXPECT_FALSE(firebase.IsAvailable());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "did not end within 30 s"));
  // Giving up must also clear the initializing state, or this later call would end at once like
  // the second one above.
  AnalyticsService::Script().dependencies = DependencyAnswer::Available;
  ASSERT_TRUE(Run(firebase.Initialize()));
  EXPECT_TRUE(firebase.IsAvailable());
}

TEST_F(ServiceTest, AFailedCreationLeavesTheServiceOffWithItsBreadcrumbOpen) {
  // The dependency check succeeds here and the failure comes one step later, when the instance is
  // created.
  AnalyticsService::Script().instanceThrows = true;
  VRNFirebase firebase;
  ASSERT_TRUE(Run(firebase.Initialize()));
  EXPECT_FALSE(firebase.IsAvailable());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[FirebaseManager] Failed to Init: The app's configuration is missing"));
  const auto trail = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_EQ(trail.size(), 2u);
  // The second breadcrumb stays open at -1, which shows in the trail that creation began and did
  // not complete.
  EXPECT_EQ(trail[1].CompleteTimeSinceStartup, -1.0);
  // No value at all, as opposed to false: the collection setting was not touched.
  EXPECT_EQ(AnalyticsService::CollectionEnabled(), std::nullopt);
}

TEST_F(ServiceTest, MessagesFromTheServicesThreadAreRoutedOnTheMainThreadAtTheNextFrame) {
  VRNFirebase firebase;
  ASSERT_TRUE(Run(firebase.Initialize()));
  int raised = 0;
  firebase.MessagingGifts().ReceivedGiftEvent().Subscribe(host::Delegate<void()>([&] {
    EXPECT_TRUE(host::IsMainThread());
    ++raised;
  }));
  // The result counts the subscribers reached: 1 after a successful start, 0 in the unavailable
  // cases above. The message names its kind under two keys and must still raise the event once.
  EXPECT_EQ(AnalyticsService::InjectMessage({{"type", "gift"}, {"messagetype", "gift"}, {"giftcash", "100"}}), 1);
  // Nothing is routed inside the call itself. The message waits for the next frame, so a holder is
  // not changed from the service's thread.
  EXPECT_FALSE(firebase.MessagingGifts().HasUnclaimedGift());
  fx.Step();
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(firebase.MessagingGifts().ClaimGiftMessages().size(), 1u);
  AnalyticsService::InjectMessage({{"type", "openpopup"}, {"popup", "shop"}});
  fx.Step();
  EXPECT_TRUE(firebase.MessagingPopupRequest().HasPopupRequest());
}

TEST(RemoteConfigKeys, PrefixedKeysBecomeDottedOverrideKeys) {
  // After "property_" each underscore becomes a dot, so a key part cannot contain one. After
  // "property2__" only a double underscore does, which keeps "quest_daily" whole. The prefix is
  // matched with its case, and no value means that the key is not an override.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"property_shop_cash_price", "shop.cash.price"},
      {"property2__quest_daily__count", "quest_daily.count"},
      {"property2__a__b__c", "a.b.c"},
      {"property_", ""},
      {"shop_cash_price", std::nullopt},
      {"Property_shop", std::nullopt},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(FirebaseRemoteConfig::OverrideKey(key), expected) << key;
}

TEST_F(ServiceTest, AnActivationReplacesBothMapsAndAFailedSyncKeepsThem) {
  // Five values that each take a different path: two become overrides, an empty one and one
  // without the prefix are kept as properties only, and the one with source None is dropped. A
  // value from the defaults counts like a remote one.
  AnalyticsService::Script().remoteValues = {{"property_shop_cash_price", "12", ValueSource::Remote},
                                             {"property2__quest_daily__count", "3", ValueSource::Default},
                                             {"property_empty_value", "", ValueSource::Remote},
                                             {"welcome_text", "hi", ValueSource::Remote},
                                             {"unset", "x", ValueSource::None}};
  VRNFirebase firebase;
  ASSERT_TRUE(Run(firebase.Initialize()));
  FirebaseRemoteConfig& remote = firebase.Remote();
  EXPECT_FALSE(remote.LastSyncSuccess());
  ASSERT_TRUE(Run(firebase.SyncWithServer()));
  EXPECT_TRUE(remote.LastSyncSuccess());
  EXPECT_TRUE(remote.DidConnectWithServer());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[Firebase Remote Config] Activating Fetched Config."));
  EXPECT_EQ(remote.Properties().size(), 4u);
  EXPECT_EQ(remote.Properties().at("property_empty_value"), "");
  EXPECT_EQ(remote.Properties().count("unset"), 0u);
  const auto overrides = remote.GetPropertyOverrides();
  ASSERT_TRUE(overrides);
  EXPECT_EQ(*overrides, (app::IPropertyOverrideProvider::PropertyOverrides{{"shop.cash.price", "12"}, {"quest_daily.count", "3"}}));

  // Each row fails one of the two stages, fetch or activation, by cancelling or by a fault.
  // Cancelling is logged as a warning and a fault as an error.
  struct Failure {
    TaskAnswer fetch, activation;
    host::LogLevel level;
    const char* log;
  };
  const Failure failures[] = {
      {TaskAnswer::Cancel, TaskAnswer::Complete, host::LogLevel::Warning, "[FirebaseRemoteConfig] FetchAsync was cancelled!"},
      {TaskAnswer::Fault, TaskAnswer::Complete, host::LogLevel::Error,
       "[FirebaseRemoteConfig] FetchAsync faulted with the following Exception:\nThe fetch failed"},
      {TaskAnswer::Complete, TaskAnswer::Cancel, host::LogLevel::Warning, "[FirebaseRemoteConfig] ActivateAsync was cancelled!"},
      {TaskAnswer::Complete, TaskAnswer::Fault, host::LogLevel::Error,
       "[FirebaseRemoteConfig] ActivateAsync faulted with the following Exception:\nThe activation failed"},
  };
  // Different from the first set on purpose: if a failed sync did replace the maps, one override
  // would be left instead of two.
  AnalyticsService::Script().remoteValues = {{"property_other", "1", ValueSource::Remote}};
  for (const Failure& f : failures) {
    AnalyticsService::Script().fetch = f.fetch;
    AnalyticsService::Script().activation = f.activation;
    ASSERT_TRUE(Run(firebase.SyncWithServer()));
    EXPECT_TRUE(fx.logs.Contains(f.level, f.log)) << f.log;
    EXPECT_FALSE(remote.LastSyncSuccess());
    // This was true after the first sync, so a failed sync has to set it back.
    EXPECT_FALSE(remote.DidConnectWithServer());
    EXPECT_EQ(remote.GetPropertyOverrides()->size(), 2u) << f.log;  // the earlier activation's
  }

  // A value that cannot be read: the sync fails, keeping what was read before it.
  AnalyticsService::Script().fetch = TaskAnswer::Complete;
  AnalyticsService::Script().activation = TaskAnswer::Complete;
  AnalyticsService::Script().remoteValues = {{"property_first", "1"}, {"property_broken", "2"}, {"property_last", "3"}};
  // Values are read in order and reading stops at this key, so "property_last" is not reached.
  AnalyticsService::Script().unreadableKey = "property_broken";
  ASSERT_TRUE(Run(firebase.SyncWithServer()));
  EXPECT_FALSE(remote.LastSyncSuccess());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[Firebase Remote Config] Failed to activate fetched config. Error: "
                                                      "The value of property_broken cannot be read\r\nStacktrace:\r\n"));
  // Unlike a failed fetch or activation, this failure comes after the old maps were given up:
  // "shop.cash.price" and "quest_daily.count" are gone and only the value read before the broken
  // one is there.
  EXPECT_EQ(*remote.GetPropertyOverrides(), (app::IPropertyOverrideProvider::PropertyOverrides{{"first", "1"}}));
}

TEST_F(ServiceTest, WithoutTheRemoteConfigurationNothingSyncs) {
  AnalyticsService::Script().remoteConfigThrows = true;
  VRNFirebase firebase;
  ASSERT_TRUE(Run(firebase.Initialize()));
  // Losing the remote configuration does not take the rest of the service down. Only the sync is
  // skipped, with a warning other than the one for an unavailable app.
  EXPECT_TRUE(firebase.IsAvailable());
  EXPECT_FALSE(firebase.RemoteConfig().IsAvailable());
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[Firebase RemoteConfig] The remote configuration is not part"));
  ASSERT_TRUE(Run(firebase.SyncWithServer()));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[Firebase RemoteConfig] Default instance is unavailable. -> Not syncing."));
}

}  // namespace
}  // namespace fernwake::analytics

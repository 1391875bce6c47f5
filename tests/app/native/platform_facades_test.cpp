/*
 * Runs the device facades against a scripted fake of the host plugins and compares what a call
 * leaves behind: the value returned, the newest breadcrumb and the logged error. A test scripts
 * the fake device first, then calls the facade, then reads the last breadcrumb, whose completion
 * time stays unset when the call failed. The Java registry, the breadcrumb list and the plugin
 * script are reached through static calls, so the fixture resets the first two around each test.
 * Features of other platforms are checked for their fixed stub answers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/native/install_referrer.h"
#include "app/native/platform_facades.h"
#include "host/core/log.h"
#include "host/native/device_plugins.h"
#include "host/native/java.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {
namespace {

class PlatformFacadesTest : public ::testing::Test {
 protected:
  PlatformFacadesTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  ~PlatformFacadesTest() override {
    // Read before the reset, so the count describes what the test body itself left open. A facade
    // that drops a handle on its failing path is caught here even when its return value was right.
    EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  // Takes the back of the list, so call it only after a facade has left a breadcrumb; on an empty
  // list back() is undefined.
  persistence::PluginBreadcrumb LastBreadcrumb() { return persistence::PluginBreadcrumbs::GetBreadcrumbs().back(); }
  host::LogCapture logs;
};

TEST_F(PlatformFacadesTest, ReferrerGettersAnswerOrFallBackWithTheirBreadcrumbs) {
  IGooglePlayInstallReferrer& referrer = InstallReferrers::GooglePlayInstallReferrer();
  struct Case {
    const char* method;
    std::function<std::string()> read;
    std::string answer;
    std::string failure;
  };
  host::DevicePlugins::Script().referrerUrl = "utm_source=tests";
  // Numbers are turned into text so that one string comparison serves the four getters. For the
  // last three the answer and the fallback are both "0", so there only the breadcrumb and the log
  // tell success from failure.
  const std::vector<Case> cases = {
      {"getReferrerUrl", [&] { return referrer.ReferrerUrl(); }, "utm_source=tests", ""},
      {"getReferrerClickTime", [&] { return std::to_string(referrer.ReferrerClickTimeStamp()); }, "0", "0"},
      {"getAppInstallTime", [&] { return std::to_string(referrer.AppInstallTimeStamp()); }, "0", "0"},
      {"getInstantExperienceLaunched", [&] { return std::to_string(referrer.InstantExperienceLaunched()); }, "0", "0"},
  };
  for (bool fails : {false, true}) {
    host::DevicePlugins::Script().referrerThrows = fails;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.method) + (fails ? " failing" : ""));
      // Without this, an error logged by an earlier case would still be found by the Contains
      // checks below.
      logs.Clear();
      EXPECT_EQ(c.read(), fails ? c.failure : c.answer);
      const persistence::PluginBreadcrumb crumb = LastBreadcrumb();
      EXPECT_EQ(crumb.Name, std::string("install_referrer_method_") + c.method);
      // The completion time is unset exactly when the call threw: the breadcrumb is opened before
      // the call and is not closed on failure.
      EXPECT_EQ(crumb.CompleteTimeSinceStartup == persistence::PluginBreadcrumb::UnsetTimeSinceStartup, fails);
      EXPECT_EQ(logs.Contains(host::LogLevel::Error, std::string("[InstallReferrerGooglePlay] Failed to call '") +
                                                          c.method + "'. Reason: java.lang.IllegalStateException"),
                fails);
      if (fails) {
        EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "\nStacktrace:\n\tat "));
      }
    }
  }
}

TEST_F(PlatformFacadesTest, AFailingReferrerStartLogsAndLeavesItsBreadcrumbOpen) {
  InstallReferrers::Initialize();
  EXPECT_EQ(LastBreadcrumb().Name, "install_referrer_initialize");
  EXPECT_NE(LastBreadcrumb().CompleteTimeSinceStartup, persistence::PluginBreadcrumb::UnsetTimeSinceStartup);
  EXPECT_EQ(host::DevicePlugins::InstallReferrerInitializations(), 1);

  // The same start again, now throwing: Initialize swallows the exception, so the caller sees only
  // an open breadcrumb and a log line.
  host::DevicePlugins::Script().referrerThrows = true;
  InstallReferrers::Initialize();
  EXPECT_EQ(LastBreadcrumb().CompleteTimeSinceStartup, persistence::PluginBreadcrumb::UnsetTimeSinceStartup);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "[InstallReferrerGooglePlay] Failed to Initialize the InstallReferrer. Reason: "));
  EXPECT_EQ(InstallReferrers::IOSInstallReferrer().JsonInstallReferrer(), "DummyJsonInstallReferrer");
}

TEST_F(PlatformFacadesTest, InstalledAppsAreFoundByTheirTrimmedLowerCaseId) {
  host::DevicePlugins::Script().installedPackages = {"net.brevanta.parkgame"};
  struct Case {
    const char* id;
    bool installed;
  };
  // The second id becomes "net.brevanta.parkgame" once its spaces and tab are trimmed and its
  // capitals lowered, so it matches the installed package. The empty id answers false, yet still
  // leaves a completed breadcrumb.
  for (const Case& c : std::vector<Case>{{"net.brevanta.parkgame", true},
                                         {"  Net.Brevanta.ParkGame\t", true},
                                         {"net.brevanta.other", false},
                                         {"", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(InstallChecker::IsAppInstalled(c.id, "parkgame://"), c.installed);
    EXPECT_EQ(LastBreadcrumb().Name, "app_installed_checker_is_app_installed");
    EXPECT_NE(LastBreadcrumb().CompleteTimeSinceStartup, persistence::PluginBreadcrumb::UnsetTimeSinceStartup);
  }
}

TEST_F(PlatformFacadesTest, TrackingResponsesAndTheStubsAnswers) {
  struct Case {
    const char* text;
    TrackingConsentStatus status;
  };
  // Matching is exact and case-sensitive: "Authorized" is recognised while "authorized" falls
  // through to Unknown, as the empty text does.
  for (const Case& c : std::vector<Case>{{"NotDetermined", TrackingConsentStatus::NotDetermined},
                                         {"Denied", TrackingConsentStatus::Denied},
                                         {"Authorized", TrackingConsentStatus::Authorized},
                                         {"UnavailableOnOSVersion", TrackingConsentStatus::UnavailableOnOSVersion},
                                         {"Restricted", TrackingConsentStatus::Restricted},
                                         {"authorized", TrackingConsentStatus::Unknown},
                                         {"", TrackingConsentStatus::Unknown},
                                         {"Unknown", TrackingConsentStatus::Unknown}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ATTUtils::ResponseStringToConsentStatus(c.text), c.status);
  }
  std::vector<TrackingConsentStatus> answers;
  // The answer arrives before the request returns, and exactly once, which is why the captured
  // local can be checked on the next line.
  AppTrackingTransparencySDK::RequestAppTrackingConsent([&](TrackingConsentStatus s) { answers.push_back(s); });
  EXPECT_EQ(answers, std::vector<TrackingConsentStatus>{TrackingConsentStatus::Unknown});
  AppTrackingTransparencySDK::RequestAppTrackingConsent(nullptr);
  EXPECT_FALSE(AppTrackingTransparencySDK::Available());
  EXPECT_EQ(AppTrackingTransparencySDK::IDFA(), "00000000-0000-0000-0000-000000000000");

  // Game Center is another platform's: only an error callback hears of it.
  int successes = 0;
  std::vector<std::string> errors;
  // With no error callback the call must do nothing at all; the second call adds the single
  // message expected below.
  GameCenterSDK::AuthenticatePlayer([&] { ++successes; }, nullptr);
  GameCenterSDK::AuthenticatePlayer([&] { ++successes; }, [&](const std::string& e) { errors.push_back(e); });
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(errors, std::vector<std::string>{std::string(GameCenterSDK::PlatformUnsupportedMessage)});
}

}  // namespace
}  // namespace fernwake::app

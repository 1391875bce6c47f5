// The error reporting as the game runs it, against the backend stand-in on 127.0.0.1 over curl: an
// error reaches the stand-in's error script once with the screen trail and the game goes on; an
// unhandled exception is reported once, schedules the crash notice and ends the app within the
// report's time limit, also while the stand-in holds the request open.

#include "root/error_reporting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "analytics/reports/log_handler.h"
#include "analytics/screens/screen_view.h"
#include "app/web/server_settings.h"
#include "foundation/text/localization.h"
#include "host/loop/app.h"
#include "host/native/java.h"
#include "host/net/curl_transport.h"
#include "host/net/http.h"
#include "host/sdk/notifications.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "support/backend_standin.h"

namespace fernwake::root {
namespace {

using host::sdk::LocalNotifications;

host::Routine Throwing() {
  co_yield host::NextFrame{};
  throw std::runtime_error("NullReferenceException: the park is gone");
}

class ErrorReportingTest : public ::testing::Test {
 protected:
  explicit ErrorReportingTest(std::vector<std::string> standinArguments = {}) : standin(std::move(standinArguments)) {
    host::Application::ResetForTesting();
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    app::ServerSettings::ResetForTesting();
    if (!standin.Running()) return;
    const std::string authority = "127.0.0.1:" + std::to_string(standin.Port());
    app::ServerSettings::Settings().GameApiHost = authority;
    auto curl = std::make_shared<host::CurlTransport>();
    curl->ReachOverPlainHttp(authority);
    host::Http::SetTransport(curl);
    LocalNotifications::Script().permission = static_cast<int32_t>(host::sdk::NotificationPermission::Allowed);
    screens.PushScreenView("settings");
  }
  ~ErrorReportingTest() override {
    app::ServerSettings::ResetForTesting();
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    host::Application::ResetForTesting();
  }

  // Frames until the app was ended or the stand-in holds `reports`; a little real time each, so
  // the loopback transfers move. The frames run.
  int StepUntil(size_t reports, int limit) {
    int frames = 0;
    for (; frames < limit && host::Application::EndNowRequests() == 0; ++frames) {
      if (reports > 0 && standin.ReceivedReports().size() >= reports) break;
      fx.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }

  host::HeadlessHost fx;
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope{prefs};
  fernwake::testing::BackendStandin standin;
  analytics::ScreenView screens;
};

TEST_F(ErrorReportingTest, AnErrorReachesTheErrorScriptOnceAndTheGameGoesOn) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ErrorReporting reporting(&screens);
  ASSERT_NE(app::ExceptionReporter::Install(reporting.Reporter()), nullptr);  // the reporter is the shell's
  // One place in the code logs it three times (a count the compiler cannot unroll into three places).
  volatile int times = 3;
  for (int i = 0; i < times; ++i) host::EngineLog::Error("Shop: price missing");
  StepUntil(1, 3000);
  fx.Step(30);
  const auto reports = standin.ReceivedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].script, "error.php");
  EXPECT_EQ(reports[0].Field("log"), "error");
  EXPECT_EQ(reports[0].Field("screen_breadcrumb_trail"), "1. settings");
  EXPECT_EQ(reports[0].Field("stacktrace").rfind("Shop: price missing\n", 0), 0u);
  EXPECT_EQ(host::Application::EndNowRequests(), 0);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

class StallingErrorReportingTest : public ErrorReportingTest {
 protected:
  StallingErrorReportingTest() : ErrorReportingTest({"--reports-stall"}) {}
};

TEST_F(StallingErrorReportingTest, AnUnhandledExceptionIsReportedOnceAndEndsTheAppWithinTheLimit) {
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  ErrorReporting reporting(&screens);
  host::Host::Get().StartRoutine(Throwing());
  const double start = host::Host::Get().clocks().realtimeSinceStartup;
  // The report arrives, and its request is held open.
  StepUntil(1, 3000);
  ASSERT_EQ(standin.ReceivedReports().size(), 1u);
  host::EngineLog::Exception("a second exception");
  host::EngineLog::Error("an error after the crash");
  StepUntil(0, 2 * 60 * static_cast<int>(analytics::LogHandler::ReportTimeLimitSeconds));
  const double took = host::Host::Get().clocks().realtimeSinceStartup - start;
  EXPECT_EQ(host::Application::EndNowRequests(), 1);
  EXPECT_LE(took, analytics::LogHandler::ReportTimeLimitSeconds + 0.1);

  const auto reports = standin.ReceivedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Field("log"), "exception");
  EXPECT_EQ(reports[0].Field("stacktrace"), "NullReferenceException: the park is gone\n");
  EXPECT_EQ(reports[0].Field("screen_breadcrumb_trail"), "1. settings");

  const auto scheduled = LocalNotifications::Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].notificationId, 0);
  EXPECT_EQ(scheduled[0].channelId, "General");
  EXPECT_EQ(scheduled[0].seconds, 3);
  EXPECT_EQ(scheduled[0].badgeCount, 0);
  EXPECT_FALSE(scheduled[0].sound);
  EXPECT_EQ(scheduled[0].description, foundation::Localization::TranslateInternal("notification.crashed"));
}

}  // namespace
}  // namespace fernwake::root

/*
 * Checks that a hang reported by the device becomes one POST carrying the report as JSON in a
 * single form field. The listener takes the screens it was given and the static user key when the
 * report reaches it, uploads through the fixture's fake transport, and neither retries a refused
 * upload nor waits forever for a silent one. Reports arrive on a later frame, so the tests step
 * the host before looking at the requests.
 */
#include "device/anr/anr_watchdog_listener.h"

#include <gtest/gtest.h>

#include "analytics/reports/exception_reporter.h"
#include "analytics/screens/screen_view.h"
#include "app/web/web_fixture.h"
#include "foundation/text/json_tool.h"
#include "host/native/device_plugins.h"
#include "host/native/java.h"
#include "host/net/fake_transport.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::anr {
namespace {

using R = host::FakeTransport::Reply;
constexpr const char* kAnrUrl = "https://api.fern.test/v2/fern/anr.php";

class ANRWatchdogListenerTest : public app::testing::WebTest {
 protected:
  ANRWatchdogListenerTest() {
    // The Java registry and the breadcrumbs are static, so they are reset on both sides of a test
    // to keep one test's handles and trail out of the next.
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  ~ANRWatchdogListenerTest() override {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  // Falls back to an empty object when the payload is not one, so a bad upload is not read through
  // a null pointer.
  foundation::JsonObject Report(size_t i) const {
    bool ok = false;
    const foundation::JsonValue parsed = foundation::JsonTool::Decode(SentField(i, "data"), ok);
    EXPECT_TRUE(ok);
    const auto* object = parsed.Get<foundation::JsonObject>();
    return object ? *object : foundation::JsonObject();
  }
  analytics::ScreenView screens;
};

TEST_F(ANRWatchdogListenerTest, EachHangIsOneUploadOfItsReport) {
  // Answering with a 500 gives a retry its chance; the request count further down shows that none
  // is made.
  fx.http->On("POST", kAnrUrl, R::Answer(500, "ignored"));
  ANRWatchdogListener listener(&screens);
  // No screen yet and no user key.
  ASSERT_EQ(host::DevicePlugins::ReportAnr(), 1);
  fx.Step(3);
  ASSERT_EQ(fx.http->Requests().size(), 1u);
  EXPECT_EQ(SentFieldNames(0), std::vector<std::string>{"data"});
  auto first = Report(0);
  EXPECT_EQ(*first.at("userKey").Get<std::string>(), "");
  EXPECT_EQ(*first.at("gameVersion").Get<std::string>(), "1.8.6");
  EXPECT_TRUE(first.at("screenViewBreadcrumbs").Get<foundation::JsonArray>()->empty());

  // The second report carries the facts of its own moment.
  analytics::ExceptionReporter::SetUserKey("key-5");
  screens.PushScreenView("settings");
  ASSERT_EQ(host::DevicePlugins::ReportAnr(), 1);
  fx.Step(3);
  ASSERT_EQ(fx.http->Requests().size(), 2u);
  auto second = Report(1);
  EXPECT_EQ(*second.at("userKey").Get<std::string>(), "key-5");
  const auto& trail = *second.at("screenViewBreadcrumbs").Get<foundation::JsonArray>();
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_EQ(*trail[0].Get<std::string>(), "settings");
  // Neither answer is retried.
  fx.Step(60);
  EXPECT_EQ(fx.http->Requests().size(), 2u);

  listener.Release();
  EXPECT_EQ(host::DevicePlugins::ReportAnr(), 0);
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
}

TEST_F(ANRWatchdogListenerTest, AStalledUploadIsGivenUpAfterTheLimit) {
  fx.http->On("POST", kAnrUrl, R::Stall());
  ANRWatchdogListener listener(&screens);
  host::DevicePlugins::ReportAnr();
  fx.Step(3);
  EXPECT_EQ(fx.http->ActiveCount(), 1u);
  // The request is still open at this point; running for the whole limit closes it without an
  // answer.
  fx.Run(analytics::LogHandler::ReportTimeLimitSeconds);
  EXPECT_EQ(fx.http->ActiveCount(), 0u);
}

}  // namespace
}  // namespace fernwake::device::anr

#include "analytics/reports/log_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/reports/exception_reporter.h"
#include "analytics/reports/reports_fixture.h"
#include "host/net/fake_transport.h"

namespace fernwake::analytics {
namespace {

using R = host::FakeTransport::Reply;

// Reports the handler let through, with a clock the test moves.
class LogHandlerTest : public testing::ReportsTest {
 protected:
  LogHandlerTest() : handler(&runner, &screens, [this] { return now; }) {
    handler.SetSenderForTesting([this](LogHandler::Report report) { sent.push_back(std::move(report)); });
  }
  // One call site, so that repeats share their stack.
  void Log(const std::string& text, LogType kind = LogType::Error, const std::string& stack = "given stack") {
    handler.HandleLog(text, stack, kind, kind == LogType::Exception, false);
  }
  std::string Field(size_t i, const std::string& name) const {
    for (const auto& field : sent.at(i).form.Fields()) {
      if (field.first == name) return field.second;
    }
    ADD_FAILURE() << "no field " << name;
    return {};
  }

  double now = 0;
  LogHandler handler;
  std::vector<LogHandler::Report> sent;
};

TEST_F(LogHandlerTest, KindsAndTextsDecideWhatIsReported) {
  struct Case {
    const char* text;
    LogType kind;
    const char* log;  // empty: not reported
  };
  const Case cases[] = {
      {"plain message", LogType::Log, ""},
      {"a warning", LogType::Warning, ""},
      {"an error", LogType::Error, "error"},
      {"an assertion", LogType::Assert, "error"},
      {"an exception", LogType::Exception, "exception"},
      {"[EGL] eglMakeCurrent failed", LogType::Error, ""},
      {"before [EGL] after", LogType::Exception, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sent.clear();
    Log(c.text, c.kind);
    ASSERT_EQ(sent.size(), *c.log ? 1u : 0u);
    if (*c.log) {
      EXPECT_EQ(Field(0, "log"), c.log);
      EXPECT_EQ(Field(0, "stacktrace").rfind(std::string(c.text) + "\n", 0), 0u);
    }
  }
}

TEST_F(LogHandlerTest, TheThrottleHoldsEachTextForOneSecond) {
  // From one place in the code: one stack, so one report text.
  for (double t : {0.0, 0.5, 1.0, 1.5, 2.0}) {
    now = t;
    Log("Shop: price missing");
  }
  // 1.0 is not past the first report's second; 1.5 is, and 2.0 is within the second of 1.5.
  ASSERT_EQ(sent.size(), 2u);
  // The same text from elsewhere has another stack, so it is another report.
  Log("Shop: price missing");
  EXPECT_EQ(sent.size(), 3u);
  // An exception keeps the stack it came with: equal stacks are one text, others are not.
  for (const char* stack : {"at A", "at A", "at B"}) Log("boom", LogType::Exception, stack);
  EXPECT_EQ(sent.size(), 5u);
  EXPECT_EQ(Field(3, "stacktrace"), "boom\nat A");
}

TEST_F(LogHandlerTest, ErrorsReplaceTheirStackByTheLoggingCode) {
  Log("broken", LogType::Error, "not this");
  ASSERT_EQ(sent.size(), 1u);
  const std::string stack = Field(0, "stacktrace");
  EXPECT_EQ(stack.find("not this"), std::string::npos);
  EXPECT_GT(stack.size(), std::string("broken\n").size());
}

TEST_F(LogHandlerTest, LimitedTextsReportOncePerRun) {
  for (int i = 0; i < 3; ++i) {
    now += 10;
    Log("Remote Config: Fetch encountered an error: timeout " + std::to_string(i));
    Log("Screen position out of view frustum (screen pos 5, 7)");
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Field(0, "stacktrace").rfind("Remote Config: Fetch encountered an error: timeout 0\n", 0), 0u);
  // A limited text that is dropped leaves the rest alone.
  Log("Attempting to complete future before FCM initialized");
  Log("another error");
  EXPECT_EQ(sent.size(), 4u);
}

TEST_F(LogHandlerTest, TheCooldownsStayWithinTheirBound) {
  struct Step {
    double time;
    std::string text;
    size_t cooldowns;  // held afterwards
  };
  std::vector<Step> steps;
  for (size_t i = 0; i < LogHandler::MaxLogCooldowns; ++i) steps.push_back({0.0, "error " + std::to_string(i), i + 1});
  // Within the second every text is still held, beyond the bound too.
  steps.push_back({0.5, "one more", LogHandler::MaxLogCooldowns + 1});
  // Past the bound, the texts whose second is over go; "one more" is still within its second.
  steps.push_back({1.25, "later", 2});
  // And still holds back its repeat.
  steps.push_back({1.4, "one more", 2});
  for (const Step& step : steps) {
    now = step.time;
    Log(step.text);
    ASSERT_EQ(handler.CooldownCount(), step.cooldowns) << step.text;
  }
  EXPECT_EQ(sent.size(), LogHandler::MaxLogCooldowns + 2);
}

TEST_F(LogHandlerTest, TheFormCarriesSeventeenFieldsInOrder) {
  host::SystemInfo::Facts().graphicsDeviceID = 77;
  host::Screen::Facts().dpi = 420.5f;
  ExceptionReporter::SetUserId("1234");
  ExceptionReporter::SetUserKey("key-9");
  ExceptionReporter::SetReferrerText("utm_source=test");
  screens.PushScreenView("settings");
  screens.UpdateScreenView("settings", "shop");
  const std::string odd = "say \"hi\"\r\nline\x01\xFF\xC3(";
  Log(odd, LogType::Exception, "at\tframe \"1\"\n");
  ASSERT_EQ(sent.size(), 1u);
  std::vector<std::string> names;
  for (const auto& field : sent[0].form.Fields()) names.push_back(field.first);
  EXPECT_EQ(names, (std::vector<std::string>{"uid", "userId", "userKey", "game_version", "version_release", "referer",
                                             "brand", "manufacturer", "model", "opengl_details", "product",
                                             "screen_width", "screen_height", "screen_dpi", "stacktrace",
                                             "screen_breadcrumb_trail", "log"}));
  EXPECT_EQ(Field(0, "uid"), "device-7");
  EXPECT_EQ(Field(0, "userId"), "1234");
  EXPECT_EQ(Field(0, "userKey"), "key-9");
  EXPECT_EQ(Field(0, "game_version"), "1.8.6");
  EXPECT_EQ(Field(0, "version_release"), "14");
  EXPECT_EQ(Field(0, "referer"), "utm_source=test");
  EXPECT_EQ(Field(0, "manufacturer"), "Test Vendor");
  EXPECT_EQ(Field(0, "model"), "Pixel Test");
  EXPECT_EQ(Field(0, "opengl_details"),
            "[device_id:77; device_name:Test GPU; version:OpenGL ES 3.0; memory:2048; shaderlevel:35; "
            "max_texture_size:4096]");
  EXPECT_EQ(Field(0, "product"), "Handheld");
  EXPECT_EQ(Field(0, "screen_dpi"), "420.5");
  // Quotes, line breaks and bytes that are no UTF-8 go in unchanged; the trail's lines are joined
  // by a backslash and an n, newest first.
  EXPECT_EQ(Field(0, "stacktrace"), odd + "\nat\tframe \"1\"\n");
  EXPECT_EQ(Field(0, "screen_breadcrumb_trail"), "1. shop\\n2. settings");
  EXPECT_EQ(Field(0, "log"), "exception");
}

TEST_F(LogHandlerTest, AReportOfACrashQuitsWithinItsLimit) {
  struct Case {
    const char* name;
    R reply;
    bool isCrash, exit;
    double endsAfter;  // seconds until the routine ends
    int notices, quits;
  };
  const Case cases[] = {
      {"crash, answered", R::Answer(200, "ok").After(30), true, true, 0.5, 1, 1},
      {"crash, stalled", R::Stall(), true, true, LogHandler::ReportTimeLimitSeconds, 1, 1},
      {"crash, refused", R::Answer(500, "no").After(2), true, true, 0.05, 1, 1},
      {"handled exception", R::Answer(200, "ok").After(2), true, false, 0.05, 0, 0},
      {"error, stalled", R::Stall(), false, false, LogHandler::ReportTimeLimitSeconds, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.http->On("POST", kErrorUrl, c.reply);
    const int quitsBefore = Quits();
    notice.scheduled = 0;
    host::Routine send = LogHandler::WaitForSend(handler.GetReportRequest("x", "", c.isCrash), c.isCrash, c.exit);
    ASSERT_TRUE(runner.StartRoutine(send));
    const double start = host::Host::Get().clocks().realtimeSinceStartup;
    while (runner.IsRunningRoutine(send) && host::Host::Get().clocks().realtimeSinceStartup - start < 30) fx.Step(1);
    const double took = host::Host::Get().clocks().realtimeSinceStartup - start;
    EXPECT_FALSE(runner.IsRunningRoutine(send));
    EXPECT_LE(took, c.endsAfter + 0.05);
    EXPECT_GE(took, c.endsAfter - 0.5);
    EXPECT_EQ(notice.scheduled, c.notices);
    EXPECT_EQ(Quits() - quitsBefore, c.quits);
    EXPECT_EQ(fx.http->ActiveCount(), 0u);  // a stalled request is aborted
  }
  // A failing notice still quits.
  notice.throws = true;
  fx.http->On("POST", kErrorUrl, R::Answer(200));
  const int quitsBefore = Quits();
  ASSERT_TRUE(RunToEnd(LogHandler::WaitForSend(host::HttpForm(), true, true)));
  EXPECT_EQ(Quits() - quitsBefore, 1);
}

}  // namespace
}  // namespace fernwake::analytics

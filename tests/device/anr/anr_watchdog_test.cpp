/*
 * Checks the path of a hang report from the native watchdog to its owner: Java calls the callback
 * on another thread, and the owner hears of it on a later main-thread frame, as plain data joined
 * with the game data of that moment, which can then be written as JSON. The fixture's tests run
 * against a fake Java class whose constructor hands them the callback; the last test uses the
 * watchdog the host brings itself. Open Java handles are counted after a release, since callbacks
 * and reports hold handles that must be given back.
 */
#include "device/anr/anr_watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/text/json_tool.h"
#include "host/core/log.h"
#include "host/native/device_plugins.h"
#include "host/native/java.h"
#include "host/testing/headless_host.h"
#include "host/testing/play_script_runner.h"

namespace fernwake::device::anr {
namespace {

using host::java::FakeObject;
using host::java::ObjectRef;
using host::java::Value;
using Args = std::vector<Value>;

// A fake Java object that returns a fixed value from each named method. The method whose name
// equals throwing raises a Java exception instead, which lets a test fail a report at one chosen
// call.
ObjectRef Answering(std::vector<std::pair<std::string, Value>> answers, std::string throwing = {}) {
  auto o = std::make_shared<FakeObject>();
  o->className = "net.brevanta.anrwatchdog.Report";
  for (auto& answer : answers) {
    const std::string method = answer.first;
    const Value value = answer.second;
    const bool fails = method == throwing;
    o->methods.emplace_back(method, [value, fails, method](const Args&) -> Value {
      if (fails) throw host::java::NativeException("java.lang.IllegalStateException: " + method, "\tat Report");
      return value;
    });
  }
  return o;
}

// A report of one process and one thread whose texts need escaping.
ObjectRef Report(std::string throwing = {}) {
  // Just the process gets the throwing name, so a failure can be placed in a process method such
  // as getTag while the thread's methods keep answering.
  ObjectRef process = Answering({{"getCondition", std::string("NOT_RESPONDING")},
                                 {"getShortMessage", std::string("Input \"dispatch\" timed out")},
                                 {"getLongMessage", std::string("line one\nline two\t\\end")},
                                 {"getStackTrace", std::string("at a()\n\tat b()\x01")},
                                 {"getPid", int32_t{4242}},
                                 {"getTag", std::string("main")},
                                 {"getUid", int32_t{10123}}},
                                throwing);
  ObjectRef thread = Answering({{"getName", std::string("main")},
                                {"getId", int64_t{2}},
                                {"getIsAlive", true},
                                {"getIsInterrupted", false},
                                {"getState", std::string("BLOCKED")},
                                {"getStackTrace", std::string("at Lock.wait(\"x\")\n")}});
  auto report = Answering({{"getAnrProcessCount", int32_t{1}}, {"getThreadCount", int32_t{1}}});
  report->methods.emplace_back("getAnrProcessData", [process](const Args&) -> Value { return process; });
  report->methods.emplace_back("getThreadData", [thread](const Args&) -> Value { return thread; });
  return report;
}

class ANRWatchdogTest : public ::testing::Test {
 protected:
  ANRWatchdogTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    host::java::FakeClass watchdog;
    watchdog.name = ANRWatchdogAndroid::NativeClassName;
    // Stands in for the native constructor: its first argument is the callback object the watchdog
    // passes to Java, kept here so a test can raise a report through it. The lambda holds this, so
    // the destructor resets the registry while the fixture still exists.
    watchdog.constructor = [this](const Args& args) -> Value {
      callback = std::get<ObjectRef>(args.at(0));
      auto native = std::make_shared<FakeObject>();
      native->className = ANRWatchdogAndroid::NativeClassName;
      return native;
    };
    host::java::FakeRegistry::Register(std::move(watchdog));
  }
  ~ANRWatchdogTest() override {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }
  // The native watchdog reports from its own thread.
  void RaiseFromJavaThread(ObjectRef report) {
    // The thread is joined before returning, so the Java call has finished when the test goes on.
    // A report list still empty then means the owner is told later, not that the call is still
    // running.
    std::thread java([this, report] { host::java::Object(host::java::Object::From(callback)).CallValue("onANR", {report}); });
    java.join();
  }
  host::HeadlessHost fx{1.0f / 60.0f};
  host::LogCapture logs;
  ObjectRef callback;
};

TEST_F(ANRWatchdogTest, AReportRaisedDuringAHangArrivesAtTheNextFrameWithItsTextsIntact) {
  std::string version = "1.0";
  // Declared outside the watchdog's scope: the JSON below is made from a report after the watchdog
  // is gone and its handles are back, so the report has to own its texts.
  std::vector<ANRWatchdogData> reports;
  {
    // The version is read through a reference when the game data is asked for, so changing it
    // between the raise and the frame tells which moment was used: 1.0 would mean the raise, 1.1
    // the arrival.
    ANRWatchdog watchdog([&] { return GameData{version, "user-7", {"welcome", "settings"}}; },
                         [&](const ANRWatchdogData& report) { reports.push_back(report); }, 5000, 100);
    ASSERT_TRUE(watchdog.SupportedOnPlatform());
    ASSERT_TRUE(callback);
    auto hung = persistence::PluginBreadcrumbs::AddBreadcrumb("install_referrer_initialize");  // never completes
    RaiseFromJavaThread(Report());
    EXPECT_TRUE(reports.empty());  // the main thread is still hanging
    version = "1.1";
    fx.Step(2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].GameVersion, "1.1");  // the game data of the moment it arrives
    EXPECT_EQ(reports[0].PluginBreadcrumbs.back().Name, "install_referrer_initialize");
    watchdog.Release();
  }
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);

  const std::string json = reports[0].ToJson();
  // The source texts hold line breaks, tabs, quotes and a control character; the JSON has to stay
  // on one line by escaping them, and decoding has to give the same texts back.
  EXPECT_EQ(json.find('\n'), std::string::npos) << json;
  bool ok = false;
  const foundation::JsonValue parsed = foundation::JsonTool::Decode(json, ok);
  ASSERT_TRUE(ok) << json;
  const auto& root = *parsed.Get<foundation::JsonObject>();
  std::vector<std::string> keys;
  for (const auto& [key, value] : root) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"userKey", "gameVersion", "screenViewBreadcrumbs", "pluginBreadcrumbs", "anrData"}));
  const auto& crumbs = *root.at("pluginBreadcrumbs").Get<foundation::JsonArray>();
  const auto& last = *crumbs.back().Get<foundation::JsonObject>();
  // The crumb that was never completed is written with -1 as its completion time and null
  // metadata.
  EXPECT_EQ(*last.at("completeTimeSinceStartup").Get<double>(), -1.0);
  EXPECT_TRUE(last.at("metadata").IsNull());
  const auto& anr = *root.at("anrData").Get<foundation::JsonObject>();
  const auto& process = *anr.at("anrProcessData").Get<foundation::JsonArray>()->at(0).Get<foundation::JsonObject>();
  EXPECT_EQ(*process.at("shortMessage").Get<std::string>(), "Input \"dispatch\" timed out");
  EXPECT_EQ(*process.at("longMessage").Get<std::string>(), "line one\nline two\t\\end");
  EXPECT_EQ(*process.at("stackTrace").Get<std::string>(), "at a()\n\tat b()\x01");
  const auto& thread = *anr.at("threadData").Get<foundation::JsonArray>()->at(0).Get<foundation::JsonObject>();
  EXPECT_EQ(*thread.at("stackTrace").Get<std::string>(), "at Lock.wait(\"x\")\n");
  EXPECT_EQ(*thread.at("isAlive").Get<bool>(), true);
}

TEST_F(ANRWatchdogTest, AReportWhoseMethodThrowsIsDroppedWithItsHandlesReleased) {
  int reports = 0;
  ANRWatchdog watchdog(nullptr, [&](const ANRWatchdogData&) { ++reports; }, 5000, 100);
  // One failing method drops the whole report: the owner gets nothing, not a report with a gap,
  // and the handles already taken must still be released.
  RaiseFromJavaThread(Report("getTag"));
  fx.Step(2);
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[ANRWatchdog] The report could not be read and is dropped"));
  watchdog.Release();
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
}

TEST_F(ANRWatchdogTest, ReportCountsAreBounded) {
  // A negative count gives no entries and one past the limit is cut: -3 processes read as an empty
  // list, 100000 threads as MaxEntries of them. The two together leave one warning.
  auto report = Answering({{"getAnrProcessCount", int32_t{-3}}, {"getThreadCount", int32_t{100000}}});
  report->methods.emplace_back("getThreadData", [](const Args&) -> Value {
    return Answering({{"getName", std::string("t")}, {"getId", int64_t{1}}, {"getIsAlive", true},
                      {"getIsInterrupted", false}, {"getState", std::string("RUNNABLE")}, {"getStackTrace", std::string()}});
  });
  std::optional<ANRData> data = ANRData::Create(host::java::Object::From(report));
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->AnrProcessData.empty());
  EXPECT_EQ(data->Threads.size(), static_cast<size_t>(ANRData::MaxEntries));
  EXPECT_EQ(logs.Count(host::LogLevel::Warning), 1u);
  // An empty report still writes its keys, with empty texts and lists, so a reader of the JSON
  // need not test for missing ones.
  EXPECT_EQ(ANRWatchdogData{}.ToJson(),
            R"({"userKey":"","gameVersion":"","screenViewBreadcrumbs":[],"pluginBreadcrumbs":[],"anrData":{"anrProcessData":[],"threadData":[]}})");
  EXPECT_FALSE(ANRWatchdogStub().SupportedOnPlatform());
}

// The device's own watchdog, as `fernwake` has it: a play script's "anr report" makes it report.
TEST(ANRWatchdogOnTheDevice, APlayScriptsReportReachesItsOwnerAtTheNextFrameUntilReleased) {
  // No class is registered here, in contrast to the fixture, so the watchdog found is the host's.
  // Without the fixture the static state has to be reset by hand at both ends.
  host::java::FakeRegistry::ResetForTesting();
  persistence::PluginBreadcrumbs::ResetForTesting();
  host::HeadlessHost fx{1.0f / 60.0f};
  std::vector<ANRWatchdogData> reports;
  auto watchdog = std::make_unique<ANRWatchdog>([] { return GameData{"1.8.6", "user-1", {"game"}}; },
                                                [&](const ANRWatchdogData& report) { reports.push_back(report); },
                                                5000, 100);
  ASSERT_TRUE(watchdog->SupportedOnPlatform());
  EXPECT_EQ(host::DevicePlugins::ReportAnr(), 1);
  EXPECT_TRUE(reports.empty());  // on the watchdog's thread; the owner hears of it on the main thread
  fx.Step(2);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].Data.Threads.size(), 1u);
  EXPECT_EQ(reports[0].Data.Threads[0].Name, "main");
  EXPECT_NE(reports[0].Data.Threads[0].StackTrace.find('\n'), std::string::npos);
  ASSERT_EQ(reports[0].Data.AnrProcessData.size(), 1u);
  EXPECT_EQ(reports[0].Data.AnrProcessData[0].Condition, "NOT_RESPONDING");
  EXPECT_EQ(reports[0].ScreenViewBreadcrumbs, std::vector<std::string>{"game"});

  std::string error;
  // The wait after the report gives the runner frames in which the owner can be told; the list
  // grows from one report to two.
  const host::PlayScript script = host::PlayScript::Parse("anr report\nwait 0.1", error);
  ASSERT_EQ(error, "");
  host::PlayScriptRunner runner([&] { return fx.host.Tick(fx.frameDelta); }, fx.frameDelta);
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "the ANR watchdog reports a hang of the main thread"));

  // Released, the watchdog hears of no hang any more and every handle is back.
  watchdog.reset();
  EXPECT_EQ(host::DevicePlugins::ReportAnr(), 0);
  // The script still plays through with no watchdog to take the report; it leaves a log line, and
  // the count stays at 2.
  ASSERT_TRUE(runner.Play(script)) << runner.Failure();
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "but no watchdog is running"));
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
  host::java::FakeRegistry::ResetForTesting();
  persistence::PluginBreadcrumbs::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::device::anr

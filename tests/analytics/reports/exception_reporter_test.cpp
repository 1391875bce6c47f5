/*
 * Drives an ExceptionReporter through the engine log and through direct calls, then checks what
 * reached the fake transport. A log entry becomes a request once the host is stepped, so the tests
 * log, step a few frames and then read the sent fields. The fixture's screens, preferences, crash
 * notice and quit count are shared with the reporter and show its side effects.
 */
#include "analytics/reports/exception_reporter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "analytics/reports/reports_fixture.h"
#include "host/loop/host.h"
#include "host/net/fake_transport.h"

namespace fernwake::analytics {
namespace {

using R = host::FakeTransport::Reply;

// Counts through a pointer into the fixture, because the reporter's side owns the listener and the
// count must still be readable once the listener is gone.
struct CountingListener final : IAnrReportListener {
  int* released;
  explicit CountingListener(int* released) : released(released) {}
  void Release() override { ++*released; }
};

class ExceptionReporterTest : public testing::ReportsTest {
 protected:
  ExceptionReporterTest() {
    // The answer comes after a delay of 2, so the tests step the host a few times before they
    // look.
    fx.http->On("POST", kErrorUrl, R::Answer(200, "ok").After(2));
    ExceptionReporter::Services services;
    services.screens = &screens;
    services.createAnrListener = [this] { return std::make_unique<CountingListener>(&listenerReleases); };
    // The host object owns the reporter and the fixture keeps a plain pointer, which must not be
    // used after that object is destroyed.
    reporter = &host::Host::Get().CreateObject("ExceptionReporter").Add<ExceptionReporter>(std::move(services));
  }
  size_t Reports() const { return fx.http->Requests().size(); }

  int listenerReleases = 0;
  ExceptionReporter* reporter = nullptr;
};

TEST_F(ExceptionReporterTest, ErrorsAreReportedUntilTheFirstExceptionWhichQuits) {
  ASSERT_TRUE(reporter->ListensToLog());
  screens.PushScreenView("settings");
  host::EngineLog::Warning("only a warning");
  host::EngineLog::Error("Shop: price missing");
  fx.Step(5);
  // The warning adds nothing, so the error is the single request.
  ASSERT_EQ(Reports(), 1u);
  EXPECT_EQ(SentField(0, "log"), "error");
  EXPECT_EQ(SentField(0, "screen_breadcrumb_trail"), "1. settings");
  EXPECT_EQ(Quits(), 0);

  host::EngineLog::Exception("NullReferenceException: the park is gone");
  // The reporter stops listening during the call itself, before any step. That is why the two
  // entries logged next add no report and the total stays at 2.
  EXPECT_FALSE(reporter->ListensToLog());
  host::EngineLog::Exception("a second exception");
  host::EngineLog::Error("an error after the crash");
  fx.Step(5);
  ASSERT_EQ(Reports(), 2u);
  EXPECT_EQ(SentField(1, "log"), "exception");
  EXPECT_EQ(SentField(1, "stacktrace"), "NullReferenceException: the park is gone\n");
  EXPECT_EQ(notice.scheduled, 1);
  EXPECT_EQ(Quits(), 1);
}

TEST_F(ExceptionReporterTest, AHandledExceptionIsReportedAndTheGameGoesOn) {
  reporter->ReportExceptionWithoutExit(std::runtime_error("the save could not be read"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "Handled exception occured: the save could not be read"));
  fx.Step(5);
  ASSERT_EQ(Reports(), 1u);
  EXPECT_EQ(SentField(0, "stacktrace"), "Handled exception: the save could not be read\n");
  EXPECT_EQ(SentField(0, "log"), "exception");
  // No crash notice while the game goes on, and no quit.
  EXPECT_EQ(notice.scheduled, 0);
  EXPECT_EQ(Quits(), 0);
  // Unlike a logged exception, a handled one leaves the reporter listening for later errors.
  EXPECT_TRUE(reporter->ListensToLog());
}

TEST_F(ExceptionReporterTest, EntriesFromOtherThreadsAreHandledOnTheMainThread) {
  std::thread([] { host::EngineLog::Error("from a worker"); }).join();
  // The worker has finished by now, yet nothing is sent until the main thread steps.
  EXPECT_EQ(Reports(), 0u);
  fx.Step(3);
  ASSERT_EQ(Reports(), 1u);
  // Searching backwards from position 0 can match just at the start, so this checks the first line
  // and leaves the stack after it open.
  EXPECT_EQ(SentField(0, "stacktrace").rfind("from a worker\n", 0), 0u);
}

TEST_F(ExceptionReporterTest, IdsAreKeptInThePreferences) {
  EXPECT_EQ(reporter->UserKey(), "");
  reporter->SetTavrinUserId("42", std::string("key-1"));
  reporter->SetTavrinUserId("43", std::nullopt);  // keeps the key it had
  reporter->SetReferrer("utm_source=store");
  EXPECT_EQ(prefs.GetString("UserId"), "43");
  EXPECT_EQ(prefs.GetString("UserKey"), "key-1");
  EXPECT_EQ(prefs.GetString("Referrer"), "utm_source=store");
  EXPECT_EQ(reporter->UserKey(), "key-1");
}

TEST_F(ExceptionReporterTest, GoingAwayReleasesTheListenerAndTheLog) {
  host::DestroyNow(reporter->gameObject());
  EXPECT_EQ(listenerReleases, 1);
  host::EngineLog::Error("after the reporter");
  // Gives a report time to go out, so that the zero below means the reporter has left the log.
  fx.Step(3);
  EXPECT_EQ(Reports(), 0u);
}

}  // namespace
}  // namespace fernwake::analytics

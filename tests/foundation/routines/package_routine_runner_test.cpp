/*
 * Exercises the routine runner handed to packages: the runtime form, which owns an object kept
 * across scenes, and the stub, which does nothing. Refused operations are reported as warnings
 * instead of exceptions, so many tests read the log to see what happened. Work given from another
 * thread is queued and takes effect when the main thread steps the host. The fake HTTP transport
 * is polled by the same host and reads its clock, so replies and timeouts advance with the frames
 * as the routines do.
 */
#include "foundation/routines/package_routine_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "counting_routine.h"
#include "foundation/routines/play_mode.h"
#include "host/net/fake_transport.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation::Routines {
namespace {

using host::LogLevel;
using Reply = host::FakeTransport::Reply;

// The answer is fixed at construction: with false the wait is over when first asked, with true it
// never ends.
struct Flag final : host::WaitObject {
  bool keep;
  explicit Flag(bool k) : keep(k) {}
  bool KeepWaiting() override { return keep; }
};

host::Routine WaitsOnFlags(std::shared_ptr<int> steps) {
  ++*steps;
  co_yield std::make_shared<Flag>(false);  // already over: no frame lost
  ++*steps;
  // The routine stays here for good, so a count of 3 would mean that it ran past a wait that still
  // holds.
  co_yield std::make_shared<Flag>(true);
  ++*steps;
}

// The yield moves the exception to a later frame, out of the StartRoutine call.
host::Routine Throws() {
  co_yield host::NextFrame{};
  throw std::runtime_error("package routine failed");
}

class PackageRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Http::SetTransport(fake);
    host::Http::PollEachFrame(fx.host);
    // Request timeouts are measured on the host's clock, so a minute of waiting passes as fast as
    // the frames are stepped.
    fake->SetClock([this] { return fx.clocks().realtimeSinceStartup; });
  }
  void TearDown() override {
    // The transport's clock function captures this fixture, so the transport is taken out before
    // the fixture goes.
    host::Http::ResetTransport();
    // One test turns play mode off; the setting is global and would make CreateRuntime give stubs
    // in the tests after it.
    PlayMode::SetForTesting(true);
  }
  host::HeadlessHost fx;
  std::shared_ptr<host::FakeTransport> fake = std::make_shared<host::FakeTransport>();
};

TEST_F(PackageRunnerTest, RoutinesRunAndSatisfiedWaitsCostNoFrame) {
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  ASSERT_EQ(fx.host.RootObjects().size(), 1u);
  EXPECT_TRUE(fx.host.RootObjects()[0]->keptAcrossScenes());
  auto steps = std::make_shared<int>(0);
  auto routine = WaitsOnFlags(steps);
  runner->StartRoutine(routine);
  // Both steps happen inside StartRoutine: the first wait is already satisfied and the routine
  // runs straight on to the second.
  EXPECT_EQ(*steps, 2);
  // The second start is refused with a warning, and the running routine isn't advanced by it: the
  // count is still 2 below.
  runner->StartRoutine(routine);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning,
                               "Routine '" + routine.Text() + "' cannot be started, as it is already running."));
  runner->StopRoutine(routine);
  fx.Step(2);
  EXPECT_EQ(*steps, 2);
  runner->StopRoutine(routine);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning,
                               "Routine '" + routine.Text() + "' cannot be stopped, as it is not running."));
}

// Yielding a routine waits for it, so the exception arises one level below the routine that the
// runner was given.
host::Routine NestsThrows() { co_yield Throws(); }

TEST_F(PackageRunnerTest, ThrowingRoutineCanBeStartedAgain) {
  auto runner = RoutineRunner::CreateRuntime("Backend");
  // Thrown by the routine itself, or by a nested routine it waits for.
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    fx.logs.Clear();
    auto routine = nested ? NestsThrows() : Throws();
    runner->StartRoutine(routine);
    fx.Step(1);
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "package routine failed"));
    fx.logs.Clear();
    // The runner must have forgotten the routine after its exception, or this start would be
    // refused. The coroutine has nothing left to run, so it is over again at once and the stop
    // finds nothing to stop.
    runner->StartRoutine(routine);
    runner->StopRoutine(routine);
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "cannot be stopped"));
    EXPECT_FALSE(fx.logs.Contains(LogLevel::Warning, "cannot be started"));
  }
}

TEST_F(PackageRunnerTest, SecondInvokeOfAPendingActionIsRefused) {
  auto runner = RoutineRunner::CreateRuntime("Consent");
  std::vector<double> calls;
  host::Action action = [&] { calls.push_back(fx.clocks().time); };
  runner->Invoke(action, 0.5f, false);
  // The earlier schedule stands and the later one is dropped. Had the second been accepted, the
  // action would have run at 0.1, within the first 0.3 seconds.
  runner->Invoke(action, 0.1f, false);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Invoke 'Delegate' cannot be started, as it is already running."));
  EXPECT_TRUE(runner->IsInvoking(action));
  fx.Run(0.3);
  EXPECT_TRUE(calls.empty());
  fx.Run(0.3);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0], 0.5, 0.02);
  EXPECT_FALSE(runner->IsInvoking(action));

  runner->CancelInvoke(action);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Invoke 'Delegate' cannot be cancelled, as it is not running."));

  // Cancel, then a new schedule within the old wait: only the new one calls.
  runner->Invoke(action, 0.2f, false);
  runner->CancelInvoke(action);
  runner->Invoke(action, 0.4f, false);
  fx.Run(0.3);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(runner->IsInvoking(action));
  fx.Run(0.2);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PackageRunnerTest, RepeatingInvokeWithRateZeroRunsOncePerFrame) {
  auto runner = RoutineRunner::CreateRuntime("Watchdog");
  int calls = 0;
  host::Action action = [&] { ++calls; };
  runner->InvokeRepeating(action, 0, 0, true);
  // Four frames give four calls; scheduling makes none by itself.
  fx.Step(4);
  EXPECT_EQ(calls, 4);
  runner->CancelInvoke(action);
  fx.Step(2);
  EXPECT_EQ(calls, 4);

  host::Action throwing = [] { throw std::runtime_error("repeat failed"); };
  runner->InvokeRepeating(throwing, 0, 1, false);
  // The rate of 1 second would keep the schedule pending, but the exception ends it.
  fx.Step(2);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "repeat failed"));
  EXPECT_FALSE(runner->IsInvoking(throwing));
}

TEST_F(PackageRunnerTest, InvokeOnMainThreadFromAWorkerRunsAfterThePassAndAZeroWait) {
  auto runner = RoutineRunner::CreateRuntime("Consent");
  std::atomic<int> calls{0};
  std::thread::id where;
  // The join comes before the first step, so the request is already queued when the main thread
  // looks. The thread id needs no lock: the callback writes it on the main thread, which also
  // reads it.
  std::thread([&] {
    runner->InvokeOnMainThread([&] {
      where = std::this_thread::get_id();
      ++calls;
    });
  }).join();
  // The first frame takes the request from the queue and starts a wait of zero seconds; the call
  // follows in the second.
  fx.Step(1);
  EXPECT_EQ(calls.load(), 0);
  fx.Step(1);
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(PackageRunnerTest, IsInvokingFromAnotherThreadWhileTheMainThreadSchedules) {
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  host::Action action = [] {};
  std::atomic<bool> done{false};
  std::atomic<int> seen{0};
  // The reader polls without pause while the main thread adds and removes the entry 200 times. How
  // often it sees the action pending depends on thread timing, so that number isn't checked; the
  // test is about the overlapping access itself.
  std::thread reader([&] {
    while (!done.load()) seen += runner->IsInvoking(action) ? 1 : 0;
  });
  for (int i = 0; i < 200; ++i) {
    runner->Invoke(action, 0, false);
    fx.Step(1);
  }
  // The reader uses the runner and the action, so it has to be joined before they go out of scope.
  done = true;
  reader.join();
  EXPECT_FALSE(runner->IsInvoking(action));
}

TEST_F(PackageRunnerTest, WorkerStartsRunInOrderOnTheMainThread) {
  auto runner = RoutineRunner::CreateRuntime("Backend");
  auto steps = std::make_shared<int>(0);
  std::vector<host::Routine> routines;
  // A routine built with one yield counts twice, once when started and once a frame later.
  for (int i = 0; i < 20; ++i) routines.push_back(Steps(steps, 1));
  std::thread([&] {
    for (auto& r : routines) runner->StartRoutine(r);
    runner->StopRoutine(routines[0]);
  }).join();
  // Starting from the worker runs no step there, not even the first.
  EXPECT_EQ(*steps, 0);
  fx.Step(1);
  // The queued starts run first, in order, and bring the count to 20. The stop comes after them
  // and keeps the first routine from its second step, so the next frame adds 19.
  EXPECT_EQ(*steps, 20);
  fx.Step(1);
  EXPECT_EQ(*steps, 39);  // the first was stopped in the same pass
}

TEST_F(PackageRunnerTest, StubRunsNothingAndSaysNothing) {
  auto runner = RoutineRunner::CreateStub();
  auto steps = std::make_shared<int>(0);
  int calls = 0;
  // Without yields the routine would count once on being started, so a count of 0 shows that it
  // never began.
  runner->StartRoutine(Steps(steps, 0));
  runner->Invoke([&] { ++calls; }, 0, false);
  runner->Post("https://api.test/p", host::HttpForm{}, [&](bool, const std::string&) { ++calls; });
  fx.Step(5);
  runner->Release();
  EXPECT_EQ(*steps, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fake->Requests().empty());
  EXPECT_TRUE(fx.logs.Entries().empty());
}

TEST_F(PackageRunnerTest, OutsidePlayModeTheRuntimeFactoryGivesAStub) {
  // Set after the fixture's SetUp and put back in its TearDown.
  PlayMode::SetForTesting(false);
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning,
                               "The RoutineRunner will be Using a stub implementation, as we're not in play mode. If "
                               "you want to run the routines, use `CreateEditor` instead"));
  EXPECT_EQ(fx.host.RootObjects().size(), 0u);
}

TEST_F(PackageRunnerTest, ReleasedRunnerRefusesEveryOperationByName) {
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  host::Action action = [] {};
  // The long delay leaves an entry in the invoke table at the time of the release, which is looked
  // up again further down.
  runner->Invoke(action, 5, false);
  runner->Release();
  fx.logs.Clear();
  auto steps = std::make_shared<int>(0);
  runner->StartRoutine(Steps(steps, 0));
  runner->StopRoutine(Steps(steps, 0));
  runner->Invoke(action, 0, false);
  runner->InvokeRepeating(action, 0, 1, false);
  runner->InvokeOnMainThread(action);
  runner->CancelInvoke(action);
  runner->Post("https://api.test/p", host::HttpForm{}, nullptr);
  const std::string prefix = "IRoutineRunner is already destroyed when trying to ";
  // The names are those of the internal operations: Invoke, InvokeRepeating and InvokeOnMainThread
  // all end in InvokeInternal, and Post is refused when it starts its routine. The order follows
  // the calls above.
  EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
            (std::vector<std::string>{prefix + "StartRoutine", prefix + "StopRoutine", prefix + "InvokeInternal",
                                      prefix + "InvokeInternal", prefix + "InvokeInternal", prefix + "CancelInvoke",
                                      prefix + "StartRoutine"}));
  // The invoke table is kept across a release.
  EXPECT_TRUE(runner->IsInvoking(action));
  EXPECT_EQ(*steps, 0);
  fx.logs.Clear();
  // A second release does nothing but warn.
  runner->Release();
  EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
            std::vector<std::string>{"This `RoutineRunnerComponent` has already been destroyed!"});
}

TEST_F(PackageRunnerTest, PostCallsBackWithTheResultAndDisposesTheRequest) {
  struct Case {
    Reply reply;
    bool success;
    std::string text;
  };
  // On an HTTP error the text is the status line, followed by a colon and the body if there is
  // one; the 404 without a body ends after "Not Found". A failed connection gives the transport's
  // own message.
  const Case cases[] = {
      {Reply::Answer(200, "{\"ok\":1}"), true, "{\"ok\":1}"},
      {Reply::Answer(500, "oops"), false, "HTTP/1.1 500 Internal Server Error: oops"},
      {Reply::Answer(404), false, "HTTP/1.1 404 Not Found"},
      {Reply::Fail(host::HttpFailure::CannotResolve), false, "Cannot resolve destination host"},
  };
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fx.logs.Clear();
    fake->On("POST", "https://api.test/p", c.reply);
    host::HttpForm form;
    form.AddField("event", "start");
    std::vector<std::pair<bool, std::string>> results;
    runner->Post("https://api.test/p", form, [&](bool ok, const std::string& text) { results.emplace_back(ok, text); });
    fx.Step(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, c.success);
    EXPECT_EQ(results[0].second, c.text);
    // The text given to the callback is also logged as a warning, on failure alone.
    EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
              c.success ? std::vector<std::string>{} : std::vector<std::string>{c.text});
    EXPECT_EQ(fake->Requests().back().body, "event=start");
    EXPECT_EQ(fake->Requests().back().timeoutSeconds, 60);
    // The request must be gone from the transport once the callback has run.
    EXPECT_EQ(fake->ActiveCount(), 0u);
  }
}

TEST_F(PackageRunnerTest, PostToAHostThatNeverAnswersFailsAfterSixtySeconds) {
  auto runner = RoutineRunner::CreateRuntime("Analytics");
  fake->On("POST", "https://api.test/slow", Reply::Stall());
  std::vector<std::string> results;
  runner->Post("https://api.test/slow", host::HttpForm{}, [&](bool ok, const std::string& text) {
    EXPECT_FALSE(ok);
    results.push_back(text);
  });
  // The two runs bracket the 60 second limit: nothing at 59.5, the failure by 60.5.
  fx.Run(59.5);
  EXPECT_TRUE(results.empty());
  fx.Run(1);
  EXPECT_EQ(results, std::vector<std::string>{"Request timeout"});
}

TEST_F(PackageRunnerTest, ReleaseWhileItsObjectAwaitsDestroyStopsItsRoutinesAtOnce) {
  // The check takes over ownership, because it has to free the runner itself while the runner's
  // object still awaits its destruction at the end of the frame. The routine's step inside
  // StartRoutine is then the one step allowed.
  ExpectFreeingTheRunnerStopsItsRoutinesWhileItsObjectAwaitsDestroy(fx, RoutineRunner::CreateRuntime("Watchdog"));
}

}  // namespace
}  // namespace fernwake::foundation::Routines

/*
 * Checks the object that runs routines and delayed actions for code that is not itself a
 * component. Calls on the main thread take effect at once, while calls from other threads go to a
 * pending list that a later frame works off in order. The tests follow both paths through
 * starting, stopping, cancelling, throwing and release, and also cover the main thread dispatcher
 * and web requests. Warnings and errors are part of the contract, so many tests compare the log as
 * well. Workers are joined before the frame under test, except where concurrency itself is the
 * subject.
 */
#include "foundation/routines/routine_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "counting_routine.h"
#include "foundation/routines/action_invoker.h"
#include "foundation/routines/play_mode.h"
#include "host/net/fake_transport.h"
#include "host/testing/headless_host.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

// Succeeds in the starting call and fails one frame later, so the exception comes up during a
// frame and not inside StartRoutine.
host::Routine Throws(std::shared_ptr<int> steps) {
  ++*steps;
  co_yield host::NextFrame{};
  throw std::runtime_error("routine failed");
}

// Never yields, so the whole body runs in its first step. The thread id is written through a
// pointer that must stay valid until then.
host::Routine RecordThread(std::shared_ptr<std::vector<int>> order, int id, std::thread::id* thread) {
  order->push_back(id);
  if (thread != nullptr) *thread = std::this_thread::get_id();
  co_return;
}

class RoutineRunnerTest : public ::testing::Test {
 protected:
  // These switches are static and would carry over into the next test. Play mode is set back here
  // too, in case a test ends while it is off.
  void TearDown() override {
    ActionInvoker::ResetForTesting();
    PlayMode::SetForTesting(true);
  }
  host::HeadlessHost fx;
};

TEST_F(RoutineRunnerTest, StartRunsTheFirstStepInsideTheCallAndForgetsEndedRoutines) {
  RoutineRunner runner("GameRoutineRunner");
  ASSERT_EQ(fx.host.RootObjects().size(), 1u);
  EXPECT_EQ(fx.host.RootObjects()[0]->name, "GameRoutineRunner");
  EXPECT_TRUE(fx.host.RootObjects()[0]->keptAcrossScenes());

  auto steps = std::make_shared<int>(0);
  auto routine = Steps(steps, 2);
  runner.StartRoutine(routine);
  // One step runs inside the call and one in each of the two frames, which gives 3.
  EXPECT_EQ(*steps, 1);
  fx.Step(2);
  EXPECT_EQ(*steps, 3);
  EXPECT_TRUE(routine.Finished());

  // Gone from the map: an ended routine is entered, found ended and removed again, without a word.
  runner.StartRoutine(routine);
  auto none = Steps(steps, 0);
  runner.StartRoutine(none);
  runner.StartRoutine(none);
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(RoutineRunnerTest, SecondStartIsRefusedAndAStoppedRoutineContinuesWhenStartedAgain) {
  RoutineRunner runner("GameRoutineRunner");
  auto steps = std::make_shared<int>(0);
  auto routine = Steps(steps, 5);
  runner.StartRoutine(routine);
  runner.StartRoutine(routine);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Routine '" + routine.Text() + "' already started. Cannot start again."));
  // The refused start must not advance the routine either.
  EXPECT_EQ(*steps, 1);

  runner.StopRoutine(routine);
  fx.Step(3);
  EXPECT_EQ(*steps, 1);
  // Stopping keeps the routine's place, so starting it again goes on with step 2 and does not
  // begin anew.
  runner.StartRoutine(routine);
  EXPECT_EQ(*steps, 2);

  auto other = Steps(steps, 1);
  runner.StopRoutine(other);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "Routine '" + other.Text() + "' didn't start. Cannot stop it."));
}

host::Routine NestsThrows(std::shared_ptr<int> steps) { co_yield Throws(std::move(steps)); }

TEST_F(RoutineRunnerTest, ThrowingRoutineLeavesNoEntryBehind) {
  RoutineRunner runner("GameRoutineRunner");
  // Thrown by the routine itself, or by a nested routine it waits for.
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    fx.logs.Clear();
    auto steps = std::make_shared<int>(0);
    auto routine = nested ? NestsThrows(steps) : Throws(steps);
    runner.StartRoutine(routine);
    fx.Step(1);
    EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "routine failed"));
    fx.logs.Clear();
    // If the failed routine were still in the map, this start would warn that it had already
    // started.
    runner.StartRoutine(routine);
    EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 0u);
    // And stopping it says it is not running.
    runner.StopRoutine(routine);
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Warning, "didn't start"));
  }
}

TEST_F(RoutineRunnerTest, InvokesAndCancels) {
  RoutineRunner runner("GameRoutineRunner");
  int calls = 0;
  // Kept in a variable so that CancelInvoke can be given the same action that was scheduled.
  host::Action action = [&] { ++calls; };
  runner.Invoke(action, 0.5f, false);
  fx.Run(0.4);
  EXPECT_EQ(calls, 0);
  fx.Run(0.2);
  EXPECT_EQ(calls, 1);

  runner.Invoke(action, 0.5f, false);
  runner.CancelInvoke(action);
  fx.Run(1);
  EXPECT_EQ(calls, 1);

  host::Action never = [] {};
  // Cancelling an action that was never scheduled is silent, as the warning count at the end
  // confirms.
  runner.CancelInvoke(never);

  runner.InvokeRepeating(action, 0.1f, 0.1f, true);
  // Calls fall at 0.1, 0.2, 0.3, 0.4 and 0.5 seconds. Stopping at 0.55 leaves half an interval of
  // room for rounding.
  fx.Run(0.55);
  EXPECT_EQ(calls, 1 + 5);
  runner.CancelInvoke(action);
  fx.Run(1);
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(RoutineRunnerTest, ReleasedRunnerRefusesWorkAndDropsWhatWasQueued) {
  auto runner = std::make_unique<RoutineRunner>("GameRoutineRunner");
  auto steps = std::make_shared<int>(0);
  int calls = 0;
  host::Action action = [&] { ++calls; };
  // Calls from another thread only queue their work. No frame passes before the release, so both
  // entries are still pending when it comes.
  std::thread worker([&] {
    runner->StartRoutine(Steps(steps, 0));
    runner->Invoke(action, 0, false);
  });
  worker.join();
  runner->Release();
  fx.Step(3);
  EXPECT_EQ(*steps, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(fx.host.RootObjects().size(), 0u);

  fx.logs.Clear();
  runner->StartRoutine(Steps(steps, 0));
  runner->Invoke(action, 0, false);
  runner->InvokeRepeating(action, 0, 1, false);
  runner->StopRoutine(Steps(steps, 0));
  runner->CancelInvoke(action);
  // The full lists are compared, so they also show that StopRoutine and CancelInvoke log no
  // warning or error on a released runner.
  EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
            std::vector<std::string>{"RoutineRunner is already destroyed. Cannot start new coroutine."});
  EXPECT_EQ(fx.logs.Texts(LogLevel::Error),
            (std::vector<std::string>{"RoutineRunner is already destroyed. Cannot invoke.",
                                      "RoutineRunner is already destroyed. Cannot invoke-repeating."}));
  fx.logs.Clear();
  runner->Release();
  EXPECT_EQ(fx.logs.Texts(LogLevel::Warning),
            std::vector<std::string>{"This `RoutineRunnerComponent` has already been destroyed!"});
  runner.reset();
  fx.Step(1);
  EXPECT_EQ(*steps, 0);
}

TEST_F(RoutineRunnerTest, OutsidePlayModeEverythingIsSilentlyIgnored) {
  PlayMode::SetForTesting(false);
  RoutineRunner runner("Editor");
  // Play mode is off only while the runner is built. It stays inert after the switch is back on,
  // so the state at construction decides.
  PlayMode::SetForTesting(true);
  EXPECT_EQ(fx.host.RootObjects().size(), 0u);
  auto steps = std::make_shared<int>(0);
  runner.StartRoutine(Steps(steps, 0));
  runner.Invoke([] {}, 0, false);
  runner.StopRoutine(Steps(steps, 0));
  runner.Release();
  fx.Step(1);
  EXPECT_EQ(*steps, 0);
  EXPECT_TRUE(fx.logs.Entries().empty());
}

TEST_F(RoutineRunnerTest, StartsFromAWorkerThreadRunOnTheMainThreadInOrder) {
  RoutineRunner runner("ServerRoutineRunner");
  auto order = std::make_shared<std::vector<int>>();
  // Sized up front: each routine writes to its own element through a pointer, and growing the
  // vector would invalidate those pointers.
  std::vector<std::thread::id> threads(50);
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) runner.StartRoutine(RecordThread(order, i, &threads[i]));
  });
  worker.join();
  // The worker has finished, so an empty list proves that no routine ran on its thread.
  EXPECT_TRUE(order->empty());
  fx.Step(1);
  ASSERT_EQ(order->size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ((*order)[i], i);
    EXPECT_EQ(threads[i], std::this_thread::get_id());
  }
}

TEST_F(RoutineRunnerTest, WorkerStartAndStopWithinOneFrameStartThenStopInTheSamePass) {
  RoutineRunner runner("ServerRoutineRunner");
  auto steps = std::make_shared<int>(0);
  auto routine = Steps(steps, 5);
  int calls = 0;
  host::Action action = [&] { ++calls; };
  std::thread worker([&] {
    runner.StartRoutine(routine);
    runner.StopRoutine(routine);
    runner.Invoke(action, 0, false);
    runner.CancelInvoke(action);
  });
  worker.join();
  fx.Step(5);
  // One step and not zero: the queued start runs the first step before the queued stop is handled.
  // The lack of a warning shows that the stop found the routine started.
  EXPECT_EQ(*steps, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(fx.logs.Count(LogLevel::Warning), 0u);
}

TEST_F(RoutineRunnerTest, ConcurrentWorkersAndMainThreadFramesShareThePendingLists) {
  RoutineRunner runner("HavrelRoutineRunner");
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < 200; ++i) {
        // Each action has its own key, such as "2:17" for worker 2 and round 17, so no two of the
        // 600 share one.
        runner.Invoke(host::Action::Keyed(&runner, std::to_string(w) + ":" + std::to_string(i), [&] { ++calls; }), 0,
                      false);
      }
    });
  }
  while (calls.load() < 600 && !stop.load()) {
    fx.Step(1);
    // A lost action would keep the count below 600 for good; the frame limit turns that endless
    // loop into a failed check.
    if (fx.clocks().frameCount > 10000) stop = true;
  }
  for (auto& t : workers) t.join();
  fx.Step(3);
  // Fewer would mean a lost action, more would mean one that ran twice.
  EXPECT_EQ(calls.load(), 600);
}

// A routine started from the pending list may hand work to another thread and wait for it: the
// list's lock is not held while the routine runs.
host::Routine WaitsForAWorker(RoutineRunner* runner, std::shared_ptr<bool> handedOver) {
  std::promise<void> appended;
  auto done = appended.get_future();
  std::thread worker([&] {
    runner->StartRoutine(host::Routine());
    runner->Invoke([] {}, 1, false);
    appended.set_value();
  });
  // If the list's lock were held here, the worker could not append and this wait would never end.
  // The time limit lets the test fail instead of hanging.
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    worker.join();
    *handedOver = true;
  } else {
    worker.detach();  // deadlocked: the test fails below
  }
  co_return;
}

TEST_F(RoutineRunnerTest, DrainingDoesNotHoldTheListLockWhileTheRoutineRuns) {
  RoutineRunner runner("GameRoutineRunner");
  auto handedOver = std::make_shared<bool>(false);
  // Started from another thread on purpose: a start on the main thread would run the routine
  // directly and never go through the pending list.
  std::thread([&] { runner.StartRoutine(WaitsForAWorker(&runner, handedOver)); }).join();
  fx.Step(1);
  EXPECT_TRUE(*handedOver);
}

TEST_F(RoutineRunnerTest, DispatcherRunsActionsOnTheMainThreadOnALaterFrame) {
  MainThreadDispatcher::Initialize();
  int calls = 0;
  MainThreadDispatcher::InvokeOnMainThread([&] { ++calls; });
  // Even on the main thread the action does not run inside the call but on the next frame.
  EXPECT_EQ(calls, 0);
  fx.Step(1);
  EXPECT_EQ(calls, 1);

  std::thread::id where;
  std::atomic<int> workerCalls{0};
  std::thread([&] {
    MainThreadDispatcher::InvokeOnMainThread([&] {
      where = std::this_thread::get_id();
      ++workerCalls;
    });
  }).join();
  fx.Step(1);  // the pending pass schedules it
  // Work from another thread takes one frame more: the first frame moves it off the pending list,
  // the second runs it.
  EXPECT_EQ(workerCalls.load(), 0);
  fx.Step(1);
  EXPECT_EQ(workerCalls.load(), 1);
  EXPECT_EQ(where, std::this_thread::get_id());
  MainThreadDispatcher::ResetForTesting();
}

TEST_F(RoutineRunnerTest, ADispatcherFirstUsedFromAnotherThreadIsAnError) {
  // Clears what earlier use may have left, so that the worker's call really is the first one.
  MainThreadDispatcher::ResetForTesting();
  std::thread([] { MainThreadDispatcher::InvokeOnMainThread([] {}); }).join();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[MainThreadDispatcher] First used from a thread other than the main one"));
  MainThreadDispatcher::ResetForTesting();
  fx.logs.Clear();
  MainThreadDispatcher::Initialize();
  // The same call from a worker is accepted now, because the main thread initialized the
  // dispatcher first.
  std::thread([] { MainThreadDispatcher::InvokeOnMainThread([] {}); }).join();
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
  MainThreadDispatcher::ResetForTesting();
}

TEST_F(RoutineRunnerTest, WebRequestCallbackGetsTheRequestWhichIsThenDisposed) {
  auto fake = std::make_shared<host::FakeTransport>();
  fake->On("GET", "https://api.test/a", host::FakeTransport::Reply::Answer(200, "ok"));
  host::Http::SetTransport(fake);
  // Requests advance as frames pass, so fx.Step also drives the fake transport.
  host::Http::PollEachFrame(fx.host);
  RoutineRunner runner("ServerRoutineRunner");

  std::string text;
  auto request = host::HttpRequest::Get("https://api.test/a");
  runner.SendWebRequest(request, [&](const std::shared_ptr<host::HttpRequest>& r) {
    text = r->Text();
    // The callback may still read the response; disposal comes only after it returns.
    EXPECT_FALSE(r->Disposed());
  });
  fx.Step(3);
  EXPECT_EQ(text, "ok");
  EXPECT_TRUE(request->Disposed());

  auto throwing = host::HttpRequest::Get("https://api.test/a");
  // A throwing callback must not leak its request: the exception goes to the log and the request
  // is disposed all the same.
  runner.SendWebRequest(throwing, [](const std::shared_ptr<host::HttpRequest>&) {
    throw std::runtime_error("callback failed");
  });
  fx.Step(3);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "callback failed"));
  EXPECT_TRUE(throwing->Disposed());
  host::Http::ResetTransport();
}

TEST_F(RoutineRunnerTest, ReleaseWhileItsObjectAwaitsDestroyStopsItsRoutinesAtOnce) {
  ExpectFreeingTheRunnerStopsItsRoutinesWhileItsObjectAwaitsDestroy(
      fx, std::make_unique<RoutineRunner>("GameRoutineRunner"));
}

}  // namespace
}  // namespace fernwake::foundation

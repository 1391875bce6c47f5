/*
 * Checks when coroutine routines run, wait, stop and end under the host's frame loop. A routine
 * does nothing until it is started; the start runs it to its first yield, and later steps resume
 * it once its wait is over. The small coroutines here write to a trace, often stamped with frame
 * and phase, and the tests compare that trace with the expected order. Ownership is covered too:
 * routines started by a behaviour depend on that behaviour and its object staying active. The
 * trace is passed by pointer, so it must outlive each resumption.
 */
#include "host/routines/routine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/routines/async_op.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

using Trace = std::vector<std::string>;

// Builds text such as "resumed@5:Routines", meaning frame 5 in the Routines phase. Code that runs
// inside a start call made between steps is stamped Idle.
std::string Stamp(const std::string& tag) {
  const Host& h = Host::Get();
  return tag + "@" + std::to_string(h.clocks().frameCount) + ":" + ToString(h.Phase());
}

// A count of 2 takes three resumptions to finish: step0, step1, then the one that writes "end".
Routine Steps(Trace* trace, int count) {
  for (int i = 0; i < count; ++i) {
    trace->push_back("step" + std::to_string(i));
    co_yield NextFrame{};
  }
  trace->push_back("end");
}

Routine NoYield(int* ran) {
  ++*ran;
  // This statement is what makes the function a coroutine; with no yield in the body, nothing else
  // would.
  co_return;
}

class Runner : public Behaviour {};

TEST(Routine, TheFirstStepRunsInsideTheStartCall) {
  HeadlessHost fx;
  Trace t;
  Routine r = Steps(&t, 2);
  EXPECT_TRUE(t.empty()) << "making a routine runs nothing";
  fx.host.StartRoutine(r);
  EXPECT_EQ(t, (Trace{"step0"}));
  fx.Step();
  EXPECT_EQ(t, (Trace{"step0", "step1"}));
  fx.Step();
  EXPECT_TRUE(r.Finished());
  EXPECT_EQ(fx.host.RunningRoutines(), 0u);
  // One more frame after the end shows that nothing resumes again: the trace stays at step0, step1
  // and end.
  fx.Step();
  EXPECT_EQ(t.size(), 3u);

  int ran = 0;
  Routine quick = NoYield(&ran);
  fx.host.StartRoutine(quick);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(quick.Finished());
  EXPECT_FALSE(fx.host.IsRunningRoutine(quick)) << "a routine with no yield is gone when the start returns";
}

Routine WaitOnce(Trace* trace, Yield what) {
  co_yield what;
  trace->push_back(Stamp("resumed"));
}

// The count goes up before the comparison, so with until = 3 the first two polls keep waiting and
// the third lets go.
struct CountingWait : WaitObject {
  int polls = 0;
  int until = 0;
  bool KeepWaiting() override { return ++polls < until; }
};

TEST(Routine, EachWaitResumesInTheExpectedFrameAndPhase) {
  struct Case {
    const char* what;
    std::function<Yield()> wait;
    float timeScale;
    std::string expected;  // first resumption, frames of 0.1 s
  } cases[] = {
      {"next frame", [] { return NextFrame{}; }, 1, "resumed@1:Routines"},
      {"scaled seconds", [] { return Seconds{0.5}; }, 1, "resumed@5:Routines"},
      {"scaled seconds at half speed", [] { return Seconds{0.5}; }, 0.5f, "resumed@10:Routines"},
      {"real seconds at half speed", [] { return RealSeconds{0.5}; }, 0.5f, "resumed@5:Routines"},
      {"zero seconds wait a frame", [] { return Seconds{0}; }, 1, "resumed@1:Routines"},
      {"end of frame", [] { return EndOfFrame{}; }, 1, "resumed@1:EndOfFrame"},
      {"empty wait object", [] { return std::shared_ptr<WaitObject>(); }, 1, "resumed@1:Routines"},
      {"a nested routine with no yield", [] { return Routine(); }, 1, "resumed@0:Idle"},
  };
  // At half speed a 0.1 s frame adds 0.05 s of scaled time, so 0.5 s takes 10 frames, while real
  // time still needs 5.
  for (const Case& c : cases) {
    HeadlessHost fx(0.1f);
    fx.host.SetTimeScale(c.timeScale);
    Trace t;
    fx.host.StartRoutine(WaitOnce(&t, c.wait()));
    // The limit of 20 frames turns a wait that never ends into a failed check instead of a hang.
    // The nested routine with no yield has already resumed inside the start call, so its loop
    // makes no step.
    for (int i = 0; i < 20 && t.empty(); ++i) fx.Step();
    ASSERT_EQ(t.size(), 1u) << c.what;
    EXPECT_EQ(t[0], c.expected) << c.what;
  }
}

TEST(Routine, AWaitObjectIsPolledOncePerFrameFromTheNextFrameOn) {
  HeadlessHost fx;
  Trace t;
  auto wait = std::make_shared<CountingWait>();
  wait->until = 3;
  fx.host.StartRoutine(WaitOnce(&t, wait));
  EXPECT_EQ(wait->polls, 0);
  fx.Step(2);
  EXPECT_EQ(wait->polls, 2);
  EXPECT_TRUE(t.empty());
  // The third frame polls for the last time and resumes the routine. The fourth must not poll
  // again, so the count stays at 3.
  fx.Step(2);
  EXPECT_EQ(wait->polls, 3);
  EXPECT_EQ(t, (Trace{"resumed@3:Routines"}));
}

TEST(Routine, AnAsyncOperationResumesInTheRoutinePhaseOfTheFrameItIsDone) {
  HeadlessHost fx;
  Trace t;
  auto op = std::make_shared<AsyncOp>();
  int completed = 0;
  op->Completed.Subscribe([&](AsyncOp& done) { completed += done.IsDone() ? 1 : 0; });
  // The poller completes the operation in frame 3 and the routine resumes in that same frame, so
  // pollers have to run before the routine phase.
  fx.host.AddAsyncPoller([&] {
    op->SetProgress(op->Progress() + 0.25f);
    if (fx.clocks().frameCount == 3) op->Complete();
  });
  fx.host.StartRoutine(WaitOnce(&t, op));
  fx.Step(2);
  EXPECT_FLOAT_EQ(op->Progress(), 0.5f);
  EXPECT_TRUE(t.empty());
  fx.Step(2);
  EXPECT_EQ(t, (Trace{"resumed@3:Routines"}));
  EXPECT_EQ(completed, 1);
  // The poller also ran in the fourth frame and tried to add another 0.25; the finished operation
  // ignored it.
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f) << "a done operation keeps its final progress";
}

TEST(Routine, TimedWaitsAcrossBackgroundAndForeground) {
  HeadlessHost fx(0.5f);
  Trace t;
  fx.host.StartRoutine(WaitOnce(&t, RealSeconds{10}).Named("real"));
  fx.host.StartRoutine(WaitOnce(&t, Seconds{10}).Named("scaled"));
  fx.Step();
  fx.Background(60);
  fx.Step();
  // Real time ran on while away; the frame clock did not.
  EXPECT_EQ(t, (Trace{"resumed@2:Routines"}));
  // Two steps of 0.5 s plus 8.5 s make 9.5 s, just short of the scaled wait. The next step reaches
  // 10 s, so the minute in the background added nothing to scaled time.
  fx.Run(8.5);  // scaled time 9.5 s
  EXPECT_EQ(t.size(), 1u);
  fx.Step();
  EXPECT_EQ(t.size(), 2u);
}

Routine Child(Trace* trace) {
  trace->push_back(Stamp("child start"));
  co_yield NextFrame{};
  trace->push_back(Stamp("child end"));
}

Routine Parent(Trace* trace) {
  trace->push_back(Stamp("parent start"));
  // Yielding a routine starts it at once, within the same call, and holds the parent until it
  // ends.
  co_yield Child(trace);
  trace->push_back(Stamp("parent resumed"));
  co_yield NextFrame{};
  trace->push_back(Stamp("parent end"));
}

TEST(Routine, ANestedRoutineRunsToItsEndThenResumesItsParentInTheSamePhase) {
  HeadlessHost fx;
  Trace t;
  fx.host.StartRoutine(Parent(&t));
  fx.Step(3);
  // "child end" and "parent resumed" carry the same frame and phase: handing control back to the
  // parent costs no extra frame.
  EXPECT_EQ(t, (Trace{"parent start@0:Idle", "child start@0:Idle", "child end@1:Routines",
                      "parent resumed@1:Routines", "parent end@2:Routines"}));
}

TEST(Routine, AStoppedRoutineNeverResumesAndStartingItAgainContinuesIt) {
  HeadlessHost fx(0.1f);
  Trace t;
  // The handle is kept because the coroutine's position lives with the routine, not with the
  // host's list; that is what lets a later start go on from step2.
  Routine r = Steps(&t, 5);
  fx.host.StartRoutine(r);
  fx.Step();
  EXPECT_TRUE(fx.host.StopRoutine(r));
  EXPECT_FALSE(fx.host.StopRoutine(r)) << "not running any more";
  fx.Step(5);
  EXPECT_EQ(t, (Trace{"step0", "step1"}));

  fx.host.StartRoutine(r);  // continues after its last yield, inside the call
  EXPECT_EQ(t, (Trace{"step0", "step1", "step2"}));
  fx.Step();
  EXPECT_EQ(t.back(), "step3");
}

TEST(Routine, AStopMidWaitDropsTheWaitAndTheNestedRoutine) {
  HeadlessHost fx;
  Trace t;
  Routine timed = WaitOnce(&t, Seconds{0.05});
  Routine nested = Parent(&t);
  fx.host.StartRoutine(timed);
  fx.host.StartRoutine(nested);
  fx.host.StopRoutine(timed);
  // At this point the child is the one waiting, so stopping the parent has to drop the child as
  // well.
  fx.host.StopRoutine(nested);
  fx.Run(1);
  EXPECT_EQ(t, (Trace{"parent start@0:Idle", "child start@0:Idle"}));
}

Routine Throws(Trace* trace) {
  trace->push_back("before");
  co_yield NextFrame{};
  // The throw comes after a yield, so it happens while a frame is resuming routines and not inside
  // the start call.
  throw std::runtime_error("routine failed");
}

TEST(Routine, AnExceptionEndsTheRoutineAndIsLogged) {
  HeadlessHost fx;
  Trace t;
  Routine bad = Throws(&t);
  fx.host.StartRoutine(bad);
  fx.host.StartRoutine(Steps(&t, 3));
  // The healthy routine needs three steps after its start to reach "end", so four are enough to
  // show that the failure did not disturb it.
  fx.Step(4);
  EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 1u);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "routine failed"));
  EXPECT_TRUE(bad.Finished());
  EXPECT_FALSE(fx.host.IsRunningRoutine(bad));
  EXPECT_EQ(t.back(), "end") << "other routines go on";
  fx.host.StartRoutine(bad);  // an ended routine starts and ends at once
  EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 1u);
}

// Drives the inner routine by hand: MoveNext runs it to its next yield and Current hands that
// yield to the host. The routine is taken by value so that the coroutine's own frame holds it
// between resumptions; a reference to the temporary passed in would dangle.
Routine Wrap(Routine inner, Trace* trace) {
  while (inner.MoveNext()) co_yield inner.Current();
  trace->push_back(Stamp("wrapper end"));
}

TEST(Routine, AWrapperThatPassesOnItsInnerYieldsWaitsExactlyLikeIt) {
  HeadlessHost fx(0.1f);
  Trace t;
  fx.host.StartRoutine(Wrap(WaitOnce(&t, Seconds{0.3}), &t));
  fx.host.StartRoutine(Wrap(Parent(&t), &t));
  fx.Step(3);
  // Each "wrapper end" has the same stamp as the last entry of its inner routine, so wrapping adds
  // no frame. The 0.3 s wait ends in frame 3 at 0.1 s per frame.
  EXPECT_EQ(t, (Trace{"parent start@0:Idle", "child start@0:Idle", "child end@1:Routines",
                      "parent resumed@1:Routines", "parent end@2:Routines", "wrapper end@2:Routines",
                      "resumed@3:Routines", "wrapper end@3:Routines"}));

  // The inner routine's exception goes through the wrapper and is logged once.
  Routine inner = Throws(&t);
  fx.host.StartRoutine(Wrap(inner, &t));
  fx.Step(2);
  EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 1u);
  EXPECT_TRUE(inner.Finished());
}

class Starter : public Behaviour {
 public:
  Routine started;
  // Empty by default, which makes creation do nothing extra. A test that uses it sets it while the
  // object is inactive, before creation has run.
  std::function<void()> onCreate;

 protected:
  void OnCreate() override {
    if (onCreate) onCreate();
  }
};

TEST(Routine, ABehavioursRoutinesStopWhenItIsDisabledOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(GameObject&, Starter&)> stop;
  } cases[] = {
      {"disabled", [](GameObject&, Starter& s) { s.SetEnabled(false); }},
      {"object deactivated", [](GameObject& o, Starter&) { o.SetActive(false); }},
      {"parent deactivated", [](GameObject& o, Starter&) { o.Parent()->SetActive(false); }},
      {"destroyed", [](GameObject&, Starter& s) { DestroyNow(s); }},
      {"object destroyed at frame end", [](GameObject& o, Starter&) { Destroy(o); }},
  };
  for (const Case& c : cases) {
    HeadlessHost fx;
    Trace t;
    GameObject& parent = GameObject::Create("parent");
    // The object gets a parent so that one case can deactivate it from above.
    GameObject& o = GameObject::Create("o", &parent);
    Starter& s = o.Add<Starter>();
    Routine r = Steps(&t, 10);
    ASSERT_TRUE(s.StartRoutine(r));
    EXPECT_EQ(s.RunningRoutines(), 1u);
    c.stop(o, s);
    fx.Step(3);
    // Destroy takes effect at the end of the frame, so that case still gets step1 in the first
    // step, making two entries. The other cases stop at once and keep just step0. Wrapping the
    // name in std::string compares text; two char pointers would compare addresses.
    EXPECT_EQ(t.size(), c.what == std::string("object destroyed at frame end") ? 2u : 1u) << c.what;
    EXPECT_FALSE(fx.host.IsRunningRoutine(r, &s)) << c.what;
  }
}

TEST(Routine, AnInactiveOrDisabledBehaviourRefusesToStartRoutines) {
  HeadlessHost fx;
  Trace t;
  GameObject& o = GameObject::Create("idle");
  Starter& s = o.Add<Starter>();
  s.SetEnabled(false);
  EXPECT_FALSE(s.StartRoutine(Steps(&t, 1)));
  s.SetEnabled(true);
  o.SetActive(false);
  EXPECT_FALSE(s.StartRoutine(Steps(&t, 1)));
  // A refused start must not run even the first step, although a normal start would run it inside
  // the call.
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, "the object 'idle'"));

  // While being created on an active object, it may start them.
  GameObject& live = GameObject::Create("live");
  Starter* created = nullptr;
  Starter& other = live.Add<Starter>();
  (void)other;
  GameObject& next = GameObject::Create("next");
  // Deactivating the object before adding the behaviour holds creation back until SetActive(true),
  // which leaves time to install the hook.
  next.SetActive(false);
  Starter& pending = next.Add<Starter>();
  pending.onCreate = [&] { created = &pending; pending.StartRoutine(Steps(&t, 1)); };
  next.SetActive(true);
  EXPECT_EQ(created, &pending);
  EXPECT_EQ(t, (Trace{"step0"}));
}

TEST(Routine, TheStopHandlerRunsAtEveryStopInnermostFirstButNotAtTheEnd) {
  HeadlessHost fx;
  Trace t;
  Trace stops;
  Routine child = Steps(&t, 5);
  child.OnStopped([&] { stops.push_back("child"); });
  // The child is a parameter, not a capture. Parameters are copied into the coroutine's frame,
  // while captures live in the lambda object, a temporary that is gone after this statement.
  Routine parent = [](Routine inner) -> Routine { co_yield inner; }(child);
  parent.OnStopped([&] { stops.push_back("parent"); });
  fx.host.StartRoutine(parent);
  fx.host.StopRoutine(parent);
  EXPECT_EQ(stops, (Trace{"child", "parent"}));
  fx.host.StopRoutine(parent);  // not running: no second call
  EXPECT_EQ(stops.size(), 2u);

  GameObject& o = GameObject::Create("o");
  Starter& s = o.Add<Starter>();
  Routine owned = Steps(&t, 5);
  owned.OnStopped([&] { stops.push_back("owned"); });
  ASSERT_TRUE(s.StartRoutine(owned));
  // Disabling the owner stops its routines, so the handler runs just as it does for an explicit
  // stop.
  s.SetEnabled(false);
  EXPECT_EQ(stops.back(), "owned");

  Routine ends = Steps(&t, 1);
  ends.OnStopped([&] { stops.push_back("ends"); });
  fx.host.StartRoutine(ends);
  fx.Step(3);
  // The routine ran to its end, so its handler stayed silent: the three entries are still child,
  // parent and owned.
  EXPECT_EQ(stops.size(), 3u);
}

TEST(Routine, TextNamesTheRoutine) {
  Trace t;
  Routine r = Steps(&t, 1);
  EXPECT_EQ(r.Text(), "Routine#" + std::to_string(r.Id()));
  r.Named("Fade");
  EXPECT_EQ(r.Text(), "Routine#" + std::to_string(r.Id()) + "(Fade)");
  // A copied routine is another handle to the same coroutine and compares equal; a second call of
  // the same function makes a different one.
  Routine copy = r;
  EXPECT_TRUE(copy == r);
  EXPECT_FALSE(Steps(&t, 1) == r);
  // A default-made routine has no body: it counts as finished and advancing it reports that
  // nothing is left.
  EXPECT_TRUE(Routine().Finished());
  EXPECT_FALSE(Routine().MoveNext());
}

// Waits given as doubles past the float range (a "never" sentinel, say) must not be an undefined
// conversion; constant evaluation would refuse one.
TEST(Routine, WaitsBeyondTheFloatRangeWaitForeverOrNotAtAll) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  static_assert(Seconds{1e300}.seconds == inf);
  static_assert(RealSeconds{-1e300}.seconds == -inf);
  static_assert(Seconds{0.25}.seconds == 0.25f);

  HeadlessHost fx;
  Trace t;
  // The lambda captures nothing and takes its inputs as parameters, so they stay with each
  // coroutine across its waits.
  auto body = [](Trace* trace, double seconds) -> Routine {
    co_yield Seconds{seconds};
    trace->push_back("resumed");
  };
  fx.host.StartRoutine(body(&t, 1e300));
  fx.Step(3);
  EXPECT_TRUE(t.empty());
  // A wait of minus infinity is already over, yet it still resumes in the next frame, as a wait of
  // zero seconds does.
  fx.host.StartRoutine(body(&t, -1e300));
  fx.Step(1);
  EXPECT_EQ(t, (Trace{"resumed"}));
}

}  // namespace
}  // namespace host

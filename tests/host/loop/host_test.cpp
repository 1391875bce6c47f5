/*
 * Drives the host frame by frame and compares what ran, and in which order, with an expected
 * trace. Recording behaviours, routines, pollers and a canvas element append words to one shared
 * list, which a test clears after its setup so that only the step under test remains. The tests
 * cover the phases of a frame, the clocks, going to the background and back, quitting, and pollers
 * that change the list they run from.
 */
#include "host/loop/host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"

namespace host {
namespace {

using Trace = std::vector<std::string>;

// Appends one word per lifecycle callback to a trace that belongs to the test. Two recorders on
// one trace show up as repeated words, with nothing to tell them apart.
class Recorder : public Behaviour {
 public:
  explicit Recorder(Trace* trace) : trace_(trace) {}
  Trace* trace_;

 protected:
  void OnCreate() override { trace_->push_back("create"); }
  void OnEnable() override { trace_->push_back("enable"); }
  void OnFirstFrame() override { trace_->push_back("first"); }
  void OnFrame() override { trace_->push_back("frame"); }
  void OnLateFrame() override { trace_->push_back("late"); }
  void OnDisable() override { trace_->push_back("disable"); }
  void OnDestroy() override { trace_->push_back("destroy"); }
  void OnAppPause(bool p) override { trace_->push_back(p ? "pause(true)" : "pause(false)"); }
  void OnAppFocus(bool f) override { trace_->push_back(f ? "focus(true)" : "focus(false)"); }
  void OnAppQuit() override { trace_->push_back("quit"); }
};

// Yields before it first writes, so starting the routine adds nothing to the trace; an entry
// appears when the host resumes it, naming the phase that did so. The tag is taken by value
// because the coroutine outlives the call, and a reference to the caller's temporary string would
// dangle.
Routine EveryFrame(Trace* trace, std::string tag, bool endOfFrame) {
  for (;;) {
    if (endOfFrame) {
      co_yield EndOfFrame{};
    } else {
      co_yield NextFrame{};
    }
    trace->push_back(tag + "@" + ToString(Host::Get().Phase()));
  }
}

// A canvas element that notes the phase its graphic rebuild runs in.
struct CanvasProbe : ICanvasElement {
  Trace* trace;
  explicit CanvasProbe(Trace* t) : trace(t) {}
  void Rebuild(CanvasUpdate) override { trace->push_back(std::string("canvas@") + ToString(Host::Get().Phase())); }
  Transform* elementTransform() const override { return nullptr; }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override { return false; }
};

TEST(HostFrame, PhasesRunInTheDocumentedOrder) {
  HeadlessHost fx;
  Trace trace;
  int64_t frameSeenByPoller = -1;
  CanvasProbe probe(&trace);
  // The poller registers the probe again in each frame, and the rebuild shows up later in that
  // same frame, in the canvas phase. One registration gives one rebuild, which is why the second
  // frame's trace has a canvas entry too.
  fx.host.AddAsyncPoller([&] {
    frameSeenByPoller = fx.host.clocks().frameCount;
    trace.push_back(std::string("async@") + ToString(fx.host.Phase()));
    CanvasUpdateRegistry::RegisterForGraphicRebuild(probe);
  });
  GameObject& object = GameObject::Create("recorder");
  Recorder& recorder = object.Add<Recorder>(&trace);
  recorder.StartRoutine(EveryFrame(&trace, "routine", false));
  recorder.StartRoutine(EveryFrame(&trace, "eof", true));
  GameObject& doomed = GameObject::Create("doomed");
  doomed.Add<Recorder>(&trace);
  // Drops the create and enable entries, which were written as soon as the recorders were added.
  trace.clear();

  Destroy(doomed);
  fx.Step();
  EXPECT_EQ(frameSeenByPoller, 1) << "the clocks advance before the async operations";
  // The doomed recorder is started in this frame too: it is destroyed only at the end of it.
  const Trace expected = {"async@AsyncOps", "first", "first", "frame", "frame", "routine@Routines", "late", "late",
                          "canvas@CanvasUpdate", "eof@EndOfFrame", "disable", "destroy"};
  EXPECT_EQ(trace, expected);

  trace.clear();
  fx.Step();
  // "first" does not come back, since a behaviour has its first frame once, and the single "frame"
  // and "late" belong to the recorder that is left.
  const Trace second = {"async@AsyncOps", "frame", "routine@Routines", "late", "canvas@CanvasUpdate",
                        "eof@EndOfFrame"};
  EXPECT_EQ(trace, second);
}

TEST(HostFrame, ClocksFollowTheDeltaAndTheTimeScale) {
  HeadlessHost fx(0.1f);
  fx.Step(10);
  EXPECT_EQ(fx.clocks().frameCount, 10);
  EXPECT_NEAR(fx.clocks().time, 1.0, 1e-6);
  // The scale applies from here on and does not touch time already counted: ten frames of 0.1 gave
  // 1.0, ten more at half speed add 0.5, so scaled time is 1.5 while unscaled time is 2.0.
  fx.host.SetTimeScale(0.5f);
  fx.Step(10);
  EXPECT_FLOAT_EQ(fx.clocks().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(fx.clocks().unscaledDeltaTime, 0.1f);
  EXPECT_NEAR(fx.clocks().time, 1.5, 1e-6);
  EXPECT_NEAR(fx.clocks().unscaledTime, 2.0, 1e-6);
  EXPECT_NEAR(fx.clocks().realtimeSinceStartup, 2.0, 1e-6);
  // At scale zero frames still run, but scaled time stands still.
  fx.host.SetTimeScale(0.0f);
  fx.Step();
  EXPECT_EQ(fx.clocks().deltaTime, 0.0f);
  EXPECT_NEAR(fx.clocks().time, 1.5, 1e-6);
}

TEST(HostFrame, DefaultDeltaIsOneOverTheTargetFrameRate) {
  HeadlessHost fx;
  fx.host.Tick();
  EXPECT_FLOAT_EQ(fx.clocks().unscaledDeltaTime, 1.0f / 60.0f);
  fx.host.SetTargetFrameRate(30);
  fx.host.Tick();
  EXPECT_FLOAT_EQ(fx.clocks().unscaledDeltaTime, 1.0f / 30.0f);
}

// A bad delta counts as zero: the frame still runs and is counted, but time does not move. A
// refused setting leaves the old value in place.
TEST(HostFrame, BadDeltasAndSettingsAreLoggedAndDoNoHarm) {
  HeadlessHost fx;
  const float bad[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (float dt : bad) {
    fx.host.Tick(dt);
    EXPECT_EQ(fx.clocks().unscaledDeltaTime, 0.0f) << dt;
  }
  EXPECT_EQ(fx.clocks().frameCount, 3);
  EXPECT_EQ(fx.clocks().time, 0.0);
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 3u);

  fx.host.SetTimeScale(-2.0f);
  fx.host.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(fx.clocks().timeScale, 1.0f);
  fx.host.SetTargetFrameRate(0);
  EXPECT_EQ(fx.host.TargetFrameRate(), 60);
  fx.host.AdvanceWhileAway(-5);
  EXPECT_EQ(fx.clocks().realtimeSinceStartup, 0.0);
  // Three errors from the deltas plus one from each of the four refused calls above.
  EXPECT_EQ(fx.logs.Count(LogLevel::Error), 7u);
}

TEST(HostBackground, FocusThenPauseAndBackWithFramesFrozenWhileAway) {
  HeadlessHost fx(0.5f);
  Trace trace;
  GameObject::Create("r").Add<Recorder>(&trace);
  fx.Step(2);
  // Two frames of 0.5 have run, so the clocks stand at 1.0 when the app goes away.
  trace.clear();

  fx.host.EnterBackground();
  EXPECT_TRUE(fx.host.InBackground());
  EXPECT_FALSE(fx.host.Tick(0.5f)) << "no frames run in the background";
  // Time away goes to the realtime clock alone: it reads 1 + 100 = 101, while the frame count and
  // the other two clocks stay put.
  fx.host.AdvanceWhileAway(100);
  EXPECT_EQ(fx.clocks().frameCount, 2);
  EXPECT_NEAR(fx.clocks().time, 1.0, 1e-9);
  EXPECT_NEAR(fx.clocks().unscaledTime, 1.0, 1e-9);
  EXPECT_NEAR(fx.clocks().realtimeSinceStartup, 101.0, 1e-9);
  fx.host.EnterBackground();  // already away: nothing
  fx.host.ReturnToForeground();
  fx.host.ReturnToForeground();  // already back: nothing
  const Trace expected = {"focus(false)", "pause(true)", "pause(false)", "focus(true)"};
  EXPECT_EQ(trace, expected);

  // The first frame back has its own delta, not the time away.
  fx.Step();
  EXPECT_EQ(fx.clocks().frameCount, 3);
  EXPECT_FLOAT_EQ(fx.clocks().unscaledDeltaTime, 0.5f);
  EXPECT_FLOAT_EQ(fx.clocks().deltaTime, 0.5f);
  EXPECT_NEAR(fx.clocks().time, 1.5, 1e-9);
  EXPECT_NEAR(fx.clocks().realtimeSinceStartup, 101.5, 1e-9);
}

TEST(HostQuit, QuitCallbacksThenTearDownAndNoMoreFrames) {
  HeadlessHost fx;
  Trace trace;
  GameObject& kept = GameObject::Create("kept");
  Ref<Recorder> recorder = &kept.Add<Recorder>(&trace);
  // Being kept across scenes does not spare an object from the quit, which disables and destroys
  // it like the rest. The reference then reads as empty, and a second Quit adds nothing to the
  // trace.
  KeepAcrossScenes(kept);
  fx.Step();
  trace.clear();
  fx.host.Quit();
  const Trace expected = {"quit", "disable", "destroy"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(fx.host.HasQuit());
  EXPECT_FALSE(recorder);
  EXPECT_FALSE(fx.host.Tick());
  fx.host.Quit();
  EXPECT_EQ(trace.size(), 3u);
}

class Quitter : public Behaviour {
 public:
  explicit Quitter(Trace* trace) : trace_(trace) {}

 protected:
  // Inside a frame Quit only leaves a request: control comes straight back here, the late phase
  // still runs, and the quit callback follows at the end of the frame.
  void OnFrame() override {
    Host::Get().Quit();
    trace_->push_back("asked");
  }
  void OnLateFrame() override { trace_->push_back("late"); }
  void OnAppQuit() override { trace_->push_back("quit"); }

 private:
  Trace* trace_;
};

TEST(HostQuit, QuitAskedDuringAFrameHappensAtItsEnd) {
  HeadlessHost fx;
  Trace trace;
  GameObject::Create("q").Add<Quitter>(&trace);
  // The tick that carries out the quit still returns true, because its frame ran.
  EXPECT_TRUE(fx.host.Tick());
  const Trace expected = {"asked", "late", "quit"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(fx.host.HasQuit());
}

TEST(HostPollers, RunEachFrameInOrderAndStopOnceRemoved) {
  HeadlessHost fx;
  Trace trace;
  // Declared before the first poller, which captures it by reference: the id is filled in further
  // down, before any frame runs.
  int second = 0;
  const int first = fx.host.AddAsyncPoller([&] {
    trace.push_back("a");
    fx.host.RemoveAsyncPoller(second);  // removed before its turn this frame
  });
  second = fx.host.AddAsyncPoller([&] { trace.push_back("b"); });
  int self = 0;
  self = fx.host.AddAsyncPoller([&] {
    trace.push_back("c");
    fx.host.RemoveAsyncPoller(self);  // a poller may remove itself while it runs
  });
  fx.host.AddAsyncPoller([&] { throw std::runtime_error("poller failed"); });
  fx.Step(2);
  // The first frame gives "a" and "c", as "b" is removed before its turn and "c" removes itself
  // after writing. The second gives "a" alone. The failing poller stays registered and throws in
  // both frames.
  EXPECT_EQ(trace, (Trace{"a", "c", "a"}));
  EXPECT_EQ(fx.logs.Count(LogLevel::Exception), 2u) << "a failing poller is logged each frame";
  fx.host.RemoveAsyncPoller(first);
  fx.Step();
  EXPECT_EQ(trace.size(), 3u);
  // An empty function is not registered, and the answer is 0 in place of an id.
  EXPECT_EQ(fx.host.AddAsyncPoller(nullptr), 0);
}

// Quit asked for from a pause callback runs under it: the behaviour that asked is still there when
// the call returns to it, and a quit callback that asks again is part of the same quit.
class PauseQuitter : public Behaviour {
 public:
  explicit PauseQuitter(Trace* trace) : trace_(trace) {}

 protected:
  void OnAppPause(bool paused) override {
    // The callback also runs on the way back with false, which must not ask for a quit.
    if (!paused) return;
    Host::Get().Quit();
    // Reads a member on purpose: the object has already had its destroy callback by now, and its
    // memory must still be there.
    trace_->push_back("back in " + name_);
  }
  void OnAppQuit() override {
    trace_->push_back("quit");
    Host::Get().Quit();
  }
  void OnDestroy() override { trace_->push_back("destroy"); }

 private:
  Trace* trace_;
  std::string name_ = "pause";
};

TEST(HostQuit, QuitFromAPauseOrAQuitCallbackIsOneQuit) {
  HeadlessHost fx;
  Trace trace;
  GameObject::Create("q").Add<PauseQuitter>(&trace);
  fx.Step();
  fx.host.EnterBackground();
  // Outside a frame the quit runs at once, inside the pause callback, so "destroy" comes before
  // "back in pause". One "quit" shows that the nested request did not start a second round.
  EXPECT_EQ(trace, (Trace{"quit", "destroy", "back in pause"}));
  EXPECT_TRUE(fx.host.HasQuit());
  fx.host.ReturnToForeground();
  EXPECT_FALSE(fx.host.Tick());
}

}  // namespace
}  // namespace host

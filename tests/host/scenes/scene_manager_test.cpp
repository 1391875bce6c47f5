/*
 * Drives scene loads and unloads frame by frame through a headless host and checks what the scene
 * manager shows after each step. Requests only queue work: a test asks for an operation, calls
 * Step, then reads the operation, the scene list and the trace. A load climbs to 0.9, waits there
 * until activation is allowed, and then builds its scene, runs the callbacks and raises the loaded
 * event. Each test makes its own host first, so it begins with the one scene named Start.
 */
#include "host/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "support/lifecycle_recorder.h"

namespace host {
namespace {

using testing::Recorder;
using testing::Trace;

// A scene with a root holding a recorder and a child holding another.
void RegisterRecorded(const std::string& name, Trace* trace, int framesTo90 = 3) {
  // The builder takes the trace pointer by value and runs in a later frame, so the trace must
  // outlive the load. Its two notes frame the build, which shows whether a callback ran before the
  // tree was complete.
  SceneManager::Register(
      name,
      [name, trace] {
        trace->push_back("build " + name);
        GameObject& root = GameObject::Create(name + "-root");
        root.Add<Recorder>(trace, name + "-root", false);
        GameObject::Create(name + "-child", &root).Add<Recorder>(trace, name + "-child", false);
        trace->push_back("built " + name);
      },
      LoadProfile{framesTo90});
}

TEST(SceneLoad, ProgressWaitsAt90UntilActivationIsAllowed) {
  HeadlessHost fx;
  Trace trace;
  RegisterRecorded("Game", &trace);
  int loadedEvents = 0;
  // Starts as true, so that finding it false later proves the handler ran and saw an unfinished
  // operation.
  bool doneWhenRaised = true;
  std::shared_ptr<SceneLoadOp> op = SceneManager::LoadAsync("Game", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  auto onLoaded = [&](Scene scene, LoadSceneMode mode) {
    ++loadedEvents;
    doneWhenRaised = op->IsDone();
    EXPECT_EQ(scene.name(), "Game");
    EXPECT_EQ(mode, LoadSceneMode::Additive);
  };
  SceneManager::sceneLoaded().Subscribe(Delegate<void(Scene, LoadSceneMode)>(onLoaded));
  // Must be set before the steps, or the load would activate as soon as it is ready.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->Progress(), 0.0f) << "nothing happens inside the request";

  // One row for each step. With three frames to 90 the progress climbs by 0.9 / 3 = 0.3 a frame,
  // stays at 0.9 for as long as activation is refused, and jumps to 1.0 together with the new
  // scene, which raises the count from 1 to 2.
  struct Frame {
    bool allowBefore;
    float progress;
    bool done;
    int scenes;
  } frames[] = {
      {false, 0.3f, false, 1}, {false, 0.6f, false, 1}, {false, 0.9f, false, 1},
      {false, 0.9f, false, 1}, {false, 0.9f, false, 1},  // held back
      {true, 1.0f, true, 2},                             // allowed: activates in the next frame
      {true, 1.0f, true, 2},
  };
  int n = 0;
  for (const Frame& f : frames) {
    ++n;
    // Set ahead of the step, so row 6 is the first frame that runs with activation allowed, and it
    // already finishes the load.
    op->allowSceneActivation = f.allowBefore;
    fx.Step();
    EXPECT_NEAR(op->Progress(), f.progress, 1e-6) << "frame " << n;
    if (f.progress == 0.9f) {
      // The check above allows a small error; this one asks for the exact float, as a caller
      // comparing with 0.9 would otherwise wait for ever.
      EXPECT_EQ(op->Progress(), 0.9f) << "frame " << n << ": callers wait for 0.9 itself";
    }
    EXPECT_EQ(op->IsDone(), f.done) << "frame " << n;
    EXPECT_EQ(SceneManager::sceneCount(), f.scenes) << "frame " << n;
    if (!f.done) {
      EXPECT_TRUE(trace.empty()) << "nothing is built before activation";
    }
  }
  // Built without callbacks, then activated in hierarchy order.
  EXPECT_EQ(trace, (Trace{"build Game", "built Game", "Game-root:create", "Game-root:enable", "Game-child:create",
                          "Game-child:enable"}));
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_FALSE(doneWhenRaised) << "the event comes before the operation reports done";
  EXPECT_EQ(op->scene(), SceneManager::GetSceneAt(1));
  EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneAt(0)) << "an additive load leaves the active scene";
}

TEST(SceneLoad, SingleModeClosesEveryOpenSceneButKeepsTheKeptObjects) {
  HeadlessHost fx;
  Trace trace;
  RegisterRecorded("Welcome", &trace, 1);
  GameObject& kept = GameObject::Create("kept");
  KeepAcrossScenes(kept);
  // A Ref tests false once its object is destroyed, so it can be asked after the load where a
  // plain pointer could not.
  Ref<GameObject> old = &GameObject::Create("old");
  const Scene start = SceneManager::GetActiveScene();
  EXPECT_EQ(start.name(), "Start");

  std::shared_ptr<SceneLoadOp> op = SceneManager::LoadAsync("Welcome", LoadSceneMode::Single);
  // One frame to reach 0.9 and one more to activate.
  fx.Step(2);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(old);
  EXPECT_FALSE(start.IsValid());
  EXPECT_EQ(start.name(), "Start") << "a closed scene keeps its name";
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  const Scene welcome = SceneManager::GetActiveScene();
  EXPECT_EQ(welcome.name(), "Welcome");
  // The kept object is not counted among the roots of the new scene, as it lives in the holder for
  // kept objects.
  EXPECT_EQ(welcome.rootCount(), 1u);
  EXPECT_EQ(kept.scene(), SceneManager::KeptAcrossScenesHolder());
  EXPECT_TRUE(kept.scene().IsValid());
  EXPECT_EQ(GameObject::Create("later").scene(), welcome) << "new objects go to the active scene";
}

TEST(SceneUnload, TakesOneFrameAndTheLastOpenSceneStays) {
  HeadlessHost fx;
  Trace trace;
  RegisterRecorded("Loading", &trace, 1);
  auto load = SceneManager::LoadAsync("Loading", LoadSceneMode::Additive);
  fx.Step(2);
  ASSERT_TRUE(load->IsDone());
  const Scene loading = SceneManager::GetSceneByName("Loading");
  ASSERT_TRUE(loading.IsValid());
  // Drops the notes from building and activating, so that only the unload is compared below.
  trace.clear();

  std::shared_ptr<AsyncOp> unload = SceneManager::UnloadAsync("Loading");
  ASSERT_NE(unload, nullptr);
  EXPECT_FALSE(unload->IsDone());
  EXPECT_EQ(SceneManager::UnloadAsync(loading), nullptr) << "already on its way out";
  fx.Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(loading.IsValid());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The whole tree is disabled before any of it is destroyed, parent before child in both passes.
  EXPECT_EQ(trace, (Trace{"Loading-root:disable", "Loading-child:disable", "Loading-root:destroy",
                          "Loading-child:destroy"}));

  // The calls run while the array is being filled, when Start is the only open scene left. Each is
  // refused with a null operation and a logged error, not with an exception.
  struct Refused {
    const char* what;
    std::shared_ptr<AsyncOp> op;
    const char* error;
  } refused[] = {
      {"the last open scene", SceneManager::UnloadAsync(SceneManager::GetActiveScene()), "last open scene"},
      {"a closed scene", SceneManager::UnloadAsync(loading), "not open"},
      {"an unknown name", SceneManager::UnloadAsync("Nowhere"), "no open scene has that name"},
      {"the kept holder", SceneManager::UnloadAsync(SceneManager::KeptAcrossScenesHolder()), "kept across scenes"},
      {"an unregistered load", SceneManager::LoadAsync("Nowhere"), "has not been registered"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(r.op, nullptr) << r.what;
    EXPECT_TRUE(fx.logs.Contains(LogLevel::Error, r.error)) << r.what;
  }
}

TEST(SceneOps, FinishInTheOrderAskedAndAHeldLoadHoldsBackTheRest) {
  HeadlessHost fx;
  Trace trace;
  RegisterRecorded("A", &trace, 1);
  RegisterRecorded("B", &trace, 1);
  auto a = SceneManager::LoadAsync("A", LoadSceneMode::Additive);
  auto b = SceneManager::LoadAsync("B", LoadSceneMode::Additive);
  auto release = SceneManager::UnloadUnusedAssets();
  SceneManager::CollectMemory();
  // Holding only the first load is enough: operations finish in the order asked, so b and the
  // release wait behind it.
  a->allowSceneActivation = false;
  fx.Step(3);
  EXPECT_FALSE(a->IsDone());
  EXPECT_FALSE(b->IsDone()) << "ready, but behind the held load";
  EXPECT_FLOAT_EQ(b->Progress(), 0.9f);
  EXPECT_FALSE(release->IsDone());
  a->allowSceneActivation = true;
  // One step finishes all three, since b had been ready at 0.9 and was waiting for its turn only.
  fx.Step();
  EXPECT_TRUE(a->IsDone());
  EXPECT_TRUE(b->IsDone());
  EXPECT_TRUE(release->IsDone());
  ASSERT_EQ(SceneManager::sceneCount(), 3);
  EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "A");
  EXPECT_EQ(SceneManager::GetSceneAt(2).name(), "B");
  // An index just past the last scene gives the empty Scene.
  EXPECT_EQ(SceneManager::GetSceneAt(3), Scene());
  // The two memory requests are listed in the order asked.
  EXPECT_EQ(SceneManager::RecordedMemoryOps(),
            (std::vector<MemoryOp>{MemoryOp::ReleaseUnusedAssets, MemoryOp::CollectMemory}));
}

TEST(SceneManager, TheActiveSceneTakesNewObjectsAndOnlyAnOpenSceneCanBeIt) {
  HeadlessHost fx;
  // The object lands in the scene being built, although Start is still the active one, as the
  // object named before shows further down.
  SceneManager::Register("Side", [] { GameObject::Create("made-while-building"); }, LoadProfile{0});
  auto op = SceneManager::LoadAsync("Side", LoadSceneMode::Additive);
  fx.Step();
  ASSERT_TRUE(op->IsDone());
  const Scene side = op->scene();
  EXPECT_EQ(side.GetRootGameObjects().at(0)->name, "made-while-building");
  EXPECT_EQ(GameObject::Create("before").scene().name(), "Start");
  EXPECT_TRUE(SceneManager::SetActiveScene(side));
  EXPECT_EQ(GameObject::Create("after").scene(), side);
  // A refused change leaves the active scene as it was.
  EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
  EXPECT_EQ(SceneManager::GetActiveScene(), side);

  // Unloading the active scene makes the first open one active.
  SceneManager::UnloadAsync(side);
  fx.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

TEST(SceneLoad, AFailingBuilderOrHandlerIsLoggedAndTheLoadStillFinishes) {
  HeadlessHost fx;
  SceneManager::Register("Broken", [] {
    // Made before the throw, and it stays: the root count of 1 at the end is this object.
    GameObject::Create("half");
    throw std::runtime_error("missing field");
  });
  // Runs on the same load as the failing builder, so the test also shows that the event is still
  // raised after a failed build.
  auto throwing = [](Scene, LoadSceneMode) { throw std::runtime_error("handler failed"); };
  SceneManager::sceneLoaded().Subscribe(Delegate<void(Scene, LoadSceneMode)>(throwing));
  auto op = SceneManager::LoadAsync("Broken", LoadSceneMode::Additive);
  fx.Step(4);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "Building the scene 'Broken' failed: missing field"));
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "handler failed"));
  EXPECT_EQ(op->scene().rootCount(), 1u);
}

TEST(SceneManager, ResetForgetsRegistrationsAndScenes) {
  HeadlessHost fx;
  SceneManager::Register("Game", [] {});
  // Still waiting when the host is reset; the five steps below would give it time to open if the
  // reset had left it queued.
  SceneManager::LoadAsync("Game");
  fx.host.ResetForTesting();
  EXPECT_FALSE(SceneManager::IsRegistered("Game"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  fx.Step(5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

}  // namespace
}  // namespace host

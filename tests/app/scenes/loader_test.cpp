/*
 * Drives Loader through whole scene switches in a headless host and checks their order, the
 * progress bar and what happens when something goes wrong. Each switch goes from the open scenes
 * through the "Splash" loader scene to "Target", while a TestRequest plays the work done in
 * between. The scenes, the splash states and the work all write to one trace, so their relative
 * order can be compared as a single list. Loader is static and is reset around each LoaderTest.
 * The last test puts the scene loader components on top, which queue a request until Loader is
 * free.
 */
#include "app/scenes/loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/scene_loader.h"
#include "app/scenes/splash_screen_loader.h"
#include "host/anim/animator.h"
#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/ui/slider.h"
#include "host/scenes/scene_manager.h"
#include "host/testing/headless_host.h"
#include "support/lifecycle_recorder.h"

namespace fernwake::app {
namespace {

using host::testing::Trace;

// Work that takes `frames` frames, reporting its progress each frame, and may end by throwing.
class TestRequest final : public SceneRequest {
 public:
  TestRequest(Trace* trace, int frames, bool fails = false) : trace_(trace), frames_(frames), fails_(fails) {}
  std::string SceneName() const override { return "Target"; }
  std::string LoaderSceneName() const override { return "Splash"; }
  // The coroutine is static and gets all it needs as parameters, which are copied into its frame.
  // It still holds a raw pointer to the request, so the request must live as long as the work
  // runs.
  host::Routine LoadDuringSceneSwitch() override { return Work(this, trace_, frames_, fails_); }

 private:
  static host::Routine Work(TestRequest* self, Trace* trace, int frames, bool fails) {
    trace->push_back("work:start");
    // Progress is reported before each wait, so the last report is (frames - 1) / frames: four
    // frames give 0, 0.25, 0.5 and 0.75, never 1. With zero frames the loop is skipped and the
    // work ends without waiting at all.
    for (int i = 0; i < frames; ++i) {
      self->UpdateProgress(i, frames);
      co_yield host::NextFrame{};
    }
    // Thrown after the frames have passed, so a failing request still reports progress first, but
    // "work:end" never reaches the trace.
    if (fails) throw std::runtime_error("work failed");
    trace->push_back("work:end");
  }
  Trace* trace_;
  int frames_;
  bool fails_;
};

// Notes the bar's value after every update, repeats included.
class RecordingSplashLoader final : public SplashScreenLoader {
 public:
  explicit RecordingSplashLoader(std::vector<float>* values) : values_(values) {}

 protected:
  void SetProgress(float p) override {
    // The base runs first, so what is noted is the value the slider really shows and not the
    // argument. The slider is fetched from the loader's own object, which is why the splash scene
    // puts both on one root.
    SplashScreenLoader::SetProgress(p);
    values_->push_back(gameObject().Get<host::Slider>()->normalizedValue());
  }

 private:
  std::vector<float>* values_;
};

std::shared_ptr<host::AnimatorController> SplashController() {
  auto c = std::make_shared<host::AnimatorController>();
  // Each animation carries its event at its very end (0.1 of 0.1, 0.05 of 0.05), so the finish is
  // announced once the clip has played through.
  c->AddState("Idle", 0);
  c->AddState("IntroAnimation", 0.1f, false, {{.time = 0.1f, .functionName = "FinishedIntro", .stringParameter = ""}});
  c->AddState("OutroAnimation", 0.05f, false, {{.time = 0.05f, .functionName = "FinishedOutro", .stringParameter = ""}});
  return c;
}

// A splash loader scene, a target scene and a second open scene, each noting its teardown and
// creation in one trace with the splash states and the request's work.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loader::ResetForTesting();
    host::GameObject::Create("start").Add<host::testing::Recorder>(&trace, "start", false);
    // The builders run each time a scene is loaded, not here, so every switch gets a new splash
    // with its own animator, view and bar. The trace and the progress list belong to the fixture
    // and collect across switches.
    host::SceneManager::Register("Splash", [this] {
      host::GameObject& root = host::GameObject::Create("splash");
      auto& animator = root.Add<host::Animator>();
      animator.SetController(SplashController());
      auto& view = root.Add<SplashScreenAnimationView>();
      view.SetAnimator(&animator);
      // States are traced as plain numbers, so the "state:0" to "state:3" in the expected lists
      // follow the order of the enum's values.
      view.LoadingStateChangedEvent.Subscribe([this](SplashScreenAnimationView::State s) {
        trace.push_back("state:" + std::to_string(static_cast<int>(s)));
      });
      auto& bar = root.Add<host::Slider>();
      auto& loader = root.Add<RecordingSplashLoader>(&progress);
      loader.SetSplashScreenAnimationView(&view);
      loader.SetProgressbar(&bar);
    });
    host::SceneManager::Register("Target", [this] {
      host::GameObject::Create("target").Add<host::testing::Recorder>(&trace, "target", false);
    });
    host::SceneManager::Register("Extra", [this] {
      host::GameObject::Create("extra").Add<host::testing::Recorder>(&trace, "extra", false);
    }, host::LoadProfile{0});
  }
  void TearDown() override { Loader::ResetForTesting(); }

  // Frames until the switch is over (or a limit is reached).
  void FinishSwitch() {
    // The cap keeps a switch that never ends from hanging the run; the tests notice it through
    // IsLoading or the open scenes.
    for (int i = 0; i < 200 && Loader::IsLoading(); ++i) fx.Step();
    fx.Step();  // the loader scene's unload
  }

  std::vector<std::string> OpenScenes() const {
    std::vector<std::string> names;
    for (int i = 0; i < host::SceneManager::sceneCount(); ++i) names.push_back(host::SceneManager::GetSceneAt(i).name());
    return names;
  }

  host::HeadlessHost fx;
  Trace trace;
  std::vector<float> progress;
};

TEST_F(LoaderTest, TwoOpenScenesCloseInReverseOrderAfterTheIntroAndBeforeTheWork) {
  host::SceneManager::LoadAsync("Extra", host::LoadSceneMode::Additive);
  fx.Step();
  ASSERT_EQ(OpenScenes(), (std::vector<std::string>{"Start", "Extra"}));
  // Drops what opening the scenes wrote, so the list below holds the switch alone.
  trace.clear();

  auto request = std::make_shared<TestRequest>(&trace, 2);
  Loader::LoadScene(request);
  EXPECT_TRUE(Loader::IsLoading());
  EXPECT_EQ(Loader::LastSceneRequest(), request);
  FinishSwitch();

  // Read as phases: the intro (states 0 and 1), the old scenes with the last opened closed first,
  // the work, the new scene, then the outro (2 and 3). Nothing of the target exists until the work
  // has ended.
  EXPECT_EQ(trace, (std::vector<std::string>{"state:0", "state:1", "extra:disable", "extra:destroy", "start:disable",
                                             "start:destroy", "work:start", "work:end", "target:create",
                                             "target:enable", "state:2", "state:3"}));
  EXPECT_FALSE(Loader::IsLoading());
  EXPECT_EQ(Loader::LastSceneRequest(), request) << "the target's bootstrapper still reads it";
  EXPECT_TRUE(request->HasCompleted());
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Target"}));
  EXPECT_EQ(host::SceneManager::GetActiveScene().name(), "Target");
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);
}

// The bar: 0, the work's own progress scaled to 0..0.4, then 0.4 + 0.6 p of the scene load, then 1.
TEST_F(LoaderTest, TheBarFollowsTheWorkThenTheSceneLoad) {
  // The steps after 0.4 come from a load that reports 0.3, 0.6 and 0.9: 0.4 + 0.6 * 0.3 = 0.58,
  // then 0.76 and 0.94. In the second case the work's 0.25, 0.5 and 0.75 show as 0.1, 0.2 and 0.3.
  struct Case {
    int workFrames;
    std::vector<float> bar;
  } cases[] = {
      // Work that ends in its first frame never shows its own share.
      {0, {0.0f, 0.4f, 0.58f, 0.76f, 0.94f, 1.0f}},
      // The loader's routine runs before the work's in each frame, so it reads the work's
      // progress of the frame before.
      {4, {0.0f, 0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.58f, 0.76f, 0.94f, 1.0f}},
  };
  for (const Case& c : cases) {
    Loader::ResetForTesting();
    // The case before ended in "Target", so each one starts again from the same open scene and an
    // empty list.
    fx.SwitchScene("Start");
    progress.clear();
    Loader::LoadScene(std::make_shared<TestRequest>(&trace, c.workFrames));
    FinishSwitch();
    std::string shown;
    for (float v : progress) shown += std::to_string(v) + " ";
    // Checked first and fatally, since the loop below indexes both lists by the expected size.
    ASSERT_EQ(progress.size(), c.bar.size()) << c.workFrames << " frames of work: " << shown;
    for (size_t i = 0; i < c.bar.size(); ++i) EXPECT_NEAR(progress[i], c.bar[i], 1e-5) << c.workFrames << " at " << i;
  }
}

TEST_F(LoaderTest, ASecondRequestDuringASwitchIsRefusedAndTheFirstGoesOn) {
  auto first = std::make_shared<TestRequest>(&trace, 3);
  Loader::LoadScene(first);
  // A few frames in, the first switch is still under way, so both calls below meet a busy loader.
  // A null request is refused in the same way, with a placeholder for its name.
  fx.Step(3);
  auto second = std::make_shared<TestRequest>(&trace, 0);
  Loader::LoadScene(second);
  Loader::LoadScene(nullptr);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Requested scene 'Target' while 'Target' is being loaded."));
  EXPECT_TRUE(
      fx.logs.Contains(host::LogLevel::Error, "Requested scene '(data.SceneName is null)' while 'Target' is being loaded."));
  EXPECT_EQ(Loader::LastSceneRequest(), first);
  FinishSwitch();
  EXPECT_TRUE(first->HasCompleted());
  EXPECT_FALSE(second->HasCompleted());
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Target"}));
}

TEST_F(LoaderTest, AnOldSceneClosedMeanwhileIsSkippedWithAnError) {
  host::SceneManager::LoadAsync("Extra", host::LoadSceneMode::Additive);
  fx.Step();
  Loader::LoadScene(std::make_shared<TestRequest>(&trace, 0));
  // Closed behind the loader's back after the switch was requested, so the loader finds the scene
  // invalid when its turn to close comes. It must log that and carry on to the target.
  host::SceneManager::UnloadAsync("Extra");
  FinishSwitch();
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "Tried to unload scene 'Extra', but it is invalid!"));
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Target"}));
}

TEST_F(LoaderTest, WorkThatFailsStillCompletesAndTheSwitchGoesOn) {
  auto request = std::make_shared<TestRequest>(&trace, 2, true);
  Loader::LoadScene(request);
  FinishSwitch();
  EXPECT_TRUE(request->HasCompleted());
  // The work itself got no further than 1 / 2 before it threw, so the full value comes from the
  // completion and not from a report.
  EXPECT_EQ(request->Progress(), 1.0f);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Exception, "work failed"));
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Target"}));
}

TEST_F(LoaderTest, AnUnknownTargetFreesTheLoader) {
  class Lost final : public SceneRequest {
   public:
    std::string SceneName() const override { return "Nowhere"; }
    std::string LoaderSceneName() const override { return "Splash"; }
    // An empty routine stands for no work at all.
    host::Routine LoadDuringSceneSwitch() override { return {}; }
  };
  Loader::LoadScene(std::make_shared<Lost>());
  FinishSwitch();
  EXPECT_FALSE(Loader::IsLoading()) << "a later request can still switch";
  // Shows that the failed switch left nothing behind that would block the next one.
  Loader::LoadScene(std::make_shared<TestRequest>(&trace, 0));
  FinishSwitch();
  EXPECT_EQ(host::SceneManager::GetActiveScene().name(), "Target");
}

TEST(SceneRequestTest, UpdateProgressIsClamped) {
  class Request final : public SceneRequest {
   public:
    std::string SceneName() const override { return ""; }
    std::string LoaderSceneName() const override { return ""; }
    host::Routine LoadDuringSceneSwitch() override { return {}; }
  } request;
  struct Case {
    int completed, total;
    // Past the total (6 / 4) gives 1, a negative count gives 0, and a total of zero gives 0 where
    // a plain division would give infinity. One request serves all cases, so progress may also
    // fall again: after 6 / 4 it goes from 1 back to 0.
    float progress;
  } cases[] = {{0, 4, 0.0f}, {1, 4, 0.25f}, {4, 4, 1.0f}, {6, 4, 1.0f}, {-1, 4, 0.0f}, {3, 0, 0.0f}};
  for (const Case& c : cases) {
    request.UpdateProgress(c.completed, c.total);
    EXPECT_EQ(request.Progress(), c.progress) << c.completed << "/" << c.total;
    EXPECT_FALSE(std::isnan(request.Progress()));
  }
}

// A scene component's loader: waits for the running switch, then hands its one request on.
class RecordingIslands final : public IIslandsManagerView {
 public:
  bool IsLoading() const override { return false; }
  // The count tells the test when a request was handed on, as the input is switched off at that
  // moment and not when the request is queued.
  void DisableCurrentIslandPointerInput() override { ++disabled; }
  int disabled = 0;
};

TEST_F(LoaderTest, ASceneLoaderWaitsForTheLoaderAndTakesOneRequestInItsLife) {
  // The loader components sit in a scene kept open through the switches they start.
  host::GameObject& holder = host::GameObject::Create("holder");
  // Without this the first switch would close the start scene and destroy the components while
  // they wait.
  host::KeepAcrossScenes(holder);
  host::EventSystem& eventSystem = holder.Add<host::EventSystem>();
  auto& welcome = holder.Add<WelcomeSceneLoader>();
  welcome.SetEventSystem(&eventSystem);
  auto& game = holder.Add<GameSceneLoader>();
  RecordingIslands islands;
  game.SetIslandsManagerView(&islands);

  auto running = std::make_shared<TestRequest>(&trace, 2);
  Loader::LoadScene(running);
  auto queued = std::make_shared<TestRequest>(&trace, 0);
  game.LoadScene(queued);
  // Refused because this component already has a request waiting, not because Loader is busy. The
  // queued one stays in place and is the one handed on later.
  game.LoadScene(std::make_shared<TestRequest>(&trace, 0));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error,
                               "Requested scene \"Target\" while already waiting to load \"Target\"."));
  EXPECT_EQ(Loader::LastSceneRequest(), running);
  EXPECT_EQ(islands.disabled, 0);
  FinishSwitch();
  EXPECT_EQ(islands.disabled, 1) << "handed on once the first switch ended";
  EXPECT_EQ(Loader::LastSceneRequest(), queued);
  FinishSwitch();
  EXPECT_TRUE(queued->HasCompleted());

  // Its wait is over, but the component still refuses a second request.
  fx.logs.Clear();
  game.LoadScene(std::make_shared<TestRequest>(&trace, 0));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "while already waiting to load \"Target\"."));
  EXPECT_FALSE(Loader::IsLoading());

  // Without a running switch the request is handed on at once.
  auto direct = std::make_shared<TestRequest>(&trace, 0);
  // This component has not been used yet, so its one request is still free. It switches off the
  // event system where the game's loader goes through the islands view.
  welcome.LoadScene(direct);
  EXPECT_FALSE(eventSystem.enabled());
  // No frame has been stepped since the call, so the request must have reached Loader within it.
  EXPECT_EQ(Loader::LastSceneRequest(), direct);
  FinishSwitch();
}

}  // namespace
}  // namespace fernwake::app

// The session restart after a long absence, the splash over the island after a shorter one, and the
// server syncer's waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "root/game_fixture.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "root/server_syncer.h"
#include "root/session_restarter.h"
#include "root/splash_screen_trigger_view.h"
#include "app/scenes/loader.h"
#include "host/anim/animator.h"
#include "host/core/game_object.h"
#include "support/minimal_balance.h"

namespace fernwake::root {
using namespace app;
namespace {

// Notes the requests it holds.
class RecordingInputSwitch final : public IInputDisableRequestHandler {
 public:
  // A request already held is not added again, so a single enable is enough to release it however
  // often it was made.
  void RequestDisableInput(const InputDisableRequest& request) override {
    if (std::find(held.begin(), held.end(), request) == held.end()) held.push_back(request);
  }
  // Erasing a request that is not held changes nothing, so an enable without a disable does no
  // harm to the record.
  void RequestEnableInput(const InputDisableRequest& request) override { std::erase(held, request); }
  std::vector<InputDisableRequest> held;
};

// Builds a model and a small scene by hand instead of booting through the welcome scene. A test
// calls Start, then Away or an explicit request, then Restarted to see whether a restart scene was
// asked for. Start may run again in the same test once the host, the loader and the model of the
// last run are gone.
class SessionRestartTest : public testing::GameRootTest {
 protected:
  SessionRestartTest() {
    Loader::ResetForTesting();
    GameScenes::Register();
  }
  // The scene objects refer to the model, so the host is reset first and the model released last.
  // The model is null here when the test has already released it.
  ~SessionRestartTest() override {
    fx.host.ResetForTesting();
    Loader::ResetForTesting();
    if (model) model->Release();
  }

  // Takes the balance's own restart and splash settings out before adding the test's, so that only
  // these values apply: 600 s for the restart and 60 s for the splash.
  void Start(bool restarterEnabled) {
    std::string text = fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(),
                                                      "featureFlags.sessionRestarterEnabled");
    text = fernwake::testing::WithoutKeys(text, "sessionRestarter.");
    text = fernwake::testing::WithoutKeys(text, "splashScreen.");
    text += std::string("featureFlags.sessionRestarterEnabled = ") + (restarterEnabled ? "true" : "false") + "\n";
    text += "sessionRestarter.restartAfterReturnFromBackgroundSeconds = 600\n";
    text += "splashScreen.showAfterReturnFromBackgroundSeconds = 60\n";
    UseBalance(text);
    // The model reads the test's clock, so advancing that clock is what makes an absence long; no
    // real time passes.
    model = std::make_shared<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    model->StartGame();
    Game& game = *model->Game();

    host::GameObject& scene = host::GameObject::Create("GameServices");
    loader = &scene.Add<GameSceneLoader>();
    restarter = &scene.Add<SessionRestarter>();
    restarter->Initialize(model, *loader);

    host::GameObject& splashRoot = host::GameObject::Create("SplashAnimation");
    auto controller = std::make_shared<host::AnimatorController>();
    controller->AddState("Idle", 0);
    // The state lasts 1.5 s and calls FinishedIntro at 1.0 s and FinishedOutro at 1.5 s. The
    // splash cases below rely on these times when they check how long input stays off.
    controller->AddState("IntroAnimation", 1.5f, false,
                         {{.time = 1.0f, .functionName = "FinishedIntro", .stringParameter = ""},
                          {.time = 1.5f, .functionName = "FinishedOutro", .stringParameter = ""}});
    auto& animator = splashRoot.Add<host::Animator>();
    animator.SetController(controller);
    auto& animation = splashRoot.Add<SplashScreenAnimationView>();
    animation.SetAnimator(&animator);
    splash = &scene.Add<SplashScreenTriggerView>();
    splash->_splashScreenAnimationView = &animation;
    splash->_animationRoot = &splashRoot;
    // The recorder is passed as the input switch, so InputOff shows whether the splash is holding
    // input at that moment.
    splash->Initialize(game.CriticalProcesses(), game.Properties().SplashScreenTriggerProperties(),
                       game.Properties().FeatureFlagProperties(), &input);
    fx.Step();
  }
  // Away for that long on the trusted clock; the restarter hears of it as the game bootstrapper
  // tells it, the splash trigger through the app's own pause.
  void Away(double seconds, bool criticalAtResume = false) {
    // The order matters: both listeners hear of the pause before the clock moves and of the return
    // after it, so both measure the whole absence. A critical process is registered just before
    // the return, so that it is already there when they decide. The fixture's address serves as
    // its key, and the same address must be used to unregister it.
    fx.host.EnterBackground();
    restarter->ApplicationPause(true);
    clock.Advance(seconds);
    if (criticalAtResume) model->Game()->CriticalProcesses().RegisterCriticalProcess(this);
    fx.host.ReturnToForeground();
    restarter->ApplicationPause(false);
  }
  // Runs one frame first so that a pending restart can reach the loader. With no request at all
  // the cast gives null, which reads as not restarted.
  bool Restarted() {
    fx.Step();
    return dynamic_cast<SessionRestartSceneRequest*>(Loader::LastSceneRequest().get()) != nullptr;
  }
  bool InputOff() const { return !input.held.empty(); }

  std::shared_ptr<Model> model;
  RecordingInputSwitch input;
  GameSceneLoader* loader = nullptr;
  SessionRestarter* restarter = nullptr;
  SplashScreenTriggerView* splash = nullptr;
};

// The absences lie one second to either side of the limits, 600 s and 60 s. With the restarter on,
// 599 s is far past the splash limit and still shows no splash, so the splash belongs to the
// restarter being off. A critical process at the return stops both.
TEST_F(SessionRestartTest, OnReturnTheSessionRestartsOrTheSplashShowsByTheAbsenceAndTheCriticalProcesses) {
  struct Case {
    const char* name;
    bool restarterEnabled;
    double away;
    bool critical;
    bool restart;
    bool splash;
  } cases[] = {
      {"restarter on, longer than the restart time", true, 601, false, true, false},
      {"restarter on, shorter", true, 599, false, false, false},
      {"restarter on, longer, an ad showing", true, 601, true, false, false},
      {"restarter off, longer than both", false, 601, false, false, true},
      {"restarter off, longer than the splash time", false, 61, false, false, true},
      {"restarter off, shorter than the splash time", false, 59, false, false, false},
      {"restarter off, longer, an ad showing", false, 61, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.restarterEnabled);
    Away(c.away, c.critical);
    EXPECT_EQ(Restarted(), c.restart);
    EXPECT_EQ(splash->IsShowing(), c.splash);
    EXPECT_EQ(InputOff(), c.splash);
    EXPECT_EQ(splash->_animationRoot->activeSelf(), c.splash);
    if (c.critical) {
      // A restart not possible at the moment is dropped: the end of the ad changes nothing.
      model->Game()->CriticalProcesses().UnregisterCriticalProcess(this);
      EXPECT_FALSE(Restarted());
    }
    if (c.splash) {
      // The splash has run one frame and 1.0 s here, short of its 1.5 s, so input is still held.
      // Another 0.6 s takes it past the end, which releases input and hides the root.
      fx.Run(1.0);
      EXPECT_TRUE(InputOff()) << "until the animation reports Finished";
      fx.Run(0.6);
      EXPECT_FALSE(InputOff());
      EXPECT_FALSE(splash->_animationRoot->activeSelf());
    }
    EXPECT_FALSE(restarter->RestartRequested()) << "only an explicit request sets it";
    // Clears the case in the order the destructor uses, scene before model. Resetting the loader
    // also drops the last scene request, which would otherwise make the next case look restarted,
    // and the held list is emptied so that InputOff starts false.
    fx.host.ResetForTesting();
    Loader::ResetForTesting();
    GameScenes::Register();
    model->Release();
    model.reset();
    input.held.clear();
  }
}

TEST_F(SessionRestartTest, AnExplicitRequestWaitsForTheLastCriticalProcessAndStaysSet) {
  Start(true);
  CriticalProcesses& critical = model->Game()->CriticalProcesses();
  // Only the addresses of these two are used, as two distinct keys; their values mean nothing.
  int ad = 0, purchase = 0;
  critical.RegisterCriticalProcess(&ad);
  critical.RegisterCriticalProcess(&purchase);
  int saves = 0;
  // Attached before the request, so a save made too early, while the restart still waits, would be
  // counted as well.
  auto counting = host::EventSubscription<>::WhileAlive(std::weak_ptr<const void>(model),
                                                        model->StorageController().SerializedEvent, [&saves] { ++saves; });
  restarter->RequestSessionRestart();
  EXPECT_FALSE(restarter->CanRestartSession());
  EXPECT_FALSE(Restarted());
  EXPECT_EQ(saves, 0) << "nothing is saved while the restart waits";
  critical.UnregisterCriticalProcess(&ad);
  EXPECT_FALSE(Restarted());
  critical.UnregisterCriticalProcess(&purchase);
  EXPECT_TRUE(Restarted());
  EXPECT_EQ(saves, 1) << "the game is saved once as the restart releases it unsaved";
  EXPECT_TRUE(restarter->RestartRequested()) << "never cleared: the restart unloads the scene";
  auto* request = dynamic_cast<SessionRestartSceneRequest*>(Loader::LastSceneRequest().get());
  ASSERT_NE(request, nullptr);
  // The request carries the very same model object, not a new one over the same data.
  EXPECT_EQ(request->Model(), model);
  EXPECT_EQ(request->CurrentIslandId(), static_cast<int>(foundation::IslandId::Island01))
      << "the island that was open reopens in the new game";
}

// A game server whose syncs the test ends.
class FakeServer final : public IGameServerSync {
 public:
  host::Event<bool>& ServerSyncEvent() override { return syncEvent; }
  bool LastSyncSuccess() const override { return last; }
  host::Routine SyncWithServer(Game&) override { return Sync(this); }
  // Ends a frame later with the result set when it started.
  static host::Routine Sync(FakeServer* self) {
    // Counts syncs as they start, not as they end. The result is read before the yield, so a test
    // that changes nextResult during that frame affects only the next sync.
    ++self->syncs;
    const bool result = self->nextResult;
    co_yield host::NextFrame{};
    // The assignment happens before the event is raised, so a listener that asks LastSyncSuccess
    // already gets the new result.
    self->syncEvent.Raise(self->last = result);
  }

  host::Event<bool> syncEvent;
  bool last = true;
  bool nextResult = true;
  int syncs = 0;
};

TEST_F(SessionRestartTest, TheServerSyncerWaitsByTheLastResultOnTheFrameClock) {
  struct Case {
    const char* name;
    bool loadingSync;
    double firstWait;
  } cases[] = {{"after a successful sync", true, 900}, {"after a failed one", false, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    // Set before Initialize because the first wait follows from the last result: 900 s after a
    // success, 60 s after a failure.
    server.last = c.loadingSync;
    Open();
    Game& game = StartGame();
    auto& syncer = host::GameObject::Create("ServerSyncer").Add<ServerSyncer>();
    fx.Step();
    syncer.Initialize(server, game);
    // Time away does not count.
    fx.Background(5000);
    // Stops one second short, at 899 s or 59 s. Had the 5000 s in the background counted, a sync
    // would have started by now in both cases.
    fx.Run(c.firstWait - 1);
    EXPECT_EQ(server.syncs, 0);
    // That sync fails: the next wait is 60 s; the one after succeeds: 900 s again.
    server.nextResult = false;
    fx.Run(1.0);
    EXPECT_EQ(server.syncs, 1);
    server.nextResult = true;
    fx.Run(59);
    EXPECT_EQ(server.syncs, 1);
    // The 59 s and 1.1 s add up to 60.1 s; the extra tenth leaves room for the frame the sync
    // itself takes before the next wait begins. The 899 s and 1.1 s below do the same for the 900
    // s wait.
    fx.Run(1.1);
    EXPECT_EQ(server.syncs, 2);
    fx.Run(899);
    EXPECT_EQ(server.syncs, 2);
    fx.Run(1.1);
    EXPECT_EQ(server.syncs, 3);
    // The syncer goes first, since it refers to the game that Close ends and to the server that
    // leaves scope with this case.
    host::DestroyNow(syncer.gameObject());
    Close();
  }
}

}  // namespace
}  // namespace fernwake::root

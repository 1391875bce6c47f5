/*
 * Drives scene requests through the nine steps of loading the model, with services that take a
 * scripted number of frames, and checks order, progress and outcome. Each service, the analytics
 * one included, writes its name and the count of steps done so far into one shared trace. A helper
 * steps the host frame by frame and records each change of progress, and the tests compare both
 * records with what a load, a failure or a restart must give. The request under test has to be
 * made current before its routine starts, because the notes read their step count from it.
 */
#include "root/scene_requests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "root/game_fixture.h"
#include "root/model.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "host/core/event.h"

namespace fernwake::root {
using namespace app;
namespace {

using persistence::ACDT::TimestampSource;

// An analytics service whose initialisation and sync take a frame each and are noted.
class NotedFirebase final : public IFirebase {
 public:
  explicit NotedFirebase(std::function<void(const std::string&)> note) : _note(std::move(note)) {
    _previous = FirebaseManager::Install(this);
  }
  ~NotedFirebase() override { FirebaseManager::Install(_previous); }
  // The trace still expects the init and sync notes, so loading runs both steps even when the
  // service reports itself unavailable.
  bool IsAvailable() const override { return false; }
  IFirebaseMessagingGifts& MessagingGifts() override { return _absent.MessagingGifts(); }
  IMessagingPopupRequest& MessagingPopupRequest() override { return _absent.MessagingPopupRequest(); }
  IFirebaseRemoteConfig& RemoteConfig() override { return _absent.RemoteConfig(); }
  host::Routine Initialize() override { return OneFrame(_note, "firebase init"); }
  host::Routine SyncWithServer() override { return OneFrame(_note, "firebase sync"); }

 private:
  // Static, with its arguments taken by value: the coroutine keeps its own copies, so it needs
  // neither this object nor the caller's string across the frame it waits.
  static host::Routine OneFrame(std::function<void(const std::string&)> note, std::string name) {
    note(name);
    co_yield host::NextFrame{};
  }
  std::function<void(const std::string&)> _note;
  AbsentFirebase _absent;
  IFirebase* _previous = nullptr;
};

// Services that each take a few frames and note the number of steps done when they were called.
class ModelLoadingTest : public testing::GameRootTest {
 protected:
  ModelLoadingTest() {
    auto s = std::make_shared<ModelLoadingServices>();
    s->makerConsent = Later("maker consent", 2);
    s->trackingPermission = Later("tracking permission", 1);
    s->adsConsent = Later("ads consent", 3);
    s->cloudServices = Later("cloud services", 2);
    // The note and the count come before the throw, so a failed attempt still shows in the trace
    // and in modelsCreated.
    s->createModel = [this] {
      Note("model");
      ++modelsCreated;
      if (failModel) throw std::runtime_error("the save cannot be opened");
      return std::make_shared<Model>(kDataFolder, [this] { return clock.UtcNow(); }, files.get(), &prefs);
    };
    // The settings pointer is null when no model was built, and the trace tells the two cases
    // apart.
    s->initializeAudio = [this](Settings* settings) { Note(settings ? "audio" : "audio without settings"); };
    s->backendSignIn = [this](Model&) { return Frames(this, "backend sign-in", 4); };
    s->cloudSaveSync = [this](Model&) { return Frames(this, "cloud save", 1); };
    s->enablePullOnAuthenticationChange = [this](Model&) { Note("cloud pull"); };
    s->sendFirstOpen = [this] { Note("first open"); };
    s->sendConsentData = [this](Model&) { Note("consent data"); };
    // Reads the field at the time of the call, so a test can change clockSource after the services
    // are built.
    s->lastConfirmedTimestampSource = [this] { return clockSource; };
    // The return type is spelled out because a lambda would otherwise deduce a value, and handlers
    // must be added to the fixture's own event for Raise to reach them.
    s->lastConfirmedTimestampUpdateEvent = [this]() -> host::Event<TimestampSource>& { return clockUpdated; };
    services = s;
  }

  // Each call of the returned step starts a fresh routine, so one set of services can serve
  // several loads.
  ModelLoadingServices::Step Later(const char* name, int frames) {
    return [this, name, frames] { return Frames(this, name, frames); };
  }
  static host::Routine Frames(ModelLoadingTest* self, std::string name, int frames) {
    self->Note(name);
    for (int i = 0; i < frames; ++i) co_yield host::NextFrame{};
  }
  // An entry reads "audio@3" when three steps were complete at the call, or ends in -1 when no
  // request is current.
  void Note(const std::string& name) {
    trace.push_back(name + "@" + std::to_string(current ? current->CompletedProcesses() : -1));
  }

  // Runs the request's work as the loader does, noting its progress after every frame; while the
  // work runs, the progress is always the steps done over nine.
  void RunWork(const std::shared_ptr<LoadModelSceneRequest>& request, int limit = 600) {
    current = request.get();
    progress.push_back(request->Progress());
    fx.host.StartRoutine(request->LoadRoutine());
    // Completion is tested before the ninths are compared, because a failed load ends with a full
    // bar and fewer than nine steps. The limit keeps a stuck load from hanging the test; the
    // caller's checks then fail.
    for (int i = 0; i < limit && !request->HasCompleted(); ++i) {
      EXPECT_FLOAT_EQ(request->Progress(), static_cast<float>(request->CompletedProcesses()) / 9.0f);
      if (progress.back() != request->Progress()) progress.push_back(request->Progress());
      fx.Step();
    }
    // The frame that completes the work also ends the loop, so its progress is recorded here.
    if (progress.back() != request->Progress()) progress.push_back(request->Progress());
  }
  // Strictly rising multiples of a ninth, but jumps are allowed: 3/9 followed by 1 passes, while
  // 0.5 gives 4.5 steps and fails. The first value is not checked.
  static bool RisesByNinths(const std::vector<float>& values) {
    for (size_t i = 1; i < values.size(); ++i) {
      const float steps = values[i] * 9.0f;
      if (!(values[i] > values[i - 1]) || std::abs(steps - std::round(steps)) > 1e-4f) return false;
    }
    return true;
  }

  std::shared_ptr<const ModelLoadingServices> services;
  // Not owned: the test's own pointer must keep the request alive while its routine runs.
  LoadModelSceneRequest* current = nullptr;
  std::vector<std::string> trace;
  std::vector<float> progress;
  int modelsCreated = 0;
  bool failModel = false;
  TimestampSource clockSource = TimestampSource::Server;
  host::Event<TimestampSource> clockUpdated;
  // Declared last, so it is destroyed first and the previous service is back in place before the
  // trace it writes to goes.
  NotedFirebase firebase{[this](const std::string& name) { Note(name); }};
};

TEST_F(ModelLoadingTest, TheNineStepsRunInOrderAndEachMovesTheProgressByANinth) {
  auto request = std::make_shared<WelcomeSceneRequest>(services);
  RunWork(request);

  // The three consents share the first step, and the model and audio share the fourth. Nothing is
  // noted at 4, and the last three calls all belong to the ninth step.
  EXPECT_EQ(trace, (std::vector<std::string>{"maker consent@0", "tracking permission@0", "ads consent@0",
                                             "cloud services@1", "firebase init@2", "model@3", "audio@3",
                                             "firebase sync@5", "backend sign-in@6", "cloud save@7", "cloud pull@8",
                                             "first open@8", "consent data@8"}));
  EXPECT_TRUE(RisesByNinths(progress));
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(request->CompletedProcesses(), 9);
  EXPECT_TRUE(request->HasCompleted());
  ASSERT_NE(request->Model(), nullptr);
  ASSERT_NE(request->Model()->Game(), nullptr);
  EXPECT_EQ(request->SceneName(), "Welcome");
  EXPECT_EQ(request->LoaderSceneName(), "SplashBrevant");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[LoadModelSceneRequest] The A/B bandit sync left out: not in this build"));
}

TEST_F(ModelLoadingTest, AModelThatCannotBeBuiltStaysAtThreeNinthsAndIsReported) {
  failModel = true;
  auto request = std::make_shared<WelcomeSceneRequest>(services);
  RunWork(request);

  // The steps stop at three; the request routine sets the bar to full when the work ends.
  EXPECT_EQ(request->CompletedProcesses(), 3);
  EXPECT_TRUE(RisesByNinths(progress));
  // With fewer than two values the index below would wrap around.
  ASSERT_GE(progress.size(), 2u);
  // Progress is sampled once a frame, so the last value before the full bar may lie below 3/9.
  EXPECT_LE(progress[progress.size() - 2], 3.0f / 9.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(request->Model(), nullptr);
  // Audio is still set up after the failure, and no later service is called.
  EXPECT_EQ(trace.back(), "audio without settings@3");
  EXPECT_EQ(TelemetryRecorder::Default().Texts("ExceptionReporter").back(),
            "ExceptionReporter.ReportExceptionWithoutExit(Handled exception: the save cannot be opened)");
}

TEST_F(ModelLoadingTest, AGameThatCannotStartDropsTheModel) {
  // A copy, so that only this test's callback throws; it does so in the ninth step, when the model
  // already exists.
  auto s = std::make_shared<ModelLoadingServices>(*services);
  s->enablePullOnAuthenticationChange = [](Model&) { throw std::runtime_error("no cloud storage"); };
  auto request = std::make_shared<WelcomeSceneRequest>(s);
  RunWork(request);
  EXPECT_EQ(request->CompletedProcesses(), 8);
  EXPECT_EQ(request->Model(), nullptr);
  EXPECT_TRUE(request->HasCompleted());
}

TEST_F(ModelLoadingTest, ASessionRestartKeepsItsModelAndBuildsANewGameOnTheSameSave) {
  auto first = std::make_shared<WelcomeSceneRequest>(services);
  RunWork(first);
  std::shared_ptr<Model> model = first->Model();
  ASSERT_NE(model, nullptr);
  model->Game()->AboutYouData().SetPlayerName(std::string("Kim"));
  model->StorageController().Save();
  ASSERT_EQ(modelsCreated, 1);

  // The first load's "model@3" would otherwise fail the check at the end.
  trace.clear();
  progress.clear();
  auto restart = std::make_shared<SessionRestartSceneRequest>(services, model);
  RunWork(restart);
  EXPECT_EQ(modelsCreated, 1);
  EXPECT_EQ(restart->Model(), model);
  ASSERT_NE(model->Game(), nullptr);
  EXPECT_EQ(model->Game()->AboutYouData().PlayerName(), "Kim");
  EXPECT_EQ(restart->SceneName(), "Game");
  EXPECT_EQ(restart->CompletedProcesses(), 9);
  // Searching backwards from position 0 matches only a prefix, so this rejects any entry that
  // notes a model being created.
  for (const std::string& step : trace) EXPECT_NE(step.rfind("model@", 0), 0u) << step;
}

TEST_F(ModelLoadingTest, TheTrustedClockWaitEndsOnAServerConfirmationOrAfterTwoSeconds) {
  struct Case {
    const char* name;
    TimestampSource source;
    int updateAfterFrames;  // -1: no update
    TimestampSource update;
    int maxFramesInStep9;
    int minFramesInStep9;
  };
  // The 119 to 121 range is two seconds at 60 frames a second, give or take a frame. A
  // confirmation raised when the count is 10 ends the wait at about 11, but one from the device
  // does not shorten it.
  const Case cases[] = {
      {"already confirmed by a server", TimestampSource::Server, -1, TimestampSource::Server, 0, 0},
      {"a server confirmation arrives", TimestampSource::Device, 10, TimestampSource::Server, 11, 10},
      {"only device confirmations arrive", TimestampSource::Device, 10, TimestampSource::Device, 121, 119},
      {"nothing arrives", TimestampSource::Guess, -1, TimestampSource::Server, 121, 119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSaveFolder();
    clockSource = c.source;
    auto request = std::make_shared<WelcomeSceneRequest>(services);
    current = request.get();
    fx.host.StartRoutine(request->LoadRoutine());
    int framesInStep9 = 0;
    for (int i = 0; i < 1000 && !request->HasCompleted(); ++i) {
      // Counts only frames in which eight steps are done and the game exists, which leaves the
      // wait for the clock.
      if (request->CompletedProcesses() == 8 && request->Model() && request->Model()->Game()) {
        // Raised before the frame is stepped; -1 never equals the count, so those cases get no
        // update.
        if (framesInStep9 == c.updateAfterFrames) clockUpdated.Raise(c.update);
        ++framesInStep9;
      }
      fx.Step();
    }
    ASSERT_TRUE(request->HasCompleted());
    EXPECT_EQ(request->CompletedProcesses(), 9);
    EXPECT_LE(framesInStep9, c.maxFramesInStep9);
    EXPECT_GE(framesInStep9, c.minFramesInStep9);
    // The event outlives each request, so a handler left here would still be called in the next
    // case.
    EXPECT_EQ(clockUpdated.Count(), 0u) << "the wait leaves no handler behind";
    request->Model()->Release();
  }
}

}  // namespace
}  // namespace fernwake::root

#pragma once
// The scene requests that carry the model. A game request enters the game scene with a model that
// is loaded already; a load-model request runs the nine counted steps that bring the model up
// (consent, the outside services, the model itself, the server syncs, the game start) while the
// splash loader shows its bar. A welcome request starts without a model; a session restart keeps
// the one it was given, so no save file is read again.
//
// Every outside service a step calls comes from `ModelLoadingServices`. A service that has not
// landed is absent there: its step ends at once, is counted, and the log names what was left out.

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/scene_request.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/clock/anti_cheat_date_time.h"

namespace fernwake::app {
class Settings;
}  // namespace fernwake::app

namespace fernwake::root {
using namespace app;

class Model;

struct ModelLoadingServices {
  using Step = std::function<host::Routine()>;
  using ModelStep = std::function<host::Routine(Model&)>;
  using TimestampSource = persistence::ACDT::TimestampSource;

  // The first scene: the maker's packages that start once before the model (the package start-up).
  std::function<void()> initializePackages;

  // Step 1, ads, consent and cross-promotion: the maker's consent dialog, the platform's tracking
  // permission and the ads consent form, each ending when answered.
  Step makerConsent;
  Step trackingPermission;
  Step adsConsent;
  // Step 2: the engine's cloud services; this host has none.
  Step cloudServices;
  // Step 4: a new model (the save in the app's data folder), and the audio with the model's
  // settings (none after a failure: the audio follows its stored preferences).
  std::function<std::shared_ptr<Model>()> createModel;
  std::function<void(Settings*)> initializeAudio;
  // Step 5: the A/B bandit client's sync (its "save-id" is the backend's cloud save).
  ModelStep abTestsSync;
  // Steps 7 and 8, backend and online services: the automatic sign-in and the cloud-save sync.
  ModelStep backendSignIn;
  ModelStep cloudSaveSync;
  // Step 9: the cloud storage pulls on the next change of sign-in (backend), the first-open event
  // once per install (analytics), the consent data (ads and consent).
  std::function<void(Model&)> enablePullOnAuthenticationChange;
  std::function<void()> sendFirstOpen;
  std::function<void(Model&)> sendConsentData;
  // The trusted clock step 9 waits for.
  std::function<TimestampSource()> lastConfirmedTimestampSource;
  std::function<host::Event<TimestampSource>&()> lastConfirmedTimestampUpdateEvent;

  // What this build has: a model on the save in `persistentDataPath`, the audio manager, the
  // trusted clock and the in-house analytics (its first-open event); everything else is absent.
  static std::shared_ptr<const ModelLoadingServices> ForThisBuild(std::string persistentDataPath);
};

// Enters the game scene with a loaded model; nothing runs during the switch.
class GameSceneRequest final : public SceneRequest {
 public:
  static constexpr const char* GameSceneName = "Game";
  static constexpr const char* LoadingSceneName = "Loading";

  // The services are those a later session restart's steps call (none: each is left out).
  explicit GameSceneRequest(std::shared_ptr<root::Model> model,
                            std::shared_ptr<const ModelLoadingServices> services = nullptr)
      : _model(std::move(model)), _services(std::move(services)) {}

  std::string SceneName() const override { return GameSceneName; }
  std::string LoaderSceneName() const override { return LoadingSceneName; }
  host::Routine LoadDuringSceneSwitch() override { return {}; }

  const std::shared_ptr<root::Model>& Model() const { return _model; }
  const std::shared_ptr<const ModelLoadingServices>& Services() const { return _services; }

 private:
  std::shared_ptr<root::Model> _model;
  std::shared_ptr<const ModelLoadingServices> _services;
};

class LoadModelSceneRequest : public SceneRequest {
 public:
  static constexpr int TotalProcesses = 9;
  static constexpr const char* SplashSceneName = "SplashBrevant";
  // The environment of the engine's cloud services.
  static constexpr const char* CloudServicesEnvironment = "production";
  // How long step 9 waits for the trusted clock to be confirmed by a server, in unscaled seconds.
  static constexpr double TrustedClockWaitSeconds = 2.0;

  host::Routine LoadDuringSceneSwitch() override;

  // The model of the scene the loader opens next: given at construction (none for a welcome
  // request), set when one is created, cleared when one is dropped after a failure.
  const std::shared_ptr<root::Model>& Model() const { return _model; }
  int CompletedProcesses() const { return _completedProcesses; }
  // What the steps call; the scenes hand them on to the requests they make.
  const std::shared_ptr<const ModelLoadingServices>& Services() const { return _services; }

 protected:
  LoadModelSceneRequest(std::shared_ptr<const ModelLoadingServices> services, std::shared_ptr<root::Model> model);

  // Right after the game was started.
  virtual void OnGameStarted(root::Model& model) { (void)model; }

 private:
  static host::Routine Sequence(std::shared_ptr<LoadModelSceneRequest> self);
  // A step's routine to its end; the step is counted then.
  static host::Routine YieldOnProcess(LoadModelSceneRequest* self, host::Routine step);
  static host::Routine ConsentStep(std::shared_ptr<const ModelLoadingServices> services);
  static host::Routine TrustedClockWait(std::shared_ptr<const ModelLoadingServices> services);
  // Runs the service's routine, or logs that it is left out and ends at once.
  static host::Routine Service(const ModelLoadingServices::Step& step, const char* what);
  static host::Routine ModelService(const ModelLoadingServices::ModelStep& step, root::Model& model, const char* what);
  // False when the model could not be created (the failure is reported and the model dropped).
  bool TryCreateNewModel();
  bool TryStartModel();
  void Drop(const std::exception& failure);
  void Count();

  std::shared_ptr<const ModelLoadingServices> _services;
  std::shared_ptr<root::Model> _model;
  int _completedProcesses = 0;
};

// Start-up: brings the model up and opens the welcome scene.
class WelcomeSceneRequest final : public LoadModelSceneRequest {
 public:
  static constexpr const char* WelcomeSceneName = "Welcome";

  explicit WelcomeSceneRequest(std::shared_ptr<const ModelLoadingServices> services)
      : LoadModelSceneRequest(std::move(services), nullptr) {}

  std::string SceneName() const override { return WelcomeSceneName; }
  std::string LoaderSceneName() const override { return SplashSceneName; }
};

// A session restart with the running model: a new game on the same storage, then the game scene;
// the welcome scene when the model was dropped during the work.
class SessionRestartSceneRequest final : public LoadModelSceneRequest {
 public:
  static constexpr int NoIsland = -1;

  // Remembers the island the model's game has open (none without a game or an open island).
  SessionRestartSceneRequest(std::shared_ptr<const ModelLoadingServices> services, std::shared_ptr<root::Model> model);

  // Evaluated when the target scene loads, after the work.
  std::string SceneName() const override {
    return Model() ? GameSceneRequest::GameSceneName : WelcomeSceneRequest::WelcomeSceneName;
  }
  std::string LoaderSceneName() const override { return SplashSceneName; }
  int CurrentIslandId() const { return _currentIslandId; }

 protected:
  // The island that was open reopens in the new game.
  void OnGameStarted(root::Model& model) override;

 private:
  int _currentIslandId = NoIsland;
};

}  // namespace fernwake::root

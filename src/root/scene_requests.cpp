/*
 * Loads or restarts the model during a scene switch, as one routine of nine counted steps from
 * consent to a started game. The work of most steps sits in a table of replaceable functions, and
 * a step whose function is unset is logged and passed over. A model handed in is kept and gets a
 * new game, otherwise step 4 creates one. When creating the model or starting the game throws, the
 * model is dropped and the routine ends early, so the scene opens without it. The restart variant
 * also remembers the open island and reopens it.
 */
#include "root/scene_requests.h"

#include "ads/consent/ad_consent_manager.h"
#include "ads/consent/apple_att_manager.h"
#include "ads/consent/brevant_consent_manager.h"

#include "analytics/orvik/orvik_analytics.h"
#include "device/packages_bootstrapper.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "root/game.h"
#include "root/model.h"
#include "app/sdk/firebase_manager.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "app/telemetry/telemetry.h"
#include "host/core/event_subscription.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::root {
using namespace app;

namespace {

constexpr const char* Prefix = "[LoadModelSceneRequest] ";

// The number is written by hand at each call and is separate from the counter in Count, so
// inserting a step in Sequence means renumbering the later calls and adjusting TotalProcesses.
void LogStep(int step, const std::string& what) {
  host::EngineLog::Log(std::string(Prefix) + "Step " + std::to_string(step) + "/" +
                       std::to_string(LoadModelSceneRequest::TotalProcesses) + ": " + what);
}

void LeftOut(const char* what) { host::EngineLog::Log(std::string(Prefix) + what + " left out: not in this build"); }

void Report(const std::exception& failure) { ExceptionReporter::ReportExceptionWithoutExit(failure); }

}  // namespace

std::shared_ptr<const ModelLoadingServices> ModelLoadingServices::ForThisBuild(std::string persistentDataPath) {
  auto services = std::make_shared<ModelLoadingServices>();
  // Holds its own copy of the path and copies it again per call, so the function can be called
  // more than once.
  services->createModel = [path = std::move(persistentDataPath)] { return std::make_shared<Model>(path); };
  services->initializeAudio = [](Settings* settings) { ui::AudioManager::Initialize(settings); };
  services->initializePackages = [] { device::PackagesBootstrapper::Initialize(); };
  services->sendFirstOpen = [] { analytics::OrvikAnalytics::TrySendFirstOpen(); };
  // The maker's consent dialog (the host's stand-in), then the tracking permission, which this
  // platform does not have, then the ads consent form of the ads SDK's consent service.
  services->makerConsent = [] { return ads::BrevantConsentManager::RequestConsentRoutine(); };
  services->trackingPermission = [] { return ads::AppleATTManager::RequestATTIfRequiredRoutine(); };
  services->adsConsent = [] { return ads::AdConsentManager::RequestConsentRoutine(); };
  // Runs on a started model. SaveId keeps its default when there is no cloud storage.
  services->sendConsentData = [](Model& model) {
    ads::ConsentIdentifiers ids;
    ids.InstallId = model.Device().User().InstallId();
    ids.UserKey = model.Device().User().UserKey();
    // The cloud save's id once the backend holds a cloud storage; no game-services sign-in here.
    if (persistence::HavrelCloudStorage* cloud = model.CloudStorage()) ids.SaveId = cloud->SaveGuid();
    ads::BrevantConsentManager::TrySendDataToServer(ids);
  };
  // The functions that take a model look their client up at call time, since this table is filled
  // before any model exists.
  services->abTestsSync = [](Model& model) { return model.Zodurod().GameServer().MABManager().SyncWithServer(); };
  services->backendSignIn = [](Model& model) { return model.Zodurod().GameServer().HavrelServer().SyncWithServer(); };
  services->cloudSaveSync = [](Model& model) { return model.CloudStorage()->SyncWithServer(); };
  services->enablePullOnAuthenticationChange = [](Model& model) { model.CloudStorage()->EnablePullOnAuthenticationChange(); };
  services->lastConfirmedTimestampSource = [] { return persistence::ACDT::AntiCheatDateTime::LastConfirmedTimestampSource(); };
  // The return type has to be spelled out: without it the lambda would return the event by value,
  // and a subscriber would not be on the real one.
  services->lastConfirmedTimestampUpdateEvent = []() -> host::Event<TimestampSource>& {
    return persistence::ACDT::AntiCheatDateTime::LastConfirmedTimestampUpdateEvent();
  };
  return services;
}

// ---------------------------------------------------------------- load-model request

LoadModelSceneRequest::LoadModelSceneRequest(std::shared_ptr<const ModelLoadingServices> services,
                                             std::shared_ptr<root::Model> model)
    : _services(services ? std::move(services) : std::make_shared<const ModelLoadingServices>()),
      _model(std::move(model)) {}

// Passes a shared owner into the routine, so the request lives as long as its sequence and the raw
// pointers used inside stay valid.
host::Routine LoadModelSceneRequest::LoadDuringSceneSwitch() {
  return Sequence(std::static_pointer_cast<LoadModelSceneRequest>(shared_from_this()));
}

void LoadModelSceneRequest::Count() {
  ++_completedProcesses;
  UpdateProgress(_completedProcesses, TotalProcesses);
}

// Counts only after the step has ended, so progress shows finished work. A step left out arrives
// as an empty routine and is counted too, which keeps the total the same with any set of
// functions.
host::Routine LoadModelSceneRequest::YieldOnProcess(LoadModelSceneRequest* self, host::Routine step) {
  co_yield step;
  self->Count();
}

// An ordinary function, not a coroutine: the check, the log line and the call to the step happen
// at once, and only the returned routine runs over time.
host::Routine LoadModelSceneRequest::Service(const ModelLoadingServices::Step& step, const char* what) {
  if (!step) {
    LeftOut(what);
    return {};
  }
  return step();
}

host::Routine LoadModelSceneRequest::ModelService(const ModelLoadingServices::ModelStep& step, root::Model& model,
                                                  const char* what) {
  if (!step) {
    LeftOut(what);
    return {};
  }
  return step(model);
}

// Takes the services by value so the routine holds its own share while it reads them between
// yields. The three dialogs follow one another, each waiting for the one before, and together
// count as one step.
host::Routine LoadModelSceneRequest::ConsentStep(std::shared_ptr<const ModelLoadingServices> services) {
  co_yield Service(services->makerConsent, "The maker's consent dialog");
  co_yield Service(services->trackingPermission, "The tracking-permission request");
  co_yield Service(services->adsConsent, "The ads consent form");
}

// Released before the pointer is let go, because another holder may keep the object alive; after
// Release it no longer listens to saves.
void LoadModelSceneRequest::Drop(const std::exception& failure) {
  if (_model) _model->Release();
  _model.reset();
  Report(failure);
}

// True at once for a model that was handed in, which skips both creation and audio setup.
// Otherwise a missing function, a null result and an exception all end in the same catch, which
// leaves the request without a model.
bool LoadModelSceneRequest::TryCreateNewModel() {
  if (_model) return true;
  try {
    if (!_services->createModel) throw std::runtime_error("No model can be created in this build");
    _model = _services->createModel();
    if (!_model) throw std::runtime_error("The model could not be created");
    if (_services->initializeAudio) _services->initializeAudio(&_model->Device().Settings());
    return true;
  } catch (const std::exception& e) {
    Drop(e);
  }
  // The audio follows its stored preferences then.
  if (_services->initializeAudio) _services->initializeAudio(nullptr);
  return false;
}

// OnGameStarted runs inside the try, so a failure in a derived request's hook also drops the
// model, even though the game itself had started.
bool LoadModelSceneRequest::TryStartModel() {
  try {
    if (_services->enablePullOnAuthenticationChange)
      _services->enablePullOnAuthenticationChange(*_model);
    else
      LeftOut("The cloud pull on a change of sign-in");
    _model->StartGame();
    OnGameStarted(*_model);
    return true;
  } catch (const std::exception& e) {
    Drop(e);
  }
  return false;
}

host::Routine LoadModelSceneRequest::TrustedClockWait(std::shared_ptr<const ModelLoadingServices> services) {
  using persistence::ACDT::TimestampSource;
  if (!services->lastConfirmedTimestampSource || !services->lastConfirmedTimestampUpdateEvent) {
    LeftOut("The wait for the trusted clock");
    co_return;
  }
  // Nothing to wait for when the server has confirmed the time already.
  if (services->lastConfirmedTimestampSource() == TimestampSource::Server) co_return;
  // Shared between the callback and the loop, so the flag exists for as long as either can touch
  // it.
  auto confirmed = std::make_shared<bool>(false);
  host::EventSubscription<TimestampSource> subscription(
      services->lastConfirmedTimestampUpdateEvent(), [confirmed](TimestampSource source) {
        // Updates from other sources leave the flag alone and the wait goes on.
        if (source == TimestampSource::Server) *confirmed = true;
      });
  // Measured in unscaled time, so slowing or pausing game time does not lengthen the wait. Started
  // at second 40, it ends at 40 plus TrustedClockWaitSeconds at the latest, or on the first frame
  // after a confirmation.
  const double deadline = host::Host::Get().clocks().unscaledTime + TrustedClockWaitSeconds;
  while (!*confirmed && host::Host::Get().clocks().unscaledTime < deadline) co_yield host::NextFrame{};
}

host::Routine LoadModelSceneRequest::Sequence(std::shared_ptr<LoadModelSceneRequest> self) {
  const std::shared_ptr<const ModelLoadingServices> services = self->_services;
  LoadModelSceneRequest* request = self.get();
  // 0: a held model's game is released without being saved.
  if (request->_model) request->_model->StopGame();

  // 1
  co_yield YieldOnProcess(request, ConsentStep(services));
  LogStep(1, "consent");
  // 2: ends at once when the services are initialised already, or when there are none.
  co_yield YieldOnProcess(request, Service(services->cloudServices, "The engine's cloud services"));
  LogStep(2, "cloud services");
  // 3
  if (request->_model) {
    // The game was stopped before step 1, which also ended the model's subscription to saves, so
    // this writes the tree as it stands without serialising the records again. The second StopGame
    // does nothing unless a game was started during the waits.
    request->_model->StorageController().Save();
    request->_model->StopGame();
  }
  co_yield YieldOnProcess(request, FirebaseManager::Initialize());
  LogStep(3, "analytics, messaging and remote configuration initialised");
  // 4
  if (!request->TryCreateNewModel()) {
    // Steps 1 to 3 are counted by now, so progress stays at 3 and nothing below runs.
    host::EngineLog::Error(std::string(Prefix) + "The model could not be created: the scene opens without one");
    co_return;
  }
  // Steps 4 to 6 sync the three override providers that GameServer lists: web service, A/B client
  // and remote configuration. They come before TryStartModel so that the new game can be built
  // from fresh values.
  co_yield YieldOnProcess(request, request->_model->Zodurod().GameServer().WebService().SyncWithServer(
                                       WebService::DefaultTimeoutSeconds));
  LogStep(4, std::string("model ready, game API ") +
                 (request->_model->Zodurod().GameServer().WebService().LastSyncSuccess() ? "synced" : "not synced"));
  // 5
  co_yield YieldOnProcess(request, ModelService(services->abTestsSync, *request->_model, "The A/B bandit sync"));
  LogStep(5, "A/B tests");
  // 6
  co_yield YieldOnProcess(request, FirebaseManager::SyncWithServer());
  LogStep(6, "remote configuration");
  // 7
  co_yield YieldOnProcess(request, ModelService(services->backendSignIn, *request->_model, "The backend sign-in"));
  LogStep(7, "backend sign-in");
  // 8
  co_yield YieldOnProcess(request, ModelService(services->cloudSaveSync, *request->_model, "The cloud-save sync"));
  // Reports the sign-in state, not whether the save itself was synced.
  LogStep(8, std::string("cloud save, ") +
                 (request->_model->Zodurod().GameServer().HavrelServer().IsAuthenticated() ? "signed in"
                                                                                          : "not signed in"));
  // 9
  if (!request->TryStartModel()) {
    // The model is already released and reset by Drop, so it must not be touched from here on;
    // progress stays at 8.
    host::EngineLog::Error(std::string(Prefix) + "The game could not be started: the scene opens without a model");
    co_return;
  }
  if (services->sendFirstOpen)
    services->sendFirstOpen();
  else
    LeftOut("The first-open event");
  // Comes after steps 7 and 8, so the ids are read once the sign-in and the cloud sync have ended.
  if (services->sendConsentData)
    services->sendConsentData(*request->_model);
  else
    LeftOut("The consent data");
  co_yield YieldOnProcess(request, TrustedClockWait(services));
  LogStep(9, "game started");
}

// ---------------------------------------------------------------- session restart

SessionRestartSceneRequest::SessionRestartSceneRequest(std::shared_ptr<const ModelLoadingServices> services,
                                                       std::shared_ptr<root::Model> model)
    : LoadModelSceneRequest(std::move(services), std::move(model)) {
  // The island is read at construction, because Sequence stops the old game first and the answer
  // would be gone. Without a model, a game or an open island the id keeps its initial value.
  if (!Model()) return;
  if (Game* game = Model()->Game()) {
    if (island::Island* current = game->IslandsManager().CurrentIsland()) {
      _currentIslandId = static_cast<int>(current->IslandId());
    }
  }
}

// Called from TryStartModel with the new game in place. If island 3 was open when the request was
// made, island 3 is opened again; with NoIsland the new game keeps its own choice.
void SessionRestartSceneRequest::OnGameStarted(root::Model& model) {
  if (_currentIslandId == NoIsland || model.Game() == nullptr) return;
  model.Game()->IslandsManager().OpenIsland(static_cast<foundation::IslandId>(_currentIslandId));
}

}  // namespace fernwake::root

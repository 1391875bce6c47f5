/*
 * Builds the backend client and connects it to the sign-in controller and the cloud storage. A
 * change of sign-in state leads to a read of the master account, whose answer fills the cached
 * data and raises the event that listeners wait for. The player counts as authenticated only once
 * both the session and that data are there. Callbacks that touch the server hold a weak reference
 * to _alive and stop when it has expired, so answers may arrive after Release.
 */
#include "backend/havrel/havrel_server.h"

#include "app/telemetry/telemetry.h"
#include "backend/havrel/havrel_exception.h"
#include "backend/havrel/social_services_manager.h"
#include "foundation/build/game_constants.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/log.h"
#include "host/loop/host.h"

#ifndef FERNWAKE_HAVREL_GAME_API_KEY
#define FERNWAKE_HAVREL_GAME_API_KEY ""
#endif

namespace fernwake::backend {

const std::string& HavrelServer::GameAPIKey() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string key = FERNWAKE_HAVREL_GAME_API_KEY;
  return key;
}

namespace {
// Fills in just the callbacks the caller left unset: the device id becomes an empty string, and
// the save guid goes to the user properties.
persistence::HavrelCloudStorage::Services CloudServicesWithDefaults(persistence::HavrelCloudStorage::Services services) {
  if (!services.DeviceId) services.DeviceId = [] { return std::string(); };
  if (!services.SetSaveGuid) services.SetSaveGuid = [](const std::string& guid) { app::UserProperties::SetSaveGuid(guid); };
  return services;
}
}  // namespace

HavrelServer::HavrelServer(persistence::StorageDictionary storage, app::Settings& settings,
                           SocialServicesManager& socialServicesManager,
                           persistence::StorageController& storageController, Options options)
    : _storage(std::move(storage)) {
  _havrelRoutineRunner = std::make_shared<foundation::RoutineRunner>(RoutineRunnerName);
  _instance = std::make_unique<HavrelBackendInstance>(
      options.apiBaseUrl.value_or(HavrelBackendInstance::DefaultHavrelAPIUrl), HavrelGameShortCode,
      foundation::VRNGameConstants::AppIdentifier(), foundation::VRNGameConstants::GameVersion, GameAPIKey(),
      CloudSaveAPIVersion);
  // Subscribed before the sign-in controller is built, so a change raised during its construction
  // is heard. The handler needs only _instance and the cached data, which exist by now.
  _authenticationSubscription = host::EventSubscription<>(
      _instance->AuthenticationAPI().AuthenticatingStateChangedEvent,
      host::Delegate<void()>([this] { OnAuthenticationStateChanged(); }));
  _authenticationController = std::make_unique<HavrelAuthenticationController>(
      settings, *_instance, socialServicesManager.GooglePlayGamesService(), socialServicesManager.GameCenterService(),
      options.socialAuthenticationType);
  // The port comes before the cloud storage, which is given this server as its backend and reaches
  // the port through the forwarding methods below.
  _cloudPort = std::make_unique<HavrelCloudSavingPort>(_instance->CloudSavingAPI());
  _cloudStorage = std::make_unique<persistence::HavrelCloudStorage>(*this, _havrelRoutineRunner.get(), storageController,
                                                                    CloudServicesWithDefaults(std::move(options.cloudServices)));
}

HavrelServer::~HavrelServer() { Release(); }

void HavrelServer::Release() {
  if (_released) return;
  _released = true;
  // Goes first: from here on a pending account read or a waiting SyncWithServer finds its token
  // expired and leaves the members alone. The parts are released but not destroyed, so the
  // accessors still have objects to return until the destructor ends.
  _alive.reset();
  _authenticationSubscription.Reset();
  if (_authenticationController) _authenticationController->Release();
  if (_cloudStorage) _cloudStorage->Release();
  if (_instance) _instance->Release();
  if (_havrelRoutineRunner) _havrelRoutineRunner->Release();
}

// False between a successful sign-in and the arrival of the account data, and for as long as that
// read keeps failing.
bool HavrelServer::IsAuthenticated() const { return _instance->IsAuthenticated() && _cachedUserData.has_value(); }

host::Event<>& HavrelServer::AuthenticatingStateChangedEvent() {
  return _instance->AuthenticationAPI().AuthenticatingStateChangedEvent;
}

void HavrelServer::SetCachedMasterAccountUserData(std::optional<MasterAccountUserData> data) {
  // None replacing none is the same value; any read answer is a new one.
  if (!data && !_cachedUserData) return;
  // Stored before the event is raised, so listeners that ask for the data or for IsAuthenticated
  // get the new state.
  _cachedUserData = std::move(data);
  app::UserProperties::SetHavrelId(_cachedUserData ? _cachedUserData->UserId : std::string());
  _cachedMasterAccountDataChangedEvent.Raise();
}

bool HavrelServer::MasterAccountReadWanted() const {
  return !_released && _instance->IsAuthenticated() && !_cachedUserData && !_refreshing;
}

void HavrelServer::RefreshCachedMasterAccountData() {
  if (!_instance->IsAuthenticated()) {
    SetCachedMasterAccountUserData(std::nullopt);
    return;
  }
  if (_refreshing) return;
  // Set before the call, so that an answer delivered within it can clear the flag; set afterwards,
  // it would stay true and block later reads.
  _refreshing = true;
  std::weak_ptr<int> alive = _alive;
  _instance->UsersAPI().GetActiveMasterAccountData(
      [this, alive](const GetMasterUserAccountResponse& response) {
        if (alive.expired()) return;
        // Cleared before the setter raises its event, so a listener may ask for another read at
        // once.
        _refreshing = false;
        SetCachedMasterAccountUserData(response.MasterAccountData);
        host::EngineLog::Log("[HavrelServer]: Updated cached master account data.");
      },
      [this, alive](const HavrelErrorResponse& error) {
        if (alive.expired()) return;
        _refreshing = false;
        // Constructing the exception is what logs the error; nothing is thrown. The cached data
        // stays as it was, and a later state change or SyncWithServer can start a new read.
        HavrelException exception(error);
      });
}

// Acts only when session and cached data disagree: a session without data starts a read, data
// without a session is dropped. Other changes, such as a sign-in just beginning, do nothing.
void HavrelServer::OnAuthenticationStateChanged() {
  if (_instance->IsAuthenticated() && !_cachedUserData) {
    if (!_refreshing) RefreshCachedMasterAccountData();
  } else if (!_instance->IsAuthenticated() && _cachedUserData) {
    // Through the setter: the cloud storage and the "havrel_id" property hear of the sign-out.
    SetCachedMasterAccountUserData(std::nullopt);
  }
}

host::Routine HavrelServer::SyncWithServer() {
  std::weak_ptr<int> alive = _alive;
  if (alive.expired()) co_return;
  // A read that failed earlier is tried again here.
  if (MasterAccountReadWanted()) RefreshCachedMasterAccountData();
  // 0: no answer yet, 1: signed in (or signed out as wanted), 2: failed.
  auto answer = std::make_shared<int>(0);
  // The callbacks share ownership of answer and do not capture the server, so one that comes after
  // the time-out, or after this routine is gone, still writes to a live integer.
  _authenticationController->AutoAuthenticate([answer](const auto&) { *answer = 1; }, [answer] { *answer = 2; });
  if (alive.expired()) co_return;
  const double deadline = host::Host::Get().clocks().time + SyncTimeoutSeconds;
  // A failure ends the wait at once. A success ends it only when the account data is in too, or
  // when social sign-in is off and no data is to be expected.
  auto finished = [this, answer] {
    if (*answer == 2) return true;
    return *answer == 1 && (!_authenticationController->AuthenticationAllowed() || IsAuthenticated());
  };
  // Tested before the first yield, so an outcome already known costs no frame. With a start at
  // time 3.5 the wait ends on the first frame at 13.5 or later; the sign-in itself is not
  // cancelled.
  while (!finished() && host::Host::Get().clocks().time < deadline) {
    co_yield host::NextFrame{};
    if (alive.expired()) co_return;
  }
  std::string outcome;
  if (*answer == 2) outcome = "the sign-in failed";
  else if (*answer == 0) outcome = "no answer in time";
  else if (!_authenticationController->AuthenticationAllowed()) outcome = "social sign-in is off";
  else if (IsAuthenticated()) outcome = "signed in";
  else outcome = "signed in without account data in time";
  host::EngineLog::Log("[HavrelServer]: Start-up sign-in ended: " + outcome + ".");
}

persistence::StorageDictionary HavrelServer::Serialize() {
  _cloudStorage->Serialize();
  return _storage;
}

void HavrelServer::PushCloudStorage(const persistence::HavrelCloudGameState& state,
                                    const std::optional<std::string>& saveStateGuid, const std::string& deviceId,
                                    PushSuccess onSuccess, ErrorCallback onError) {
  _cloudPort->PushCloudStorage(state, saveStateGuid, deviceId, std::move(onSuccess), std::move(onError));
}
void HavrelServer::GetCloudStorage(const std::string& deviceId, GetSuccess onSuccess, ErrorCallback onError) {
  _cloudPort->GetCloudStorage(deviceId, std::move(onSuccess), std::move(onError));
}
bool HavrelServer::TryDecompressSaveData(const std::string& blob, std::string& text) {
  return _cloudPort->TryDecompressSaveData(blob, text);
}
void HavrelServer::CreateException(const persistence::HavrelErrorResponse& error) { _cloudPort->CreateException(error); }
void HavrelServer::LogErrorResponse(const persistence::HavrelErrorResponse& error, std::string_view context,
                                    std::string_view message) {
  _cloudPort->LogErrorResponse(error, context, message);
}

void HavrelServer::AutoAuthenticate(std::function<void()> onSuccess, std::function<void()> onError) {
  _authenticationController->AutoAuthenticate(
      [onSuccess = std::move(onSuccess)](const std::shared_ptr<HavrelAuthenticationDataBase>&) {
        if (onSuccess) onSuccess();
      },
      std::move(onError));
}

void HavrelServer::DeleteAccount(std::function<void()> onSuccess, std::function<void()> onError) {
  // These callbacks use nothing of the server, so they need no _alive check. The cached account
  // data is not touched here; it goes when the sign-out is noticed.
  _instance->UsersAPI().DeleteAccount(
      [onSuccess = std::move(onSuccess)](const HavrelBaseAPIResponse&) {
        if (onSuccess) onSuccess();
      },
      [onError = std::move(onError)](const HavrelErrorResponse& error) {
        HavrelException exception(error);
        if (onError) onError();
      });
}

void HavrelServer::DisableSocialAuthentication(std::function<void()> onSuccess, std::function<void()> onError) {
  _authenticationController->SetSocialAuthenticationAllowed(false, std::move(onSuccess), std::move(onError));
}

}  // namespace fernwake::backend

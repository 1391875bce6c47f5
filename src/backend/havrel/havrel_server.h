#pragma once
// The game's side of the backend client: it owns the client for this game, the sign-in controller
// and the cloud-save synchroniser (on its runner "HavrelRoutineRunner"), keeps the signed-in
// player's master account data at hand, and offers the start-up sign-in with its wait. It is the
// cloud storage's backend: the sign-in half here, the cloud half forwarded to the cloud saving
// port. It is also what the account deletion's backend step uses of the sign-in.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/settings.h"
#include "backend/accounts/account_deletion_processes.h"
#include "backend/havrel/havrel_authentication_controller.h"
#include "backend/havrel/havrel_backend_instance.h"
#include "backend/havrel/havrel_cloud_saving_port.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/routines/routine.h"
#include "persistence/cloud/backend_port.h"
#include "persistence/cloud/havrel_cloud_storage.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
class RoutineRunner;
}
namespace fernwake::persistence {
class StorageController;
}

namespace fernwake::backend {

class SocialServicesManager;

class HavrelServer final : public persistence::IHavrelServer, public IAccountDeletionBackend {
 public:
  static constexpr const char* HavrelGameShortCode = "fern";
  static constexpr const char* RoutineRunnerName = "HavrelRoutineRunner";
  static constexpr double SyncTimeoutSeconds = 10.0;
  static constexpr int CloudSaveAPIVersion = 2;
  // The backend's game API key, a setting of the build; never shown or logged.
  static const std::string& GameAPIKey();

  struct Options {
    // The backend's address; the build's when empty.
    std::optional<std::string> apiBaseUrl;
    HavrelAuthenticationType socialAuthenticationType = HavrelAuthenticationController::BuildSocialAuthenticationType;
    persistence::HavrelCloudStorage::Services cloudServices;
  };

  HavrelServer(persistence::StorageDictionary storage, app::Settings& settings,
               SocialServicesManager& socialServicesManager, persistence::StorageController& storageController,
               Options options);
  HavrelServer(persistence::StorageDictionary storage, app::Settings& settings,
               SocialServicesManager& socialServicesManager, persistence::StorageController& storageController)
      : HavrelServer(std::move(storage), settings, socialServicesManager, storageController, Options()) {}
  ~HavrelServer() override;
  HavrelServer(const HavrelServer&) = delete;
  HavrelServer& operator=(const HavrelServer&) = delete;

  HavrelBackendInstance& API() { return *_instance; }
  HavrelAuthenticationController& AuthenticationController() { return *_authenticationController; }
  persistence::HavrelCloudStorage& CloudStorage() { return *_cloudStorage; }

  // Reads the active account's data; while signed out, drops it.
  void RefreshCachedMasterAccountData();
  void SetCachedMasterAccountUserData(std::optional<MasterAccountUserData> data);
  // Start-up: signs in and waits for the outcome at most SyncTimeoutSeconds of frame time.
  host::Routine SyncWithServer();
  persistence::StorageDictionary Serialize();
  void Release();

  // ---- persistence::IHavrelServer (IsAuthenticated also answers the deletion's backend) ----
  bool IsAuthenticated() const override;
  std::optional<MasterAccountUserData> CachedMasterAccountUserData() const override { return _cachedUserData; }
  host::Event<>& CachedMasterAccountDataChangedEvent() override { return _cachedMasterAccountDataChangedEvent; }
  host::Event<>& AuthenticatingStateChangedEvent() override;
  void PushCloudStorage(const persistence::HavrelCloudGameState& state, const std::optional<std::string>& saveStateGuid,
                        const std::string& deviceId, PushSuccess onSuccess, ErrorCallback onError) override;
  void GetCloudStorage(const std::string& deviceId, GetSuccess onSuccess, ErrorCallback onError) override;
  bool TryDecompressSaveData(const std::string& blob, std::string& text) override;
  void CreateException(const persistence::HavrelErrorResponse& error) override;
  void LogErrorResponse(const persistence::HavrelErrorResponse& error, std::string_view context,
                        std::string_view message) override;

  // ---- IAccountDeletionBackend ----
  bool SocialAuthenticationAllowed() const override { return _authenticationController->AuthenticationAllowed(); }
  void AutoAuthenticate(std::function<void()> onSuccess, std::function<void()> onError) override;
  // The users API's delete; an error is logged through HavrelException.
  void DeleteAccount(std::function<void()> onSuccess, std::function<void()> onError) override;
  void DisableSocialAuthentication(std::function<void()> onSuccess, std::function<void()> onError) override;

 private:
  void OnAuthenticationStateChanged();
  bool MasterAccountReadWanted() const;

  persistence::StorageDictionary _storage;
  std::shared_ptr<foundation::RoutineRunner> _havrelRoutineRunner;
  std::unique_ptr<HavrelBackendInstance> _instance;
  host::EventSubscription<> _authenticationSubscription;
  std::unique_ptr<HavrelAuthenticationController> _authenticationController;
  std::unique_ptr<HavrelCloudSavingPort> _cloudPort;
  std::unique_ptr<persistence::HavrelCloudStorage> _cloudStorage;
  std::optional<MasterAccountUserData> _cachedUserData;
  host::Event<> _cachedMasterAccountDataChangedEvent;
  host::Event<> _noAuthenticationEvent;
  // One master-account read at a time.
  bool _refreshing = false;
  bool _released = false;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace fernwake::backend

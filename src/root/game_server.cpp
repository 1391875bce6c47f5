#include "root/game_server.h"

#include <utility>

#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::root {
using namespace app;

namespace {
constexpr const char* Owner = "GameServer";
}

GameServer::GameServer(persistence::StorageDictionary storage, Device& device,
                       persistence::StorageController& storageController, foundation::RoutineRunner& zodurodRoutineRunner)
    : _storage(std::move(storage)),
      _serverRoutineRunner(std::make_unique<foundation::RoutineRunner>(RoutineRunnerName)),
      _remoteConfig(FirebaseManager::RemoteConfig()) {
  // The backend's clients take the storage controller and the zodurod runner when they join.
  (void)storageController;
  (void)zodurodRoutineRunner;
  _webService = std::make_unique<app::WebService>(records::Child(_storage, WebServiceStorageKey, Owner), device);
  _crossPromo = std::make_unique<ads::CrossPromo>(
      ads::CrossPromoConstants::AppId(), ads::CrossPromoConstants::ServiceUrl(),
      ads::CrossPromoIdentity{NativeBindings::DeviceUUID(),
                              [](std::function<void(std::string)> answer) { answer(NativeBindings::AdvertisingID()); }});
  _propertyOverrideProviders = {&_remoteConfig, _webService.get()};
}

GameServer::~GameServer() = default;

bool GameServer::LastSyncSuccess() const {
  if (!_webService->LastSyncSuccess()) return false;
  if (FirebaseManager::IsAvailable() && _remoteConfig.IsAvailable()) return _remoteConfig.LastSyncSuccess();
  return true;
}

persistence::StorageDictionary GameServer::Serialize() {
  _storage.Set(WebServiceStorageKey, _webService->Serialize());
  return _storage;
}

void GameServer::Release() {
  _crossPromo->Release();
  _serverRoutineRunner->Release();
}

}  // namespace fernwake::root

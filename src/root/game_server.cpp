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
  (void)zodurodRoutineRunner;
  _socialServicesManager = std::make_unique<backend::SocialServicesManager>();
  backend::HavrelServer::Options havrelOptions;
  havrelOptions.cloudServices.DeviceId = [] { return NativeBindings::DeviceUUID(); };
  _havrelServer = std::make_unique<backend::HavrelServer>(records::Child(_storage, HavrelServerStorageKey, Owner),
                                                          device.Settings(), *_socialServicesManager,
                                                          storageController, std::move(havrelOptions));
  _webService = std::make_unique<app::WebService>(records::Child(_storage, WebServiceStorageKey, Owner), device);
  _mabManager = std::make_unique<app::MABManager>(records::Child(_storage, MABManagerStorageKey, Owner), *_webService,
                                                  device.User(), _havrelServer->CloudStorage());
  _crossPromo = std::make_unique<ads::CrossPromo>(
      ads::CrossPromoConstants::AppId(), ads::CrossPromoConstants::ServiceUrl(),
      ads::CrossPromoIdentity{NativeBindings::DeviceUUID(),
                              [](std::function<void(std::string)> answer) { answer(NativeBindings::AdvertisingID()); }});
  _propertyOverrideProviders = {_mabManager.get(), &_remoteConfig, _webService.get()};
}

GameServer::~GameServer() = default;

bool GameServer::LastSyncSuccess() const {
  if (!_webService->LastSyncSuccess()) return false;
  if (FirebaseManager::IsAvailable() && _remoteConfig.IsAvailable()) return _remoteConfig.LastSyncSuccess();
  return true;
}

persistence::StorageDictionary GameServer::Serialize() {
  _storage.Set(HavrelServerStorageKey, _havrelServer->Serialize());
  _storage.Set(WebServiceStorageKey, _webService->Serialize());
  _storage.Set(MABManagerStorageKey, _mabManager->Serialize());
  return _storage;
}

void GameServer::Release() {
  _crossPromo->Release();
  _havrelServer->Release();
  _serverRoutineRunner->Release();
}

}  // namespace fernwake::root

/*
 * Builds the server clients on child nodes of one storage record, syncs them on request and writes
 * their records back under the same keys. The constructor fixes the build order, because later
 * clients borrow earlier ones. A sync pulls the game API, then the remote configuration, and ends
 * by raising one event with the combined result.
 */
#include "root/game_server.h"

#include <utility>

#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "host/core/log.h"
#include "persistence/storage/storage_controller.h"
#include "root/game_request_facts.h"

namespace fernwake::root {
using namespace app;

namespace {
constexpr const char* Owner = "GameServer";
}

// HavrelServer stands before MABManager, which borrows its cloud storage, and WebService before
// both MABManager and the price points, which keep to its connection. Moving one of these lines up
// would dereference a pointer that is still empty.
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
  _pricePoints = std::make_unique<backend::GameApiPricePoints>(*_webService, *_serverRoutineRunner);
  _mabManager = std::make_unique<app::MABManager>(records::Child(_storage, MABManagerStorageKey, Owner), *_webService,
                                                  device.User(), _havrelServer->CloudStorage());
  _crossPromo = std::make_unique<ads::CrossPromo>(
      ads::CrossPromoConstants::AppId(), ads::CrossPromoConstants::ServiceUrl(),
      ads::CrossPromoIdentity{NativeBindings::DeviceUUID(),
                              [](std::function<void(std::string)> answer) { answer(NativeBindings::AdvertisingID()); }});
  // These are bare pointers to this object's own members and to the shared remote configuration,
  // so a copy handed out must not be used once the hub is gone.
  _propertyOverrideProviders = {_mabManager.get(), &_remoteConfig, _webService.get()};
}

GameServer::~GameServer() = default;

bool GameServer::LastSyncSuccess() const {
  // A failed game API decides alone. With it synced, a failed remote configuration gives false,
  // but only while both availability checks pass; otherwise the result is true.
  if (!_webService->LastSyncSuccess()) return false;
  if (FirebaseManager::IsAvailable() && _remoteConfig.IsAvailable()) return _remoteConfig.LastSyncSuccess();
  return true;
}

host::Routine GameServer::SyncWithServer(Game& game) { return SyncRoutine(this, &game); }

host::Routine GameServer::SyncRoutine(GameServer* self, Game* game) {
  // The facts are read when the form is built, at the start of the pull.
  const GameRequestFacts facts(*game, self->_havrelServer.get());
  co_yield self->_webService->SyncWithServerExtended(facts, WebService::DefaultTimeoutSeconds);
  co_yield FirebaseManager::SyncWithServer();
  // A sign-in whose account read failed earlier reads it again; signed out, this drops nothing.
  backend::HavrelServer& havrel = *self->_havrelServer;
  if (!havrel.CachedMasterAccountUserData()) havrel.RefreshCachedMasterAccountData();
  // Read after both pulls, so the result belongs to this run.
  const bool success = self->LastSyncSuccess();
  // The two parts can differ: "failed: game API synced" means the remote configuration was what
  // failed.
  host::EngineLog::Log(std::string("[GameServer] Server sync ") + (success ? "succeeded" : "failed") +
                       ": game API " + (self->_webService->LastSyncSuccess() ? "synced" : "not synced"));
  self->_serverSyncEvent.Raise(success);
}

persistence::StorageDictionary GameServer::Serialize() {
  _storage.Set(HavrelServerStorageKey, _havrelServer->Serialize());
  _storage.Set(WebServiceStorageKey, _webService->Serialize());
  _storage.Set(MABManagerStorageKey, _mabManager->Serialize());
  return _storage;
}

// The pointers stay set, so the accessors still return objects afterwards, though released ones.
void GameServer::Release() {
  _crossPromo->Release();
  _havrelServer->Release();
  _serverRoutineRunner->Release();
}

}  // namespace fernwake::root

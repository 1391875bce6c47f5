#include "root/model.h"

#include <utility>

#include "root/breadcrumb_step.h"
#include "app/telemetry/telemetry.h"
#include "host/core/log.h"
#include "island/island_setup_loader.h"

namespace fernwake::root {
using namespace app;

using PauseStep = BreadcrumbStep;

Model::Model(std::string persistentDataPath, persistence::Storage::Clock clock, host::FileSystem* fileSystem,
             host::PrefStore* prefs) {
  // The island setups parse on a worker while the save is read; they log only when taken below.
  island::IslandSetupLoader::Ahead islandSetups = island::IslandSetupLoader::ReadAhead(IslandSetupsFolder);
  _storageController = std::make_unique<persistence::StorageController>(std::move(persistentDataPath),
                                                                        std::move(clock), fileSystem, prefs);
  _storageController->Migrate();
  _islandSetups = island::IslandSetupLoader::LoadAll(std::move(islandSetups));
  _device = std::make_unique<app::Device>(_storageController->DeviceRoot());
  _zodurod = std::make_unique<root::Zodurod>(_storageController->ZodurodRoot(), *_device, *_storageController);
  _gameQuitter = std::make_unique<app::GameQuitter>();
}

Model::~Model() = default;

void Model::StartGame() {
  StopGame();
  _device->TrySendAndroidInstallReferrer();
  // A deletion left unfinished offers its retry only in the session it failed in.
  _zodurod->AccountsDeleter().ForgetUnfinishedDeletion();
  _game = std::make_unique<root::Game>(_storageController->GameRoot(), *_device, *_zodurod, _islandSetups,
                                       *_storageController);
  _serializeSubscription = host::EventSubscription<>(_storageController->SerializeEvent, {this, &Model::OnSerialize});
  _serializedSubscription =
      host::EventSubscription<>(_storageController->SerializedEvent, {this, &Model::OnSerialized});
  // Only now does a save reach the game: a purchase granted again must be saved before billing
  // hears of it.
  _game->DeliverPendingPurchases();
}

void Model::StopGame() {
  if (!_game) return;
  Unsubscribe();
  _game->Release();
  _game.reset();
}

void Model::Unsubscribe() {
  _serializeSubscription.Reset();
  _serializedSubscription.Reset();
}

void Model::OnSerialize() {
  _zodurod->Serialize();
  _device->Serialize();
  if (_game) _game->Serialize();
}

void Model::OnSerialized() {
  // Runs after every save, also one whose write failed; the cloud storage decides whether to push.
  if (_game) _zodurod->GameServer().HavrelServer().CloudStorage().TryPush(_game->GameState().Level());
}

persistence::HavrelCloudStorage* Model::CloudStorage() { return &_zodurod->GameServer().HavrelServer().CloudStorage(); }

void Model::ApplicationPaused(bool paused) {
  PauseStep model(paused, "model");
  {
    PauseStep zodurod(paused, "zodurod");
    _zodurod->GameServer().CrossPromo().ApplicationPaused(paused);
  }
  {
    PauseStep game(paused, "game");
    if (_game) _game->ApplicationPaused(paused);
  }
  {
    PauseStep device(paused, "device");
    _device->User().ApplicationPaused(paused);
  }
  if (paused) {
    PauseStep storage(paused, "storage");
    host::EngineLog::Log("[Model] Saving on pause to " + _storageController->StoragePath());
    _storageController->Save();
  } else {
    PauseStep userProperties(paused, "user-properties");
    UserProperties::ForceSetAllUserProperties();
  }
}

void Model::ApplicationQuit() {
  if (_released) return;
  if (_game) _game->ApplicationQuit();
  host::EngineLog::Log("[Model] Saving on quit to " + _storageController->StoragePath());
  _storageController->Save();
  Release();
}

void Model::Release() {
  Unsubscribe();
  if (_released) return;
  _released = true;
  _zodurod->Release();
  if (_game) _game->Release();
  _device->Release();
}

persistence::ICloudConflictPopups* Model::GamePopupManager() { return _game ? &_game->PersistencePopups() : nullptr; }

}  // namespace fernwake::root

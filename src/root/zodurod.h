#pragma once
// The record that survives a new game, on the zodurod root: the game server hub and its runner.
// It lives as long as the model.

#include <memory>

#include "backend/accounts/accounts_deleter.h"
#include "backend/content/requestable_assets.h"
#include "root/accounts_deleter_port.h"
#include "root/game_server.h"
#include "foundation/routines/routine_runner.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {
class StorageController;
}

namespace fernwake::app {
class Device;
}  // namespace fernwake::app

namespace fernwake::root {
using namespace app;


class Zodurod {
 public:
  static constexpr const char* RoutineRunnerName = "ZodurodRoutineRunner";
  static constexpr const char* GameServerKey = "GameServer";
  static constexpr const char* RequestableAssetsStorageKey = "RequestableAssets";

  // The collaborators must outlive the record.
  Zodurod(persistence::StorageDictionary storage, Device& device, persistence::StorageController& storageController);
  ~Zodurod();
  Zodurod(const Zodurod&) = delete;
  Zodurod& operator=(const Zodurod&) = delete;

  foundation::RoutineRunner& ZodurodRoutineRunner() { return *_zodurodRoutineRunner; }
  root::GameServer& GameServer() { return *_gameServer; }
  const root::GameServer& GameServer() const { return *_gameServer; }
  // The content CDN's client when the program has a CDN address (--backend); none offline.
  backend::RequestableAssets* RequestableAssets() { return _requestableAssets.get(); }
  backend::AccountsDeleter& AccountsDeleter() { return *_accountsDeleter; }
  // The deleter as the views reach it.
  ui::IAccountsDeleter& AccountsDeleterPort() { return *_accountsDeleterPort; }

  // The record has no pause work.
  void ApplicationPaused(bool paused) { (void)paused; }
  // Stores the game server hub under "GameServer" and the content client under "RequestableAssets".
  void Serialize();
  // Releases the runner, then the game server hub.
  void Release();

 private:
  persistence::StorageDictionary _storage;
  std::unique_ptr<foundation::RoutineRunner> _zodurodRoutineRunner;
  std::unique_ptr<root::GameServer> _gameServer;
  // Downloadable event content, on "RequestableAssets".
  std::unique_ptr<backend::RequestableAssets> _requestableAssets;
  // Deletes the player's online data; its game API step runs on the zodurod runner.
  std::unique_ptr<backend::AccountsDeleter> _accountsDeleter;
  std::unique_ptr<root::AccountsDeleterPort> _accountsDeleterPort;
};

}  // namespace fernwake::root

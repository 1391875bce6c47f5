/*
 * Builds the services of the long-lived root and forwards saving and release to them. The runner
 * is created first, because the hub, the content client and the accounts deleter are all handed a
 * reference to it. The deleter also takes three services out of the hub, so it can only follow the
 * hub.
 */
#include "root/zodurod.h"

#include <utility>

#include "app/device/record_reads.h"

namespace fernwake::root {
using namespace app;

namespace {
constexpr const char* Owner = "Zodurod";
}

Zodurod::Zodurod(persistence::StorageDictionary storage, Device& device,
                 persistence::StorageController& storageController)
    : _storage(std::move(storage)) {
  _zodurodRoutineRunner = std::make_unique<foundation::RoutineRunner>(RoutineRunnerName);
  _gameServer = std::make_unique<root::GameServer>(records::Child(_storage, GameServerKey, Owner), device,
                                                  storageController, *_zodurodRoutineRunner);
  // With an empty CDN address the pointer stays null; Serialize tests for that, and callers of
  // RequestableAssets() have to as well.
  if (!backend::ContentPaths::CdnBaseUrl().empty()) {
    _requestableAssets = std::make_unique<backend::RequestableAssets>(
        records::Child(_storage, RequestableAssetsStorageKey, Owner), *_zodurodRoutineRunner);
  }
  _accountsDeleter = std::make_unique<backend::AccountsDeleter>(
      *_zodurodRoutineRunner, _gameServer->WebService(), _gameServer->HavrelServer(), _gameServer->SocialServicesManager());
  _accountsDeleterPort = std::make_unique<root::AccountsDeleterPort>(*_accountsDeleter);
}

Zodurod::~Zodurod() = default;

void Zodurod::Serialize() {
  _storage.Set(GameServerKey, _gameServer->Serialize());
  if (_requestableAssets) _requestableAssets->Serialize();
}

void Zodurod::Release() {
  _zodurodRoutineRunner->Release();
  _gameServer->Release();
}

}  // namespace fernwake::root

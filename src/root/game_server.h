#pragma once
// The hub of the server clients, kept in the zodurod record so that it survives a new game: the
// game API's web service, the remote configuration of the analytics service, and the ordered list
// of balance override providers the next `Properties` is built from (the first provider that sets a
// key wins). Its routine runner carries the server requests.
//
// Members stand in the order they are built; a client whose subsystem has not landed is a one-line
// comment at its position.

#include <memory>
#include <vector>

#include "ads/crosspromo/cross_promo.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_override_provider.h"
#include "app/sdk/firebase_manager.h"
#include "app/server/mab_manager.h"
#include "app/web/web_service.h"
#include "backend/gameapi/game_api_price_points.h"
#include "backend/havrel/havrel_server.h"
#include "backend/havrel/social_services_manager.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"
#include "root/server_syncer.h"

namespace fernwake::persistence {
class StorageController;
}

namespace fernwake::app {
class Device;
}  // namespace fernwake::app

namespace fernwake::root {
using namespace app;


class GameServer final : public IGameServerSync {
 public:
  static constexpr const char* RoutineRunnerName = "ServerRoutineRunner";
  static constexpr const char* WebServiceStorageKey = "WebService";
  static constexpr const char* HavrelServerStorageKey = "HavrelServer";
  static constexpr const char* VIPManagerStorageKey = "VIPManager";
  static constexpr const char* MABManagerStorageKey = "MABManager";

  // The collaborators must outlive the hub; the zodurod runner is kept for the clients that join
  // with the backend.
  GameServer(persistence::StorageDictionary storage, Device& device, persistence::StorageController& storageController,
             foundation::RoutineRunner& zodurodRoutineRunner);
  ~GameServer() override;
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // In the order their overrides count.
  PropertiesFileParser::Providers PropertyOverrideProviders() const { return _propertyOverrideProviders; }
  app::WebService& WebService() { return *_webService; }
  const app::WebService& WebService() const { return *_webService; }
  foundation::RoutineRunner& ServerRoutineRunner() { return *_serverRoutineRunner; }
  ads::CrossPromo& CrossPromo() { return *_crossPromo; }
  backend::SocialServicesManager& SocialServicesManager() { return *_socialServicesManager; }
  backend::HavrelServer& HavrelServer() { return *_havrelServer; }
  app::MABManager& MABManager() { return *_mabManager; }
  // The store's source of the game API's price points and purchase intents.
  backend::GameApiPricePoints& PricePoints() { return *_pricePoints; }

  // False when the game API's last sync failed; otherwise, while the analytics service and its
  // remote configuration are available, the remote configuration's last sync; otherwise true.
  bool LastSyncSuccess() const override;

  // Raised with LastSyncSuccess at the end of every server sync.
  host::Event<bool>& ServerSyncEvent() override { return _serverSyncEvent; }
  // The periodic sync: the game API's pull with the player's progress (5 s without progress ends
  // it), the remote configuration, then a new read of the master account when the sign-in holds
  // none; raises ServerSyncEvent at its end. A sync dropped on the way raises nothing. The game
  // must outlive the routine.
  host::Routine SyncWithServer(Game& game) override;

  // Stores the records of the backend server, the web service and the A/B client; returns the hub's
  // node.
  persistence::StorageDictionary Serialize();
  void Release();

 private:
  static host::Routine SyncRoutine(GameServer* self, Game* game);

  persistence::StorageDictionary _storage;
  std::unique_ptr<foundation::RoutineRunner> _serverRoutineRunner;
  IFirebaseRemoteConfig& _remoteConfig;
  std::unique_ptr<backend::SocialServicesManager> _socialServicesManager;
  std::unique_ptr<backend::HavrelServer> _havrelServer;
  std::unique_ptr<app::WebService> _webService;
  std::unique_ptr<backend::GameApiPricePoints> _pricePoints;
  // IAPStore on the purchase root and VIPSubscriptionManager on "VIPManager": shop and offers.
  // The first override provider; its "save-id" is the cloud storage's save guid.
  std::unique_ptr<app::MABManager> _mabManager;
  std::unique_ptr<ads::CrossPromo> _crossPromo;
  std::vector<const IPropertyOverrideProvider*> _propertyOverrideProviders;
  host::Event<bool> _serverSyncEvent;
};

}  // namespace fernwake::root

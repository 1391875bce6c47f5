#pragma once
// The root of everything that persists: the storage controller with the save tree, the per-install
// record, the zodurod record that survives a new game, the pending quit request and, while a game
// runs, the `Game`. The model-loading sequence creates it; scene switches carry it in their
// requests, and a session restart builds a new game on the same storage.
//
// While a game runs, every save serialises the zodurod record, the device record and the game.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/device/device.h"
#include "root/game.h"
#include "root/zodurod.h"
#include "app/services/game_quitter.h"
#include "host/core/event_subscription.h"
#include "island/island_setup.h"
#include "persistence/cloud/scene_ports.h"
#include "persistence/storage/storage.h"
#include "persistence/storage/storage_controller.h"

namespace host {
class FileSystem;
class PrefStore;
}  // namespace host

namespace fernwake::root {
using namespace app;

class Model final : public persistence::ICloudSaveModel {
 public:
  static constexpr const char* IslandSetupsFolder = "IslandSetups/";

  // Opens the newest readable save in the app's persistent data folder and migrates it, then builds
  // the device record, the zodurod record and the quitter. The file system and preference store are
  // the host's current ones unless given (tests give their own).
  explicit Model(std::string persistentDataPath, persistence::Storage::Clock clock = {},
                 host::FileSystem* fileSystem = nullptr, host::PrefStore* prefs = nullptr);
  ~Model() override;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  persistence::StorageController& StorageController() { return *_storageController; }
  root::Zodurod& Zodurod() { return *_zodurod; }
  app::Device& Device() { return *_device; }
  app::GameQuitter& GameQuitter() { return *_gameQuitter; }
  // None while no game runs; a released model keeps its released game.
  root::Game* Game() { return _game.get(); }
  // Every island setup read from "IslandSetups/" at construction, in file-name order.
  const std::vector<island::IslandSetup>& IslandSetups() const { return _islandSetups; }

  // Stops the running game, lets the device ids send the install referrer once, builds a new game
  // on the game root and listens to the storage controller's saves.
  void StartGame() override;
  // Releases the running game without saving it; nothing without one.
  void StopGame();
  // Each step inside the plug-in breadcrumb "app_to_background_" or "app_from_background_" plus its
  // name; pausing saves the storage.
  void ApplicationPaused(bool paused);
  // The game's quit, a save, then Release; nothing once released (a second quit would save a
  // tree no longer serialised, pushing out an older good version).
  void ApplicationQuit();
  // Stops listening to the saves and releases the records and the game; the game stays set. A
  // second call does nothing.
  void Release();

  // The cloud-save resolver's view of the model.
  persistence::StorageController& GetStorageController() override { return *_storageController; }
  // The backend server's cloud storage.
  persistence::HavrelCloudStorage* CloudStorage() override;
  persistence::ICloudConflictPopups* GamePopupManager() override;

 private:
  void OnSerialize();
  void OnSerialized();
  void Unsubscribe();

  std::unique_ptr<persistence::StorageController> _storageController;
  std::vector<island::IslandSetup> _islandSetups;
  std::unique_ptr<app::Device> _device;
  std::unique_ptr<root::Zodurod> _zodurod;
  std::unique_ptr<app::GameQuitter> _gameQuitter;
  std::unique_ptr<root::Game> _game;
  host::EventSubscription<> _serializeSubscription;
  host::EventSubscription<> _serializedSubscription;
  bool _released = false;
};

}  // namespace fernwake::root

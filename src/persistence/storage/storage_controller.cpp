/*
 * Ties the views of the save's roots to the tree held by _storage and brings the roots up to date.
 * The views share their maps with that tree, so what migrators and models change through them is
 * what Save writes. Migrate works on the loaded tree in place, while LoadCloudStorage migrates a
 * separate tree and attaches it afterwards, which is why the cloud and game views must then be
 * rebuilt.
 */
#include "persistence/storage/storage_controller.h"

#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/migrator.h"

namespace fernwake::persistence {

namespace {
// "data" and "data/" both give "data/FERNStorage"; an empty folder gives the bare name, without a
// leading slash.
std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}
}  // namespace

StorageController::StorageController(std::string persistentDataPath, Storage::Clock clock,
                                     host::FileSystem* fileSystem, host::PrefStore* prefs)
    : _storagePath(JoinPath(persistentDataPath, RootFolder)),
      _storage(_storagePath, std::move(clock), fileSystem, prefs),
      _zodurodRoot(_storage.GetDictionary(ZodurodRootKey)),
      _deviceRoot(_storage.GetDictionary(DeviceRootKey)),
      _purchaseRoot(_storage.GetDictionary(PurchaseRootKey)) {
  LoadCloudDictionaries();
}

// A view keeps the map it was built on, so this must run again whenever the map under
// CloudStorageRootKey is replaced.
void StorageController::LoadCloudDictionaries() {
  _cloudStorageRoot = StorageDictionary(_storage.GetDictionary(CloudStorageRootKey));
  _gameRoot = _cloudStorageRoot.GetStorageDict(GameRootKey);
}

void StorageController::RunMigrator(Migrator migrator) {
  try {
    migrator.Migrate();
  } catch (const MigrationVersionError& e) {
    if (e.IsNewerBuild()) {
      const std::string reason = "The save was written by a newer build of the game (" + migrator.Identifier() +
                                 " migration version " + std::to_string(*e.StoredVersion()) + ", this build knows " +
                                 std::to_string(e.StepCount()) + "). It is kept as it is and will not be overwritten.";
      host::EngineLog::Error("[StorageController] " + reason);
      _storage.RefuseSaves(reason);
    }
    // Passed on for every version error, so the migrators that follow in Migrate do not run.
    throw;
  }
}

void StorageController::Migrate() {
  RunMigrator(Migrator::CreateZodurodMigrator(_zodurodRoot.InternalDictionary()));
  RunMigrator(Migrator::CreateDeviceMigrator(_deviceRoot.InternalDictionary()));
  RunMigrator(Migrator::CreateGameMigrator(_gameRoot.InternalDictionary()));
}

// Handlers of SerializeEvent run before the write, so what they put into the views is part of this
// save.
void StorageController::Save() {
  FireSerializeEvent();
  const bool written = _storage.Save();
  if (!written) FireSaveFailedEvent();
  FireSerializedEvent();
}

void StorageController::LoadCloudStorage(std::optional<std::string_view> input) {
  SaveValue::MapPtr cloud;
  if (!input || input->empty()) {
    cloud = std::make_shared<SaveMap>();
  } else {
    cloud = Storage::StringToDict(*input);
    // A tree that is no map would replace the game with nothing: refuse it before the swap.
    if (!cloud) throw StorageError("The cloud save holds no tree; the local game is kept.");
  }
  // The downloaded tree is private until the swap: migrate it first, so that a failing migration
  // leaves the local game untouched.
  StorageDictionary cloudRoot(cloud);
  // Stores an empty game map when the tree has none, so empty input also yields a game root to
  // migrate.
  StorageDictionary gameRoot = cloudRoot.GetStorageDict(GameRootKey);
  // Called without RunMigrator, so a version error here does not make the local storage refuse
  // saves.
  Migrator::CreateGameMigrator(gameRoot.InternalDictionary()).Migrate();

  _storage.Root()->insert_or_assign(std::string(CloudStorageRootKey), SaveValue(cloud));
  LoadCloudDictionaries();
}

std::string StorageController::StorageToString(const StorageDictionary& storageDictionary) {
  return Storage::DictToString(*storageDictionary.InternalDictionary());
}

std::string StorageController::StorageToString(const SaveMap& storageDictionary) {
  return Storage::DictToString(storageDictionary);
}

bool StorageController::StringToStorage(std::string_view storageString, StorageDictionary& storage) {
  try {
    SaveValue::MapPtr map = Storage::StringToDict(storageString);
    if (map) {
      storage = StorageDictionary(std::move(map));
      return true;
    }
  } catch (const std::exception&) {
  }
  // Reached both by a null map and by an exception; the map that storage viewed before is not
  // changed.
  storage = StorageDictionary();
  return false;
}

}  // namespace fernwake::persistence

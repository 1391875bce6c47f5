#pragma once
// Owns the game's save: one Storage in "FERNStorage" under the app's persistent data folder, cut
// into fixed roots handed out as views. Every save of the game goes through Save, which raises
// SerializeEvent, writes the tree, raises SaveFailedEvent when the write failed and SerializedEvent
// in every case.
//
//   "ZodurodRoot"       records that survive a new game
//   "DeviceRoot"        the per-install record
//   "PurchaseRoot"      the in-app store's records
//   "CloudStorageRoot"  what travels to the backend, with the running game under "GameRoot"

#include <optional>
#include <string>
#include <string_view>

#include "host/core/event.h"
#include "persistence/storage/storage.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::persistence {

class Migrator;

class StorageController {
 public:
  static constexpr std::string_view RootFolder = "FERNStorage";
  static constexpr std::string_view GameRootKey = "GameRoot";
  static constexpr std::string_view CloudStorageRootKey = "CloudStorageRoot";
  static constexpr std::string_view ZodurodRootKey = "ZodurodRoot";
  static constexpr std::string_view DeviceRootKey = "DeviceRoot";
  static constexpr std::string_view PurchaseRootKey = "PurchaseRoot";

  // Opens the storage in the persistent data folder (loading its newest readable version) and
  // builds the root views. It does not migrate: the owner calls Migrate right after.
  explicit StorageController(std::string persistentDataPath, Storage::Clock clock = {},
                             host::FileSystem* fileSystem = nullptr, host::PrefStore* prefs = nullptr);
  StorageController(const StorageController&) = delete;
  StorageController& operator=(const StorageController&) = delete;

  StorageDictionary CloudStorageRoot() const { return _cloudStorageRoot; }
  StorageDictionary GameRoot() const { return _gameRoot; }
  StorageDictionary ZodurodRoot() const { return _zodurodRoot; }
  StorageDictionary DeviceRoot() const { return _deviceRoot; }
  StorageDictionary PurchaseRoot() const { return _purchaseRoot; }

  StorageWarning GetStorageWarning() const { return _storage.GetStorageWarning(); }
  HashState StorageHashState() const { return _storage.GetHashState(); }
  const std::string& StoragePath() const { return _storagePath; }

  // Runs the zodurod, device and game migrations. A save written by a newer build (more steps than
  // this build has) is never overwritten: saving is refused from then on and the error passes on.
  void Migrate();

  void Save();

  // Replaces the cloud-storage root (and with it the game) by a downloaded cloud save. The new game
  // root is migrated before it replaces anything: when reading or migrating fails, the error passes
  // to the caller and the local game stays as it was. Views handed out before keep the old maps.
  void LoadCloudStorage(std::optional<std::string_view> input);

  static std::string StorageToString(const StorageDictionary& storageDictionary);
  static std::string StorageToString(const SaveMap& storageDictionary);
  // Never throws: any failure gives false and a view of a new empty map.
  static bool StringToStorage(std::string_view storageString, StorageDictionary& storage);

  host::Event<> SerializeEvent;
  host::Event<> SerializedEvent;
  host::Event<> SaveFailedEvent;

  Storage& GetStorage() { return _storage; }

 private:
  void LoadCloudDictionaries();
  void FireSerializeEvent() { SerializeEvent.Raise(); }
  void FireSerializedEvent() { SerializedEvent.Raise(); }
  void FireSaveFailedEvent() { SaveFailedEvent.Raise(); }
  void RunMigrator(Migrator migrator);

  std::string _storagePath;
  Storage _storage;
  StorageDictionary _cloudStorageRoot;
  StorageDictionary _gameRoot;
  StorageDictionary _zodurodRoot;
  StorageDictionary _deviceRoot;
  StorageDictionary _purchaseRoot;
};

// Stores a three-float vector as a small map.
class StorageUtils {
 public:
  static constexpr std::string_view VectorXKey = "X";
  static constexpr std::string_view VectorYKey = "Y";
  static constexpr std::string_view VectorZKey = "Z";

  template <class V>
  static StorageDictionary SerializeVector(const V& vector) {
    StorageDictionary d;
    d.Set(VectorXKey, static_cast<float>(vector.x));
    d.Set(VectorYKey, static_cast<float>(vector.y));
    d.Set(VectorZKey, static_cast<float>(vector.z));
    return d;
  }
  template <class V>
  static V DeserializeVector(const StorageDictionary& storage) {
    V v{};
    v.x = storage.Get<float>(VectorXKey, 0.0f);
    v.y = storage.Get<float>(VectorYKey, 0.0f);
    v.z = storage.Get<float>(VectorZKey, 0.0f);
    return v;
  }
};

}  // namespace fernwake::persistence

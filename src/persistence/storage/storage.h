#pragma once
// The game's whole save: one in-memory tree kept in day-stamped version files "Data1", "Data2", …
// of one folder (at most one new version a day, 14 kept). Each save writes the tree to "tmp_" + the
// target's name, flushes it to disk and renames it over the target, so a crash at any point leaves
// the previous version intact. The SHA-256 of each file is kept in the engine's preference store
// under "Storage_" + its name; loading tries the newest version first and falls back to older ones.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/values/date_time.h"
#include "host/core/event.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

enum class HashState { NotGenerated = 0, NotFound = 1, Mismatch = 2, Match = 3 };

enum class StorageWarning { None = 0, DiskFull = 1, CreateDirectoryUnauthorizedException = 2, Unknown = 3 };

enum class StorageLifecycle { Zodurod = 0, Player = 1, Game = 2, Session = 3, Purchases = 4 };

// Names storage folders under the app's persistent data folder.
class Lifecycles {
 public:
  static constexpr std::string_view RootFolder = "Storage";
  static constexpr std::string_view GameFolder = "Game";
  static constexpr std::string_view PurchasesFolder = "P";
  static constexpr std::string_view DefaultPlayer = "Player";

  // The folder of a storage, or nothing for session data. The player text is escaped so that it
  // is always one plain folder name (letters, digits, "-" and "_" stay as they are).
  static std::optional<std::string> GetPath(std::string_view persistentDataPath, StorageLifecycle lifecycle,
                                            std::string_view player);
  static std::string EscapePlayer(std::string_view player);
};

class Storage {
 public:
  static constexpr std::string_view DataFilename = "Data";
  static constexpr std::string_view PrefsPrefix = "Storage_";
  static constexpr std::string_view TempPrefix = "tmp_";
  static constexpr int SerializationBufferLength = 20;
  static constexpr int OldVersionCount = 14;
  static constexpr int64_t TimestampGranularity = 864000000000;
  static constexpr std::string_view CreationTimestampKey = "~Creation~";
  static constexpr std::string_view UpdateTimestampKey = "~Update~";
  static constexpr std::string_view VersionKey = "~Version~";

  // The device's current UTC time (tests script it).
  using Clock = std::function<foundation::DateTime()>;

  // Loads the newest readable version of the folder. No folder: a storage that never touches disk.
  // When the folder could not be listed, or a newer version than the one loaded could not be read
  // (a failing disk rather than a damaged file), saving is refused for this run: a save would
  // shadow or overwrite the version that could not be read.
  // The file system and preference store are the host's current ones unless given.
  explicit Storage(std::optional<std::string> path, Clock clock = {}, host::FileSystem* fileSystem = nullptr,
                   host::PrefStore* prefs = nullptr);
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // The live tree; callers read and change it in place. Never null.
  const SaveValue::MapPtr& Root() const { return _root; }
  // The child map under the key, created when missing. An empty key gives a new map that is not
  // part of the tree. A key holding something else than a map (never written by the storage
  // itself) is logged and replaced by a new map.
  SaveValue::MapPtr GetDictionary(std::string_view key);

  // Writes the tree. False when nothing was written: the failure is logged and classified in
  // `StorageWarning`.
  bool Save();
  // Deletes the version files, then raises NewGameEvent. The tree in memory stays as it is.
  void NewGame();
  void Delete();

  // After this, every save fails (logged, `StorageWarning` Unknown), Delete keeps the files and no
  // file is touched: the folder holds a save that this build must not overwrite.
  void RefuseSaves(std::string reason);
  bool SavesRefused() const { return _refusal.has_value(); }

  StorageWarning GetStorageWarning() const { return _storageWarning; }
  HashState GetHashState() const { return _hashState; }
  const std::optional<std::string>& Path() const { return _path; }

  foundation::DateTime CreationTimestamp() const;
  void SetCreationTimestamp(foundation::DateTime value);
  foundation::DateTime UpdateTimestamp() const;
  void SetUpdateTimestamp(foundation::DateTime value);
  int64_t Version() const;
  void SetVersion(int64_t value);

  std::vector<std::string> ListSaveFiles() const;

  host::Event<> NewGameEvent;

  // ---- static helpers ----

  // The version files of a folder ("Data" + number), ascending by number.
  static std::vector<std::string> ListSaveFiles(std::string_view storagePath, host::FileSystem* fileSystem = nullptr,
                                                bool* failed = nullptr);
  static bool HasStorageAt(std::string_view path, host::FileSystem* fileSystem = nullptr);

  // Base64 of the tree's bytes, and back. A null root reads as nothing; bad text or bytes throw.
  static std::string DictToString(const SaveMap& storage);
  static SaveValue::MapPtr StringToDict(std::string_view input);

  // Deep copies: the copy shares no map, list or array with the source.
  static SaveValue::MapPtr CloneDictionary(const SaveMap& source);
  static SaveValue::ListPtr CloneList(const SaveList& source);
  static SaveValue::ArrayPtr CloneArray(const SaveArray& source);
  static SaveValue CloneObject(const SaveValue& value);

  static bool IsDiskFullException(const std::exception* failure);
  static StorageWarning GetStorageWarning(const std::exception* failure);
  static bool EngineVersionIsAtLeast(std::string_view version, int major, int minor, int revision, int patch);
  static std::string GetTypeFullName(std::string_view assemblyQualifiedName);

  // SHA-256 as 64 upper-case hex digits.
  static std::string CreateFileHash(std::span<const uint8_t> bytes);
  static std::string GetPreferenceKeyFromFilePath(std::string_view path);

 private:
  void Load();
  // `unreadable` tells a file that could not be read (an I/O failure) from one whose content is bad.
  std::optional<SaveValue::MapPtr> LoadDictionary(const std::string& path, HashState& state, bool& unreadable);
  std::string FindSaveFile();
  void DeleteOldVersions(bool isNew);
  void SaveDictionary(const std::string& target);
  int64_t ReadStamp(std::string_view key) const;

  host::FileSystem& Files() const;
  host::PrefStore& Prefs() const;

  std::optional<std::string> _path;
  SaveValue::MapPtr _root;
  StorageWarning _storageWarning = StorageWarning::None;
  HashState _hashState = HashState::NotGenerated;
  Clock _clock;
  host::FileSystem* _fileSystem;
  host::PrefStore* _prefs;
  std::optional<std::string> _refusal;
  // The version file the tree was loaded from, until the first save of this run is written.
  std::optional<std::string> _loadedFrom;
  // The bytes of the last save: the next save writes over them, reusing their memory.
  std::vector<uint8_t> _saveBytes;
};

}  // namespace fernwake::persistence

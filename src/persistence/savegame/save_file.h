#pragma once
// One package's own save file: a path, a root SaveObject in the tagged binary format, a crash-safe
// write through a temporary and a backup file, recovery on load, and failures classified into a
// SaveError instead of being passed to the owner.
//
// Durability: the temporary file is flushed to stable storage before any rename, and the folder's
// entries are flushed before the backup is deleted, so a power loss at any step leaves either the
// previous or the new content loadable.
//
// A save never deletes content its object has not read: when the object did not load (or itself
// write) the file it replaces, as after a failed load, the replaced file is set aside as
// FilePath + "_damaged" (then "_damaged2", ...), and a backup it never read (one that a load did
// not recover, or one beside a file that failed to load) as FilePath + "_back_damaged"; only the
// newest five copies of each are kept.

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/storage/file_system.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::persistence {

enum class SaveError {
  None = 0,
  DiskFull = 1,
  // Any denied file operation of a save or a load, whatever the name says.
  CreateDirectoryUnauthorizedException = 2,
  Unknown = 3,
};

// A step of the write or load protocol that failed; the cause is nested.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveFile {
 public:
  static constexpr std::string_view TempFileSuffix = "_temp";
  static constexpr std::string_view BackupFileSuffix = "_back";
  static constexpr std::string_view DamagedFileSuffix = "_damaged";

  // The file system is the host's current one unless given; a given one must outlive the file.
  // A file with a new empty root; touches no disk.
  static std::shared_ptr<SaveFile> New(std::string filePath, host::FileSystem* fileSystem = nullptr);
  // Loads the file; the object is handed out in every case (with no root after a failure).
  static SaveError TryLoad(std::string filePath, std::shared_ptr<SaveFile>& saveFile,
                           host::FileSystem* fileSystem = nullptr);
  static SaveError TrySave(std::string filePath, SaveObject data, std::shared_ptr<SaveFile>& saveFile,
                           host::FileSystem* fileSystem = nullptr);

  SaveError Save();
  SaveError Load();

  const std::string& FilePath() const noexcept { return filePath_; }
  // nullptr after a failed load.
  SaveObject* Root() noexcept { return root_ ? &*root_ : nullptr; }
  const SaveObject* Root() const noexcept { return root_ ? &*root_ : nullptr; }
  SaveError Error() const noexcept { return error_; }

  static SaveError GetStorageWarning(const std::exception& ex);
  static bool ExceptionMeansFullDisk(const std::exception& ex);
  static bool ExceptionMeansUnauthorizedAccess(const std::exception& ex);

 private:
  SaveFile(std::string filePath, std::optional<SaveObject> data, host::FileSystem* fileSystem);

  host::FileSystem& Files() const { return fileSystem_ ? *fileSystem_ : host::FileSystem::Current(); }
  void SaveDictionary(const SaveMap* dictionary, const std::string& filePath);
  SaveValue::MapPtr LoadDictionary(const std::string& filePath);

  std::string filePath_;
  std::optional<SaveObject> root_;
  SaveError error_ = SaveError::None;
  host::FileSystem* fileSystem_;
  // Whether what lies at the path is content this object read or wrote; a save replaces anything
  // else only after setting it aside.
  bool ownsContent_ = false;
};

}  // namespace fernwake::persistence

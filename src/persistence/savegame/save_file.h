#pragma once
// One package's own save file: a path, a root SaveObject in the tagged binary format, a crash-safe
// write through a temporary and a backup file, recovery on load, and failures classified into a
// SaveError instead of being passed to the owner.
//
// Durability: the temporary file is flushed to stable storage before any rename, and the folder's
// entries are flushed before the backup is deleted, so a power loss at any step leaves either the
// previous or the new content loadable. A file that failed to load (for any reason but not being
// there) is kept beside the save as FilePath + "_damaged" (or "_damaged2", ...) when the next save
// replaces it.

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

  // A file with a new empty root; touches no disk.
  static std::shared_ptr<SaveFile> New(std::string filePath);
  // Loads the file; the object is handed out in every case (with no root after a failure).
  static SaveError TryLoad(std::string filePath, std::shared_ptr<SaveFile>& saveFile);
  static SaveError TrySave(std::string filePath, SaveObject data, std::shared_ptr<SaveFile>& saveFile);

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

  // Forgets which paths failed to load in this process (tests).
  static void ResetDamagedFilesForTesting();

 private:
  SaveFile(std::string filePath, std::optional<SaveObject> data);

  static void SaveDictionary(const SaveMap* dictionary, const std::string& filePath);
  static SaveValue::MapPtr LoadDictionary(const std::string& filePath);
  static std::string DamagedCopyPath(const std::string& filePath);

  std::string filePath_;
  std::optional<SaveObject> root_;
  SaveError error_ = SaveError::None;
};

}  // namespace fernwake::persistence

/*
 * Runs the save and load sequences of SaveFile and turns what they throw into an error code. A
 * save streams the root map through a buffer into the temporary file, moves the current file to
 * the backup name, gives the temporary file its place and then clears the backup. A load first
 * puts back a backup that has no main file beside it. The ownership flag ties the two together: it
 * decides whether replaced content is deleted or set aside.
 */
#include "persistence/savegame/save_file.h"

#include "host/core/log.h"
#include "host/storage/set_aside.h"
#include "host/text/ascii.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {

namespace {

// Buffers the serializer's small writes into large file writes.
class FileOutput final : public SaveOutputStream {
 public:
  explicit FileOutput(host::WritableFile& file) : file_(file) { buffer_.reserve(kSize); }
  void WriteByte(uint8_t byte) override {
    if (buffer_.size() >= kSize) Flush();
    buffer_.push_back(byte);
  }
  void Write(std::span<const uint8_t> bytes) override {
    // Earlier bytes leave first, so the order holds. With 65,000 bytes buffered, 1,000 more would
    // exceed 65,536 and cause a flush. A block of 65,536 bytes or more bypasses the buffer, which
    // is empty by then.
    if (buffer_.size() + bytes.size() > kSize) Flush();
    if (bytes.size() >= kSize) {
      file_.Write(bytes);
      return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  }
  // Must be called after the last write: no destructor does it, and the buffered tail would be
  // missing from the file.
  void Flush() {
    if (buffer_.empty()) return;
    file_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kSize = 64 * 1024;
  host::WritableFile& file_;
  std::vector<uint8_t> buffer_;
};

// The SaveFileError names the step and carries the active exception nested inside, so
// GetStorageWarning can still find, say, an access-denied FileSystemError beneath it.
template <class Step>
void Wrapped(const std::string& message, Step&& step) {
  try {
    step();
  } catch (...) {
    std::throw_with_nested(SaveFileError(message));
  }
}

// A bare file name has no parent path, yet the folder flush needs a folder to name, hence the
// current directory.
std::string FolderOf(const std::string& path) {
  const std::string folder = host::ParentPath(path);
  return folder.empty() ? "." : folder;
}

void DeleteFile(host::FileSystem& fs, const std::string& file) {
  if (!fs.FileExists(file)) return;
  Wrapped("Failed to deleted '" + file + "'.", [&] { fs.Delete(file); });
}

void RenameFile(host::FileSystem& fs, const std::string& fileName1, const std::string& fileName2) {
  Wrapped("Failed to rename '" + fileName1 + "' to '" + fileName2 + "'.", [&] { fs.Rename(fileName1, fileName2); });
}

std::string Describe(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return DescribeFailure(e);
  } catch (...) {
    return "unknown failure";
  }
}

// An exception_ptr can be inspected only by rethrowing it. Anything not derived from
// std::exception counts as Unknown.
SaveError Classify(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return SaveFile::GetStorageWarning(e);
  } catch (...) {
    return SaveError::Unknown;
  }
}

}  // namespace

SaveFile::SaveFile(std::string filePath, std::optional<SaveObject> data, host::FileSystem* fileSystem)
    : filePath_(std::move(filePath)), root_(std::move(data)), fileSystem_(fileSystem) {}

// The new object does not own what may already lie at the path, so its first save sets an existing
// file aside.
std::shared_ptr<SaveFile> SaveFile::New(std::string filePath, host::FileSystem* fileSystem) {
  return std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), SaveObject(), fileSystem));
}

SaveError SaveFile::TryLoad(std::string filePath, std::shared_ptr<SaveFile>& saveFile, host::FileSystem* fileSystem) {
  saveFile = std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), std::nullopt, fileSystem));
  return saveFile->Load();
}

SaveError SaveFile::TrySave(std::string filePath, SaveObject data, std::shared_ptr<SaveFile>& saveFile,
                            host::FileSystem* fileSystem) {
  saveFile = std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), std::move(data), fileSystem));
  return saveFile->Save();
}

SaveError SaveFile::Save() {
  try {
    // Without a root this passes null, which SaveDictionary refuses before it touches the disk.
    SaveDictionary(root_ ? root_->Data().get() : nullptr, filePath_);
    // Set only after the whole sequence, so when a save fails midway, content that was not owned
    // before is still set aside by the next one.
    ownsContent_ = true;
    error_ = SaveError::None;
  } catch (...) {
    const auto failure = std::current_exception();
    host::EngineLog::Warning("Unable to save " + filePath_ + ": " + Describe(failure));
    error_ = Classify(failure);
  }
  return error_;
}

SaveError SaveFile::Load() {
  // Cleared before reading, so that after a failed load a later save does not delete the file it
  // could not read.
  ownsContent_ = false;
  try {
    auto map = LoadDictionary(filePath_);
    root_ = SaveObject(std::move(map));
    ownsContent_ = true;
    error_ = SaveError::None;
  } catch (...) {
    const auto failure = std::current_exception();
    host::EngineLog::Warning("Unable to load " + filePath_ + ": " + Describe(failure));
    error_ = Classify(failure);
  }
  return error_;
}

void SaveFile::SaveDictionary(const SaveMap* dictionary, const std::string& filePath) {
  if (!dictionary) throw std::invalid_argument("dictionary");
  if (filePath.empty()) throw std::invalid_argument("filePath");
  host::FileSystem& fs = Files();
  const std::string temp = filePath + std::string(TempFileSuffix);
  const std::string backup = filePath + std::string(BackupFileSuffix);
  const std::string damaged = filePath + std::string(DamagedFileSuffix);
  const std::string damagedBackup = backup + std::string(DamagedFileSuffix);

  const std::string folder = host::ParentPath(filePath);
  if (!folder.empty() && !fs.DirectoryExists(folder)) fs.CreateDirectories(folder);

  std::unique_ptr<host::WritableFile> file;
  Wrapped("Failed to open '" + temp + "' to write.", [&] { file = fs.OpenWrite(temp); });
  try {
    Wrapped("Failed while writing to file stream.", [&] {
      FileOutput out(*file);
      SaveGameSerialization::Serialize(out, *dictionary);
      out.Flush();
      // On stable storage before it replaces anything: a rename can reach the disk before the
      // data it names.
      file->Sync();
      file->Close();
    });
  } catch (...) {
    // Closes the handle on the failure path. An error from this Close is swallowed so that the
    // first failure is the one reported. The main file and the backup have not been touched yet.
    try {
      file->Close();
    } catch (...) {
    }
    throw;
  }

  // Must be taken before the renames: afterwards the path exists in any case, and only this value
  // tells the last step whether the backup holds the file just replaced.
  const bool fileExists = fs.FileExists(filePath);
  // A backup this object never read is older good content: the last good save that a load could
  // not recover, or the one beside a file that failed to load. It is never deleted.
  if (!ownsContent_ && fs.FileExists(backup)) {
    Wrapped("Failed to set aside '" + backup + "'.", [&] {
      host::SetAside(fs, backup, damagedBackup, "The earlier backup " + backup);
      // Moved for good before anything takes the backup's name.
      fs.SyncDirectory(FolderOf(filePath));
    });
  }
  if (fileExists) {
    // Frees the backup name for the rename. The main file still holds the previous save here, so a
    // stop between these two steps does not lose it.
    DeleteFile(fs, backup);
    RenameFile(fs, filePath, backup);
  }
  RenameFile(fs, temp, filePath);
  // The new file must be durable under its name before the backup goes.
  const std::string entries = FolderOf(filePath);
  Wrapped("Failed to flush the folder '" + entries + "'.", [&] { fs.SyncDirectory(entries); });
  if (fileExists && !ownsContent_) {
    Wrapped("Failed to set aside '" + backup + "'.",
            [&] { host::SetAside(fs, backup, damaged, "The replaced file " + filePath + ", which this save had not read,"); });
  } else {
    // Removes content this object owned and has now replaced, or a backup left when its earlier
    // save failed between the two renames.
    DeleteFile(fs, backup);
  }
}

SaveValue::MapPtr SaveFile::LoadDictionary(const std::string& filePath) {
  if (filePath.empty()) throw std::invalid_argument("filePath");
  host::FileSystem& fs = Files();
  const std::string backup = filePath + std::string(BackupFileSuffix);
  // A save stopped between its two renames: the backup holds the last good save.
  if (!fs.FileExists(filePath) && fs.FileExists(backup)) RenameFile(fs, backup, filePath);
  // With neither file present, as on a first run, the load succeeds with an empty map.
  if (!fs.FileExists(filePath)) return std::make_shared<SaveMap>();

  std::vector<uint8_t> bytes;
  std::unique_ptr<host::ReadableFile> file;
  Wrapped("Failed to open '" + filePath + "' to read.", [&] { file = fs.OpenRead(filePath); });
  try {
    bytes = host::ReadToEnd(*file);
  } catch (...) {
    file->Close();
    throw;
  }
  file->Close();
  return SaveGameSerialization::FromBytes(bytes);
}

bool SaveFile::ExceptionMeansFullDisk(const std::exception& ex) {
  bool full = false;
  // Looks for the words in each message of the chain, so a full disk is recognised beneath the
  // error that wraps it.
  ForEachCause(ex, [&](const std::exception& e) {
    full = full || host::ContainsIgnoreAsciiCase(e.what(), "disk full");
  });
  return full;
}

bool SaveFile::ExceptionMeansUnauthorizedAccess(const std::exception& ex) {
  bool denied = false;
  ForEachCause(ex, [&](const std::exception& e) {
    if (const auto* fsError = dynamic_cast<const host::FileSystemError*>(&e)) {
      denied = denied || fsError->Kind() == host::FileErrorKind::AccessDenied;
    }
  });
  return denied;
}

SaveError SaveFile::GetStorageWarning(const std::exception& ex) {
  // Tested first, so a full disk wins when the chain holds both causes.
  if (ExceptionMeansFullDisk(ex)) return SaveError::DiskFull;
  if (ExceptionMeansUnauthorizedAccess(ex)) return SaveError::CreateDirectoryUnauthorizedException;
  return SaveError::Unknown;
}

}  // namespace fernwake::persistence

#include "persistence/savegame/save_file.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {

namespace {

// Paths whose last load failed for a reason other than a missing file. The next save keeps a copy
// of such a file instead of deleting it.
std::set<std::string>& DamagedPaths() {
  static std::set<std::string> paths;
  return paths;
}

// Buffers the serializer's small writes into large file writes.
class FileOutput final : public SaveOutputStream {
 public:
  explicit FileOutput(host::WritableFile& file) : file_(file) { buffer_.reserve(kSize); }
  void WriteByte(uint8_t byte) override {
    if (buffer_.size() >= kSize) Flush();
    buffer_.push_back(byte);
  }
  void Write(std::span<const uint8_t> bytes) override {
    if (buffer_.size() + bytes.size() > kSize) Flush();
    if (bytes.size() >= kSize) {
      file_.Write(bytes);
      return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  }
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

template <class Step>
void Wrapped(const std::string& message, Step&& step) {
  try {
    step();
  } catch (...) {
    std::throw_with_nested(SaveFileError(message));
  }
}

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

SaveError Classify(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return SaveFile::GetStorageWarning(e);
  } catch (...) {
    return SaveError::Unknown;
  }
}

bool IsNotFound(std::exception_ptr failure) {
  bool notFound = false;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    ForEachCause(e, [&](const std::exception& cause) {
      if (const auto* fsError = dynamic_cast<const host::FileSystemError*>(&cause)) {
        notFound = notFound || fsError->Kind() == host::FileErrorKind::NotFound;
      }
    });
  } catch (...) {
  }
  return notFound;
}

}  // namespace

SaveFile::SaveFile(std::string filePath, std::optional<SaveObject> data)
    : filePath_(std::move(filePath)), root_(std::move(data)) {}

std::shared_ptr<SaveFile> SaveFile::New(std::string filePath) {
  return std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), SaveObject()));
}

SaveError SaveFile::TryLoad(std::string filePath, std::shared_ptr<SaveFile>& saveFile) {
  saveFile = std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), std::nullopt));
  return saveFile->Load();
}

SaveError SaveFile::TrySave(std::string filePath, SaveObject data, std::shared_ptr<SaveFile>& saveFile) {
  saveFile = std::shared_ptr<SaveFile>(new SaveFile(std::move(filePath), std::move(data)));
  return saveFile->Save();
}

SaveError SaveFile::Save() {
  try {
    SaveDictionary(root_ ? root_->Data().get() : nullptr, filePath_);
    error_ = SaveError::None;
  } catch (...) {
    const auto failure = std::current_exception();
    host::EngineLog::Warning("Unable to save " + filePath_ + ": " + Describe(failure));
    error_ = Classify(failure);
  }
  return error_;
}

SaveError SaveFile::Load() {
  try {
    auto map = LoadDictionary(filePath_);
    root_ = SaveObject(std::move(map));
    DamagedPaths().erase(filePath_);
    error_ = SaveError::None;
  } catch (...) {
    const auto failure = std::current_exception();
    host::EngineLog::Warning("Unable to load " + filePath_ + ": " + Describe(failure));
    if (!IsNotFound(failure)) DamagedPaths().insert(filePath_);
    error_ = Classify(failure);
  }
  return error_;
}

std::string SaveFile::DamagedCopyPath(const std::string& filePath) {
  host::FileSystem& fs = host::FileSystem::Current();
  std::string candidate = filePath + std::string(DamagedFileSuffix);
  for (int n = 2; fs.FileExists(candidate); ++n) {
    candidate = filePath + std::string(DamagedFileSuffix) + std::to_string(n);
  }
  return candidate;
}

void SaveFile::SaveDictionary(const SaveMap* dictionary, const std::string& filePath) {
  if (!dictionary) throw std::invalid_argument("dictionary");
  if (filePath.empty()) throw std::invalid_argument("filePath");
  host::FileSystem& fs = host::FileSystem::Current();
  const std::string temp = filePath + std::string(TempFileSuffix);
  const std::string backup = filePath + std::string(BackupFileSuffix);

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
    try {
      file->Close();
    } catch (...) {
    }
    throw;
  }

  const bool damaged = DamagedPaths().count(filePath) > 0;
  if (fs.FileExists(filePath)) {
    DeleteFile(fs, backup);
    // An unreadable file is set aside under its own name rather than becoming a backup that the
    // end of this save deletes.
    RenameFile(fs, filePath, damaged ? DamagedCopyPath(filePath) : backup);
  }
  RenameFile(fs, temp, filePath);
  // The new file must be durable under its name before the backup goes.
  const std::string entries = FolderOf(filePath);
  Wrapped("Failed to flush the folder '" + entries + "'.", [&] { fs.SyncDirectory(entries); });
  DamagedPaths().erase(filePath);
  DeleteFile(fs, backup);
}

SaveValue::MapPtr SaveFile::LoadDictionary(const std::string& filePath) {
  if (filePath.empty()) throw std::invalid_argument("filePath");
  host::FileSystem& fs = host::FileSystem::Current();
  const std::string backup = filePath + std::string(BackupFileSuffix);
  // A save stopped between its two renames: the backup holds the last good save.
  if (!fs.FileExists(filePath) && fs.FileExists(backup)) RenameFile(fs, backup, filePath);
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
  ForEachCause(ex, [&](const std::exception& e) {
    std::string message = e.what();
    std::transform(message.begin(), message.end(), message.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    full = full || message.find("disk full") != std::string::npos;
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
  if (ExceptionMeansFullDisk(ex)) return SaveError::DiskFull;
  if (ExceptionMeansUnauthorizedAccess(ex)) return SaveError::CreateDirectoryUnauthorizedException;
  return SaveError::Unknown;
}

void SaveFile::ResetDamagedFilesForTesting() { DamagedPaths().clear(); }

}  // namespace fernwake::persistence

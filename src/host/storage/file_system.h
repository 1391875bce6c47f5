#pragma once
// The host's file system: folders, listing, create, truncate, read, write, delete, rename and the
// flushes to stable storage that crash-safe saving needs. Three implementations: the real POSIX one,
// a memory one that models what survives a crash (for tests), and a wrapper that injects faults
// by a plan (fail the Nth operation of a kind, a full disk, a denied access).
//
// Every failure is a FileSystemError: its kind tells a full disk, a denied access and a missing
// path apart, and the message of a full disk always contains "Disk full".

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class FileErrorKind { NotFound, AccessDenied, DiskFull, Io };

class FileSystemError : public std::runtime_error {
 public:
  FileSystemError(FileErrorKind kind, std::string path, const std::string& detail = {});
  FileErrorKind Kind() const noexcept { return kind_; }
  const std::string& Path() const noexcept { return path_; }

 private:
  FileErrorKind kind_;
  std::string path_;
};

// The operations a fault plan counts and can fail.
enum class FileOp { CreateDirectory, List, OpenWrite, OpenRead, Read, Write, Truncate, SyncFile, SyncDirectory, Delete, Rename };
std::string_view ToString(FileOp op);

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual void Write(std::span<const uint8_t> bytes) = 0;
  // Flushes the file's content to stable storage.
  virtual void Sync() = 0;
  // Closing twice does nothing; the destructor closes quietly.
  virtual void Close() = 0;
};

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Up to bytes.size() bytes; 0 at the end of the file.
  virtual size_t Read(std::span<uint8_t> bytes) = 0;
  virtual void Close() = 0;
};

// Everything from the file's position to its end; the file stays open.
std::vector<uint8_t> ReadToEnd(ReadableFile& file);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Queries never fail: a path that cannot be inspected does not exist.
  virtual bool FileExists(std::string_view path) = 0;
  virtual bool DirectoryExists(std::string_view path) = 0;

  // One folder; its parent must exist. An existing folder is no error.
  virtual void CreateDirectory(std::string_view path) = 0;
  // The names of the entries of a folder, sorted.
  virtual std::vector<std::string> List(std::string_view directory) = 0;
  // Creates the file or cuts an existing one to length 0.
  virtual std::unique_ptr<WritableFile> OpenWrite(std::string_view path) = 0;
  virtual std::unique_ptr<ReadableFile> OpenRead(std::string_view path) = 0;
  virtual void Truncate(std::string_view path, uint64_t length) = 0;
  // Deletes a file; a missing file fails with NotFound.
  virtual void Delete(std::string_view path) = 0;
  // Moves a file, replacing the target if there is one.
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  // Makes the folder's entries (creations, renames, deletions) durable.
  virtual void SyncDirectory(std::string_view path) = 0;

  // Creates a folder with every missing parent, each made durable in its parent.
  void CreateDirectories(std::string_view path);
  std::vector<uint8_t> ReadAllBytes(std::string_view path);

  // The file system the game uses: the real one unless a test put another in place.
  static FileSystem& Current();
  // Returns the previous one; nullptr restores the real one.
  static FileSystem* SetCurrent(FileSystem* fileSystem);
};

// Puts a file system in place for the lifetime of the object (tests).
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fileSystem) : previous_(FileSystem::SetCurrent(&fileSystem)) {}
  ~ScopedFileSystem() { FileSystem::SetCurrent(previous_); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// The folder part of a path ("" when there is none).
std::string ParentPath(std::string_view path);

class PosixFileSystem final : public FileSystem {
 public:
  bool FileExists(std::string_view path) override;
  bool DirectoryExists(std::string_view path) override;
  void CreateDirectory(std::string_view path) override;
  std::vector<std::string> List(std::string_view directory) override;
  std::unique_ptr<WritableFile> OpenWrite(std::string_view path) override;
  std::unique_ptr<ReadableFile> OpenRead(std::string_view path) override;
  void Truncate(std::string_view path, uint64_t length) override;
  void Delete(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void SyncDirectory(std::string_view path) override;
};

// A file system in memory that keeps, besides the current state, what stable storage holds:
// file content becomes durable with WritableFile::Sync, and changes to a folder's entries become
// durable with SyncDirectory of that folder. Until then storage promises nothing about them, not
// even their order. SimulateCrash throws away everything that is not durable, as a power loss would.
// Paths are normalised ("a//b/../c" is "a/c"); "" and "/" always exist.
class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  bool FileExists(std::string_view path) override;
  bool DirectoryExists(std::string_view path) override;
  void CreateDirectory(std::string_view path) override;
  std::vector<std::string> List(std::string_view directory) override;
  std::unique_ptr<WritableFile> OpenWrite(std::string_view path) override;
  std::unique_ptr<ReadableFile> OpenRead(std::string_view path) override;
  void Truncate(std::string_view path, uint64_t length) override;
  void Delete(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void SyncDirectory(std::string_view path) override;

  // Test helpers: plain access without the durability bookkeeping of a real write.
  void PutFile(std::string_view path, std::span<const uint8_t> bytes);  // durable at once
  std::optional<std::vector<uint8_t>> FileBytes(std::string_view path) const;

  // Entry changes made since their folder was last synced, oldest first.
  size_t PendingEntryChanges() const;
  // A power loss: file contents fall back to their last synced bytes, and the entries to their
  // durable state plus those pending changes whose bit is set in `keptChanges` (bit i: the i-th
  // oldest; storage may have written any of them, in any order). Open files stop working.
  void SimulateCrash(uint64_t keptChanges = 0);

 private:
  struct Node;
  struct Change;
  using Tree = std::map<std::string, std::shared_ptr<Node>>;
  static void Apply(Tree& tree, const Change& change);
  std::shared_ptr<Node> Find(const std::string& path) const;
  void RequireFolder(const std::string& path, const std::string& forPath) const;
  void Record(Change change);

  Tree current_;
  Tree durable_;
  std::vector<Change> pending_;
  uint64_t generation_ = 0;  // bumped by a crash; open files of an older generation are dead
};

enum class FaultKind { DiskFull, AccessDenied, IoError };

// Which operations of a FaultyFileSystem fail. Operations are counted per rule; `nth` is 1-based.
class FaultPlan {
 public:
  // Fails the nth operation of the kind whose path matches the glob (fnmatch syntax).
  void FailNth(FileOp op, int nth, FaultKind kind, std::string pathGlob = "*");
  // Fails every operation of the kind whose path matches the glob.
  void FailAlways(FileOp op, FaultKind kind, std::string pathGlob = "*");
  // Fails the nth operation of any kind; with `halt`, every later one as well, as if the process
  // had stopped there.
  void FailNthOperation(int nth, FaultKind kind, bool halt = false);
  void Clear();

  // Operations seen so far, of every kind.
  int Operations() const { return operations_; }
  // Called before each operation; throws the planned FileSystemError when a rule fires.
  void Check(FileOp op, std::string_view path);

 private:
  struct Rule {
    std::optional<FileOp> op;
    std::string glob;
    int nth = 0;  // 0: every matching operation
    bool halt = false;
    FaultKind kind = FaultKind::IoError;
    int seen = 0;
    bool fired = false;
  };
  std::vector<Rule> rules_;
  int operations_ = 0;
};

// Wraps another file system and fails operations by its plan.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}
  FaultPlan& Plan() { return plan_; }

  bool FileExists(std::string_view path) override { return inner_.FileExists(path); }
  bool DirectoryExists(std::string_view path) override { return inner_.DirectoryExists(path); }
  void CreateDirectory(std::string_view path) override;
  std::vector<std::string> List(std::string_view directory) override;
  std::unique_ptr<WritableFile> OpenWrite(std::string_view path) override;
  std::unique_ptr<ReadableFile> OpenRead(std::string_view path) override;
  void Truncate(std::string_view path, uint64_t length) override;
  void Delete(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void SyncDirectory(std::string_view path) override;

 private:
  FileSystem& inner_;
  FaultPlan plan_;
};

}  // namespace host

/*
 * Paths enter as views, are handed to the system or normalised, and every failure leaves as a
 * FileSystemError whose kind callers can branch on. The POSIX part maps errno to those kinds. The
 * memory part keeps two trees, current and durable, that share their nodes, plus a list of entry
 * changes not yet synced; a simulated crash rebuilds both trees from the durable one. The fault
 * part asks a shared plan before it forwards a call, so a planned failure happens before the
 * wrapped file system is touched. A save that must survive a crash writes a new file, syncs it,
 * renames it over the old one and then syncs the folder.
 */
#include "host/storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

namespace {

// The detail goes in brackets and is left out when empty: Io with "file is closed" on "a/b" gives
// "I/O error (file is closed). Path a/b".
std::string MessageFor(FileErrorKind kind, const std::string& path, const std::string& detail) {
  std::string head;
  switch (kind) {
    case FileErrorKind::NotFound: head = "Not found"; break;
    case FileErrorKind::AccessDenied: head = "Access denied"; break;
    case FileErrorKind::DiskFull: head = "Disk full"; break;
    case FileErrorKind::Io: head = "I/O error"; break;
  }
  if (!detail.empty()) head += " (" + detail + ")";
  return head + ". Path " + path;
}

}  // namespace

// The base class is initialised before the members, so the message is built from `path` before it
// is moved into path_.
FileSystemError::FileSystemError(FileErrorKind kind, std::string path, const std::string& detail)
    : std::runtime_error(MessageFor(kind, path, detail)), kind_(kind), path_(std::move(path)) {}

// The views point at string literals, so they stay valid for good. A value outside the enum gives
// "Unknown".
std::string_view ToString(FileOp op) {
  switch (op) {
    case FileOp::CreateDirectory: return "CreateDirectory";
    case FileOp::List: return "List";
    case FileOp::OpenWrite: return "OpenWrite";
    case FileOp::OpenRead: return "OpenRead";
    case FileOp::Read: return "Read";
    case FileOp::Write: return "Write";
    case FileOp::Truncate: return "Truncate";
    case FileOp::SyncFile: return "SyncFile";
    case FileOp::SyncDirectory: return "SyncDirectory";
    case FileOp::Delete: return "Delete";
    case FileOp::Rename: return "Rename";
  }
  return "Unknown";
}

namespace {

// The one spelling of a path that the memory file system uses as its key: "a/b/../c/" becomes
// "a/c". The work is on the text alone, so no link is followed.
std::string Normal(std::string_view path) {
  std::string s = std::filesystem::path(path).lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // "." and "a/.." mean the starting folder, which is written as "" here.
  if (s == ".") s.clear();
  return s;
}

// Expects the result of Normal. Both roots exist without a node in the memory trees, and they end
// the walks up through parents.
bool IsRoot(const std::string& normal) { return normal.empty() || normal == "/"; }

}  // namespace

// Normalising first matters for a trailing slash: "a/b/" gives "a", where parent_path alone would
// give "a/b". "a" gives "" and "/" gives "/" again, so a loop over parents has to stop at IsRoot.
std::string ParentPath(std::string_view path) {
  return std::filesystem::path(Normal(path)).parent_path().generic_string();
}

// Recurses to the topmost missing folder and creates on the way back, since CreateDirectory needs
// the parent. With nothing there, "a/b" runs CreateDirectory a, SyncDirectory ".", CreateDirectory
// a/b, SyncDirectory a. These are virtual calls, so a fault plan counts each of the four. Levels
// that already exist are neither created nor synced.
void FileSystem::CreateDirectories(std::string_view path) {
  const std::string normal = Normal(path);
  if (IsRoot(normal) || DirectoryExists(normal)) return;
  const std::string parent = ParentPath(normal);
  CreateDirectories(parent);
  CreateDirectory(normal);
  SyncDirectory(parent.empty() ? "." : parent);
}

// Grows the buffer by 64 KiB past the bytes read so far and cuts it at the end. Only a read of 0
// ends the loop, because a short read doesn't mean the end. A memory file of 100 KiB takes three
// reads: 65536, 36864 and 0 bytes.
std::vector<uint8_t> ReadToEnd(ReadableFile& file) {
  std::vector<uint8_t> bytes;
  size_t size = 0;
  while (true) {
    bytes.resize(size + 64 * 1024);
    const size_t got = file.Read(std::span<uint8_t>(bytes.data() + size, bytes.size() - size));
    if (got == 0) break;
    size += got;
  }
  bytes.resize(size);
  return bytes;
}

// If a read throws, the handle's destructor does the closing.
std::vector<uint8_t> FileSystem::ReadAllBytes(std::string_view path) {
  auto file = OpenRead(path);
  std::vector<uint8_t> bytes = ReadToEnd(*file);
  file->Close();
  return bytes;
}

namespace {

PosixFileSystem& RealFileSystem() {
  static PosixFileSystem real;
  return real;
}

// Holds a pointer that isn't owned; null stands for the real file system. Whatever is installed
// has to live until it is replaced.
FileSystem*& CurrentSlot() {
  static FileSystem* current = nullptr;
  return current;
}

}  // namespace

FileSystem& FileSystem::Current() {
  FileSystem* current = CurrentSlot();
  return current ? *current : RealFileSystem();
}

FileSystem* FileSystem::SetCurrent(FileSystem* fileSystem) {
  FileSystem* previous = CurrentSlot();
  CurrentSlot() = fileSystem;
  return previous;
}

// ---------------------------------------------------------------------------------------------
// POSIX

namespace {

// Sorts errno into the kinds callers can act on; an exceeded quota counts as a full disk. The
// error arrives as a value, so later library calls can't change it before it is reported.
[[noreturn]] void ThrowErrno(int error, const std::string& path) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: throw FileSystemError(FileErrorKind::DiskFull, path);
    case EACCES:
    case EPERM:
    case EROFS: throw FileSystemError(FileErrorKind::AccessDenied, path, std::strerror(error));
    case ENOENT:
    case ENOTDIR: throw FileSystemError(FileErrorKind::NotFound, path);
    default: throw FileSystemError(FileErrorKind::Io, path, std::strerror(error));
  }
}

// Owns the descriptor; fd_ is -1 once closed, and Write and Sync then throw.
class PosixWritable final : public WritableFile {
 public:
  PosixWritable(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // A destructor can't report a failing close, so code that must know whether its data arrived
  // calls Close itself.
  ~PosixWritable() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void Write(std::span<const uint8_t> bytes) override {
    Require();
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    // write may take fewer bytes than offered: of 10 bytes it may take 4, and the loop goes on
    // with the other 6. A call interrupted by a signal before it wrote anything is repeated.
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno, path_);
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  // Covers the content of the file; the entry of a new or renamed file needs SyncDirectory of its
  // folder as well.
  void Sync() override {
    Require();
    if (::fsync(fd_) != 0) ThrowErrno(errno, path_);
  }
  void Close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    // Cleared before the close, so that when the error below is thrown the destructor doesn't
    // close the same number again, which may by then belong to another file.
    fd_ = -1;
    // A failing close can mean that written data was lost (network file systems).
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, path_);
  }

 private:
  void Require() const {
    if (fd_ < 0) throw FileSystemError(FileErrorKind::Io, path_, "file is closed");
  }
  int fd_;
  std::string path_;
};

class PosixReadable final : public ReadableFile {
 public:
  PosixReadable(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadable() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Returns whatever one successful read delivers, which may be less than the buffer holds. An
  // empty buffer also gives 0, so 0 means the end only for a buffer with room.
  size_t Read(std::span<uint8_t> bytes) override {
    if (fd_ < 0) throw FileSystemError(FileErrorKind::Io, path_, "file is closed");
    while (true) {
      const ssize_t n = ::read(fd_, bytes.data(), bytes.size());
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) ThrowErrno(errno, path_);
    }
  }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

bool PosixFileSystem::FileExists(std::string_view path) {
  // stat follows links, so a link to a regular file counts as a file. The copy into a string is
  // needed because a view need not end in a zero byte.
  struct stat st{};
  return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::DirectoryExists(std::string_view path) {
  struct stat st{};
  const std::string p = path.empty() ? "." : std::string(path);
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void PosixFileSystem::CreateDirectory(std::string_view path) {
  const std::string p(path);
  if (::mkdir(p.c_str(), 0755) != 0) {
    // Trying first and looking afterwards also covers a folder that someone else creates at the
    // same moment. A file of that name still throws.
    if (errno == EEXIST && DirectoryExists(p)) return;
    ThrowErrno(errno, p);
  }
}

std::vector<std::string> PosixFileSystem::List(std::string_view directory) {
  const std::string p = directory.empty() ? "." : std::string(directory);
  DIR* dir = ::opendir(p.c_str());
  if (!dir) ThrowErrno(errno, p);
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order; sorting gives callers the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<WritableFile> PosixFileSystem::OpenWrite(std::string_view path) {
  const std::string p(path);
  // O_CLOEXEC keeps the descriptor out of programs the process starts. The content is cut as soon
  // as the file is opened, before the first Write.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno(errno, p);
  return std::make_unique<PosixWritable>(fd, p);
}

std::unique_ptr<ReadableFile> PosixFileSystem::OpenRead(std::string_view path) {
  const std::string p(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, p);
  return std::make_unique<PosixReadable>(fd, p);
}

// A length beyond the end extends the file with zero bytes, as the memory version does.
void PosixFileSystem::Truncate(std::string_view path, uint64_t length) {
  const std::string p(path);
  if (::truncate(p.c_str(), static_cast<off_t>(length)) != 0) ThrowErrno(errno, p);
}

void PosixFileSystem::Delete(std::string_view path) {
  const std::string p(path);
  if (::unlink(p.c_str()) != 0) ThrowErrno(errno, p);
}

// rename swaps the target in one step, so other readers see the old file or the new one. An error
// names the source path even when the target's folder is what is missing.
void PosixFileSystem::Rename(std::string_view from, std::string_view to) {
  const std::string a(from), b(to);
  if (::rename(a.c_str(), b.c_str()) != 0) ThrowErrno(errno, a);
}

void PosixFileSystem::SyncDirectory(std::string_view path) {
  const std::string p = path.empty() ? "." : std::string(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, p);
  const int result = ::fsync(fd);
  // Saved before the close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; their entries are as durable as they get.
  if (result != 0 && error != EINVAL && error != ENOTSUP) ThrowErrno(error, p);
}

// ---------------------------------------------------------------------------------------------
// Memory

struct MemoryFileSystem::Node {
  // `data` is what readers see now, `durable` what the last Sync stored. Folders use neither.
  bool folder = false;
  std::vector<uint8_t> data;
  std::vector<uint8_t> durable;
};

struct MemoryFileSystem::Change {
  // `to` is filled for a Move only. The node travels with the change, so a Move can be applied to
  // a tree that never got the Add before it.
  enum Type { Add, Remove, Move } type;
  std::string path;
  std::string to;
  std::shared_ptr<Node> node;
};

// Open files keep their node alive and check the crash generation on every call.
namespace {

// The node is held as void because its type is private to the file system; holding it keeps the
// buffers behind the handle's raw pointers alive after a delete. `generation` points into the file
// system itself, which therefore has to outlive its open files.
struct MemoryHandleState {
  std::shared_ptr<void> node;
  const uint64_t* generation;
  uint64_t openedAt;
  std::string path;
  void Alive() const {
    if (*generation != openedAt) throw FileSystemError(FileErrorKind::Io, path, "lost in a crash");
  }
};

class MemoryWriter final : public WritableFile {
 public:
  MemoryWriter(MemoryHandleState state, std::vector<uint8_t>* data, std::vector<uint8_t>* durable)
      : state_(std::move(state)), data_(data), durable_(durable) {}
  // Adds at the current end of the shared data; the writer keeps no position of its own. Nothing
  // reaches `durable` before Sync.
  void Write(std::span<const uint8_t> bytes) override {
    Require();
    data_->insert(data_->end(), bytes.begin(), bytes.end());
  }
  void Sync() override {
    Require();
    *durable_ = *data_;
  }
  void Close() override { closed_ = true; }

 private:
  void Require() const {
    if (closed_) throw FileSystemError(FileErrorKind::Io, state_.path, "file is closed");
    state_.Alive();
  }
  MemoryHandleState state_;
  std::vector<uint8_t>* data_;
  std::vector<uint8_t>* durable_;
  bool closed_ = false;
};

class MemoryReader final : public ReadableFile {
 public:
  MemoryReader(MemoryHandleState state, std::vector<uint8_t>* data) : state_(std::move(state)), data_(data) {}
  size_t Read(std::span<uint8_t> bytes) override {
    if (closed_) throw FileSystemError(FileErrorKind::Io, state_.path, "file is closed");
    state_.Alive();
    // The inner min keeps the unsigned subtraction from wrapping when the file was cut behind the
    // reader: at position 10 in a file now 4 long it gives 4 - 4 = 0, the end.
    const size_t n = std::min(bytes.size(), data_->size() - std::min(at_, data_->size()));
    if (n) std::memcpy(bytes.data(), data_->data() + at_, n);
    at_ += n;
    return n;
  }
  void Close() override { closed_ = true; }

 private:
  MemoryHandleState state_;
  std::vector<uint8_t>* data_;
  size_t at_ = 0;
  bool closed_ = false;
};

}  // namespace

// Defined here, where Node and Change are complete, because the members hold containers of them.
MemoryFileSystem::MemoryFileSystem() = default;
MemoryFileSystem::~MemoryFileSystem() = default;

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Find(const std::string& path) const {
  auto it = current_.find(path);
  return it == current_.end() ? nullptr : it->second;
}

// The error names `forPath`, the path the caller asked for, rather than the missing folder.
void MemoryFileSystem::RequireFolder(const std::string& folder, const std::string& forPath) const {
  if (IsRoot(folder)) return;
  auto node = Find(folder);
  if (!node || !node->folder) throw FileSystemError(FileErrorKind::NotFound, forPath);
}

// Used for both trees, so a change means the same when made, when synced and when kept in a crash.
// Assigning through the map replaces an existing target.
void MemoryFileSystem::Apply(Tree& tree, const Change& change) {
  switch (change.type) {
    case Change::Add: tree[change.path] = change.node; break;
    case Change::Remove: tree.erase(change.path); break;
    case Change::Move:
      tree.erase(change.path);
      tree[change.to] = change.node;
      break;
  }
}

// Entry changes take effect at once for readers and wait in pending_ until the folder is synced.
void MemoryFileSystem::Record(Change change) {
  Apply(current_, change);
  pending_.push_back(std::move(change));
}

bool MemoryFileSystem::FileExists(std::string_view path) {
  auto node = Find(Normal(path));
  return node && !node->folder;
}

bool MemoryFileSystem::DirectoryExists(std::string_view path) {
  const std::string p = Normal(path);
  if (IsRoot(p)) return true;
  auto node = Find(p);
  return node && node->folder;
}

void MemoryFileSystem::CreateDirectory(std::string_view path) {
  const std::string p = Normal(path);
  if (IsRoot(p)) return;
  if (auto node = Find(p)) {
    if (node->folder) return;
    throw FileSystemError(FileErrorKind::Io, p, "a file has that name");
  }
  RequireFolder(ParentPath(p), p);
  auto node = std::make_shared<Node>();
  node->folder = true;
  Record(Change{Change::Add, p, {}, node});
}

// Tests every path in the tree and keeps direct children only: listing "a" gives "b" for "a/b" and
// skips "a/b/c".
std::vector<std::string> MemoryFileSystem::List(std::string_view directory) {
  const std::string d = Normal(directory);
  if (!DirectoryExists(d)) throw FileSystemError(FileErrorKind::NotFound, d);
  std::vector<std::string> names;
  for (const auto& [path, node] : current_) {
    if (ParentPath(path) == d || (d.empty() && ParentPath(path).empty())) {
      names.push_back(std::filesystem::path(path).filename().generic_string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<WritableFile> MemoryFileSystem::OpenWrite(std::string_view path) {
  const std::string p = Normal(path);
  auto node = Find(p);
  if (node && node->folder) throw FileSystemError(FileErrorKind::AccessDenied, p, "is a folder");
  if (!node) {
    RequireFolder(ParentPath(p), p);
    node = std::make_shared<Node>();
    Record(Change{Change::Add, p, {}, node});
  }
  // Only the current content is cut. `durable` keeps the old bytes, so a crash before the next
  // Sync brings them back.
  node->data.clear();
  return std::make_unique<MemoryWriter>(MemoryHandleState{node, &generation_, generation_, p}, &node->data,
                                        &node->durable);
}

std::unique_ptr<ReadableFile> MemoryFileSystem::OpenRead(std::string_view path) {
  const std::string p = Normal(path);
  auto node = Find(p);
  if (!node) throw FileSystemError(FileErrorKind::NotFound, p);
  if (node->folder) throw FileSystemError(FileErrorKind::AccessDenied, p, "is a folder");
  return std::make_unique<MemoryReader>(MemoryHandleState{node, &generation_, generation_, p}, &node->data);
}

// Changes the current content only; a crash goes back to the last synced bytes.
void MemoryFileSystem::Truncate(std::string_view path, uint64_t length) {
  const std::string p = Normal(path);
  auto node = Find(p);
  if (!node || node->folder) throw FileSystemError(FileErrorKind::NotFound, p);
  node->data.resize(static_cast<size_t>(length));
}

// Takes away the entry, not the node: open handles go on working, and a crash before the folder is
// synced can bring the file back.
void MemoryFileSystem::Delete(std::string_view path) {
  const std::string p = Normal(path);
  auto node = Find(p);
  if (!node || node->folder) throw FileSystemError(FileErrorKind::NotFound, p);
  Record(Change{Change::Remove, p, {}, node});
}

void MemoryFileSystem::Rename(std::string_view from, std::string_view to) {
  const std::string a = Normal(from), b = Normal(to);
  auto node = Find(a);
  if (!node || node->folder) throw FileSystemError(FileErrorKind::NotFound, a);
  RequireFolder(ParentPath(b), b);
  if (auto target = Find(b); target && target->folder) throw FileSystemError(FileErrorKind::AccessDenied, b, "is a folder");
  // Checked after the source is known to exist, so renaming a missing file to itself still fails.
  // Otherwise nothing is recorded.
  if (a == b) return;
  Record(Change{Change::Move, a, b, node});
}

// Applies the folder's pending changes in the order they were made and keeps the rest in theirs.
// This makes entries durable, not content: a new file whose folder was synced but which was never
// synced itself is empty after a crash.
void MemoryFileSystem::SyncDirectory(std::string_view path) {
  std::string d = Normal(path);
  if (!DirectoryExists(d)) throw FileSystemError(FileErrorKind::NotFound, d);
  // A move between folders counts for both. It is a single change, so syncing either one makes the
  // removal and the arrival durable together.
  auto touches = [&](const Change& c) {
    return ParentPath(c.path) == d || (c.type == Change::Move && ParentPath(c.to) == d);
  };
  std::vector<Change> rest;
  for (Change& change : pending_) {
    if (touches(change)) Apply(durable_, change);
    else rest.push_back(std::move(change));
  }
  pending_ = std::move(rest);
}

void MemoryFileSystem::PutFile(std::string_view path, std::span<const uint8_t> bytes) {
  const std::string p = Normal(path);
  std::string parent = ParentPath(p);
  // Create missing folders durably, then the file.
  std::vector<std::string> missing;
  // Walks up to the first folder that exists. For "a/b/c.txt" in an empty tree it collects "a/b",
  // then "a", and the loop below goes backwards to create "a" first.
  while (!IsRoot(parent) && !Find(parent)) {
    missing.push_back(parent);
    parent = ParentPath(parent);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    auto folder = std::make_shared<Node>();
    folder->folder = true;
    current_[*it] = folder;
    durable_[*it] = folder;
  }
  // A fresh node replaces an existing file, so handles opened earlier keep the old content.
  auto node = std::make_shared<Node>();
  node->data.assign(bytes.begin(), bytes.end());
  node->durable = node->data;
  current_[p] = node;
  durable_[p] = node;
}

// Returns a copy of the current content, synced or not; a folder or a missing path gives nullopt.
std::optional<std::vector<uint8_t>> MemoryFileSystem::FileBytes(std::string_view path) const {
  auto node = Find(Normal(path));
  if (!node || node->folder) return std::nullopt;
  return node->data;
}

size_t MemoryFileSystem::PendingEntryChanges() const { return pending_.size(); }

// Say a new "tmp" was renamed to "save" and the folder not synced: bit 0 is the Add, bit 1 the
// Move. With 0 neither name is there, with 1 only "tmp", and with 2 or 3 only "save". The content
// is whatever was last synced in each case.
void MemoryFileSystem::SimulateCrash(uint64_t keptChanges) {
  Tree tree = durable_;
  // The mask has 64 bits and a wider shift is undefined, so changes after the 64th are always
  // lost.
  for (size_t i = 0; i < std::min<size_t>(pending_.size(), 64); ++i) {
    if (keptChanges & (uint64_t{1} << i)) Apply(tree, pending_[i]);
  }
  pending_.clear();
  current_ = tree;
  durable_ = tree;
  for (auto& [path, node] : current_) node->data = node->durable;
  // Handles remember the number they were opened under, so from here on their reads, writes and
  // syncs throw.
  ++generation_;
}

// ---------------------------------------------------------------------------------------------
// Fault plan

namespace {

FileErrorKind ErrorKindOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::DiskFull: return FileErrorKind::DiskFull;
    case FaultKind::AccessDenied: return FileErrorKind::AccessDenied;
    case FaultKind::IoError: return FileErrorKind::Io;
  }
  return FileErrorKind::Io;
}

}  // namespace

// nth is raised to at least 1, because 0 in a rule means every matching operation.
void FaultPlan::FailNth(FileOp op, int nth, FaultKind kind, std::string pathGlob) {
  rules_.push_back(Rule{op, std::move(pathGlob), std::max(nth, 1), false, kind});
}

void FaultPlan::FailAlways(FileOp op, FaultKind kind, std::string pathGlob) {
  rules_.push_back(Rule{op, std::move(pathGlob), 0, false, kind});
}

void FaultPlan::FailNthOperation(int nth, FaultKind kind, bool halt) {
  // An empty op matches all kinds.
  rules_.push_back(Rule{std::nullopt, "*", std::max(nth, 1), halt, kind});
}

void FaultPlan::Clear() {
  rules_.clear();
  operations_ = 0;
}

// Runs before the operation, which doesn't take place if this throws. Rules are tried in the order
// they were added, and the first that fires ends the loop, so the rules after it don't count this
// operation.
void FaultPlan::Check(FileOp op, std::string_view path) {
  ++operations_;
  const std::string p(path);
  for (Rule& rule : rules_) {
    if (rule.op && *rule.op != op) continue;
    // With flags 0 a star also matches slashes: "*.tmp" fits "saves/a.tmp". The path is compared
    // as the caller wrote it, not normalised.
    if (::fnmatch(rule.glob.c_str(), p.c_str(), 0) != 0) continue;
    ++rule.seen;
    // With nth 3 the third match fails and the fourth passes; with halt the fourth and all later
    // ones fail too.
    const bool fires = rule.nth == 0 || rule.seen == rule.nth || (rule.halt && rule.seen > rule.nth);
    if (fires) {
      rule.fired = true;
      throw FileSystemError(ErrorKindOf(rule.kind), p,
                            rule.kind == FaultKind::IoError ? "injected fault in " + std::string(ToString(op)) : "");
    }
  }
}

namespace {

// Owns the wrapped file but only refers to the plan, so the FaultyFileSystem has to outlive the
// files it opened. Close is not an operation the plan knows and is passed on uncounted.
class FaultyWritable final : public WritableFile {
 public:
  FaultyWritable(std::unique_ptr<WritableFile> inner, FaultPlan& plan, std::string path)
      : inner_(std::move(inner)), plan_(plan), path_(std::move(path)) {}
  void Write(std::span<const uint8_t> bytes) override {
    plan_.Check(FileOp::Write, path_);
    inner_->Write(bytes);
  }
  void Sync() override {
    plan_.Check(FileOp::SyncFile, path_);
    inner_->Sync();
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<WritableFile> inner_;
  FaultPlan& plan_;
  std::string path_;
};

class FaultyReadable final : public ReadableFile {
 public:
  FaultyReadable(std::unique_ptr<ReadableFile> inner, FaultPlan& plan, std::string path)
      : inner_(std::move(inner)), plan_(plan), path_(std::move(path)) {}
  // Each call counts, including the last one that finds the end of the file.
  size_t Read(std::span<uint8_t> bytes) override {
    plan_.Check(FileOp::Read, path_);
    return inner_->Read(bytes);
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<ReadableFile> inner_;
  FaultPlan& plan_;
  std::string path_;
};

}  // namespace

void FaultyFileSystem::CreateDirectory(std::string_view path) {
  plan_.Check(FileOp::CreateDirectory, path);
  inner_.CreateDirectory(path);
}

std::vector<std::string> FaultyFileSystem::List(std::string_view directory) {
  plan_.Check(FileOp::List, directory);
  return inner_.List(directory);
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenWrite(std::string_view path) {
  // Checked before the inner open, so a planned failure leaves an existing file uncut.
  plan_.Check(FileOp::OpenWrite, path);
  return std::make_unique<FaultyWritable>(inner_.OpenWrite(path), plan_, std::string(path));
}

std::unique_ptr<ReadableFile> FaultyFileSystem::OpenRead(std::string_view path) {
  plan_.Check(FileOp::OpenRead, path);
  return std::make_unique<FaultyReadable>(inner_.OpenRead(path), plan_, std::string(path));
}

void FaultyFileSystem::Truncate(std::string_view path, uint64_t length) {
  plan_.Check(FileOp::Truncate, path);
  inner_.Truncate(path, length);
}

void FaultyFileSystem::Delete(std::string_view path) {
  plan_.Check(FileOp::Delete, path);
  inner_.Delete(path);
}

void FaultyFileSystem::Rename(std::string_view from, std::string_view to) {
  // Globs are matched against the source path; the target plays no part.
  plan_.Check(FileOp::Rename, from);
  inner_.Rename(from, to);
}

void FaultyFileSystem::SyncDirectory(std::string_view path) {
  plan_.Check(FileOp::SyncDirectory, path);
  inner_.SyncDirectory(path);
}

}  // namespace host

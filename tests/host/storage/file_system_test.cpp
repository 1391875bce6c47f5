/*
 * Checks the file system interface against a real folder and an in-memory one, then the parts that
 * belong to one implementation. The shared contract runs the same tests on both, chosen by a bool
 * parameter. Further tests cover denied access on the real disk, what survives a simulated crash
 * in memory, and planned faults injected by a wrapper around another file system. The last one
 * swaps the process-wide current file system and checks that it comes back.
 */
#include "host/storage/file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "support/temp_folder.h"

namespace host {
namespace {

std::vector<uint8_t> B(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Passing sync as false leaves the bytes written but not durable, which the crash test depends on.
void WriteFile(FileSystem& fs, const std::string& path, std::string_view text, bool sync = true) {
  auto f = fs.OpenWrite(path);
  f->Write(B(text));
  if (sync) f->Sync();
  f->Close();
}

// Exceptions of other types pass through. If nothing is thrown the test is marked as failed here,
// so the Io returned afterwards cannot make a caller expecting Io pass.
FileErrorKind KindOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const FileSystemError& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "no failure";
  return FileErrorKind::Io;
}

// The same behaviour from the real and the memory implementation.
class FileSystemContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      fs_ = std::make_unique<PosixFileSystem>();
      // This is a writable array because mkdtemp replaces the X characters in place; the result
      // becomes the root.
      char pattern[] = "/tmp/fernwake_fs_XXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      root_ = pattern;
    } else {
      fs_ = std::make_unique<MemoryFileSystem>();
      root_ = "/sandbox";
      fs_->CreateDirectory(root_);
    }
  }
  void TearDown() override {
    // The memory file system vanishes with its object, so the real folder is all there is to
    // remove.
    if (GetParam()) std::filesystem::remove_all(root_);
  }
  std::string P(std::string_view rel) const { return root_ + "/" + std::string(rel); }

  std::unique_ptr<FileSystem> fs_;
  std::string root_;
};

TEST_P(FileSystemContract, FilesAndFolders) {
  FileSystem& fs = *fs_;
  fs.CreateDirectories(P("a/b/c"));
  EXPECT_TRUE(fs.DirectoryExists(P("a/b/c")));
  fs.CreateDirectories(P("a/b/c"));  // again: no error

  WriteFile(fs, P("a/one"), "hello");
  EXPECT_TRUE(fs.FileExists(P("a/one")));
  // The two existence queries are exclusive: a folder is not a file, and a file is not a folder.
  EXPECT_FALSE(fs.FileExists(P("a/b")));
  EXPECT_FALSE(fs.DirectoryExists(P("a/one")));
  EXPECT_EQ(fs.ReadAllBytes(P("a/one")), B("hello"));

  WriteFile(fs, P("a/one"), "hi");  // opening for write cuts the old content
  EXPECT_EQ(fs.ReadAllBytes(P("a/one")), B("hi"));

  fs.Truncate(P("a/one"), 1);
  EXPECT_EQ(fs.ReadAllBytes(P("a/one")), B("h"));

  WriteFile(fs, P("a/two"), "2");
  // The listing gives bare names in sorted order, with files and folders together.
  EXPECT_EQ(fs.List(P("a")), (std::vector<std::string>{"b", "one", "two"}));

  fs.Rename(P("a/two"), P("a/one"));  // replaces the target
  EXPECT_EQ(fs.ReadAllBytes(P("a/one")), B("2"));
  EXPECT_FALSE(fs.FileExists(P("a/two")));

  fs.Delete(P("a/one"));
  EXPECT_FALSE(fs.FileExists(P("a/one")));
  fs.SyncDirectory(P("a"));
  EXPECT_EQ(fs.List(P("a")), (std::vector<std::string>{"b"}));
}

TEST_P(FileSystemContract, MissingPathsFailAsNotFound) {
  FileSystem& fs = *fs_;
  EXPECT_EQ(KindOf([&] { fs.OpenRead(P("none")); }), FileErrorKind::NotFound);
  EXPECT_EQ(KindOf([&] { fs.Delete(P("none")); }), FileErrorKind::NotFound);
  EXPECT_EQ(KindOf([&] { fs.Rename(P("none"), P("x")); }), FileErrorKind::NotFound);
  EXPECT_EQ(KindOf([&] { fs.OpenWrite(P("no/such/folder")); }), FileErrorKind::NotFound);
  EXPECT_EQ(KindOf([&] { fs.List(P("none")); }), FileErrorKind::NotFound);
  try {
    fs.OpenRead(P("none"));
  } catch (const FileSystemError& e) {
    // The error carries the full path as the caller passed it.
    EXPECT_EQ(e.Path(), P("none"));
  }
}

// The parameter true selects the real implementation and false the memory one; the names appear in
// the test output.
INSTANTIATE_TEST_SUITE_P(Implementations, FileSystemContract, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Posix" : "Memory"; });

// What goes wrong in a folder that denies writing: "" when each operation failed as access denied.
std::string DeniedAccessMismatches(const std::string& folder) {
  // The outcome is returned as text instead of being asserted here, because one caller is a forked
  // child whose test failures the parent would not see.
  PosixFileSystem fs;
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"OpenWrite", [&] { fs.OpenWrite(folder + "/x"); }},
      {"CreateDirectory", [&] { fs.CreateDirectory(folder + "/d"); }},
  };
  std::string mismatches;
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      // Success counts as a mismatch too, since the folder is expected to refuse.
      mismatches += std::string(name) + " succeeded; ";
    } catch (const FileSystemError& e) {
      if (e.Kind() != FileErrorKind::AccessDenied) mismatches += std::string(name) + ": " + e.what() + "; ";
    }
  }
  return mismatches;
}

// Root writes through any permission bits, so as root the check runs in a child process that has
// given up root for an unprivileged user. Where that is refused (a user namespace without that
// user, say), an immutable folder denies root too, on file systems that support the attribute.
TEST(PosixFileSystem, DeniedAccessIsRecognised) {
  fernwake::testing::TempFolder temp("fernwake_fs");
  const std::string folder = temp.File("locked");
  // Only the locked folder's own mode denies: its parent is open to everyone.
  ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
  // Mode 0500 gives the owner read and search but no write, and other users nothing. Both a
  // non-root owner and the unprivileged child are therefore refused.
  ASSERT_EQ(::mkdir(folder.c_str(), 0500), 0);
  if (::geteuid() != 0) {
    EXPECT_EQ(DeniedAccessMismatches(folder), "");
    return;
  }

  // The child sends its report through this pipe, since its memory is separate from the parent's
  // after the fork.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    constexpr uid_t kNobody = 65534;
    std::string report;
    int status = 0;
    // The order matters: dropping the user id comes last, because changing groups needs the
    // privilege that setuid gives up.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      report = std::string("cannot become an unprivileged user: ") + std::strerror(errno);
      // Status 77 tells the parent that the check could not run, as distinct from 0 for passed and
      // 1 for mismatches. _exit then ends the child without running destructors or the rest of the
      // test program.
      status = 77;
    } else {
      report = DeniedAccessMismatches(folder);
      status = report.empty() ? 0 : 1;
    }
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], report.data(), report.size());
    ::_exit(status);
  }
  ::close(pipeEnds[1]);
  std::string report;
  char buffer[256];
  // read returns 0 once no write end is open, so the parent must close its own copy first or it
  // would wait forever. Draining the pipe before waitpid also keeps a child with a long report
  // from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged check did not finish";
  if (WEXITSTATUS(status) != 77) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
    return;
  }

  const std::string dropFailure = report;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  // The present flags are read first and the immutable bit is added to them, so the folder's other
  // attributes are kept. If either ioctl fails, the test is skipped with both reasons.
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)) {
    const std::string immutableFailure = std::strerror(errno);
    ::close(fd);
    GTEST_SKIP() << "root bypasses permissions, and neither denial is available: " << dropFailure
                 << "; cannot make a folder immutable: " << immutableFailure;
  }
  // This is EXPECT and not ASSERT so that a mismatch still reaches the lines below. While the
  // immutable flag is set, the folder cannot be deleted, even by root.
  EXPECT_EQ(DeniedAccessMismatches(folder), "");
  flags &= ~FS_IMMUTABLE_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
}

TEST(MemoryFileSystem, CrashKeepsOnlyWhatWasMadeDurable) {
  MemoryFileSystem fs;
  // PutFile stores a file whose bytes and entry both count as durable, which is why "old" is what
  // the crash brings back.
  fs.PutFile("/d/old", B("old"));

  // Content written but not synced is lost; a synced file whose entry was never synced is gone.
  WriteFile(fs, "/d/old", "new", /*sync=*/false);
  WriteFile(fs, "/d/fresh", "fresh", /*sync=*/true);
  // The one pending change is the creation of "fresh"; rewriting an existing file changes its
  // content but not its folder's entries.
  EXPECT_EQ(fs.PendingEntryChanges(), 1u);
  fs.SimulateCrash();
  EXPECT_EQ(fs.FileBytes("/d/old"), B("old"));  // back to the last synced bytes
  EXPECT_FALSE(fs.FileExists("/d/fresh"));

  // Synced content under a synced entry survives; syncing one folder leaves another's changes
  // pending.
  WriteFile(fs, "/d/fresh", "fresh");
  fs.PutFile("/e/keep", B("k"));
  fs.Delete("/e/keep");
  fs.SyncDirectory("/d");
  // The deletion in /e is what remains pending, and since it never became durable, the crash
  // undoes it.
  EXPECT_EQ(fs.PendingEntryChanges(), 1u);
  fs.SimulateCrash();
  EXPECT_EQ(fs.FileBytes("/d/fresh"), B("fresh"));
  EXPECT_TRUE(fs.FileExists("/e/keep"));

  // Any of the pending entry changes may have reached storage.
  fs.Rename("/d/fresh", "/d/a");
  fs.Rename("/d/a", "/d/b");
  ASSERT_EQ(fs.PendingEntryChanges(), 2u);
  // Each bit of the mask stands for one pending change, oldest first. 0b01 keeps the rename from
  // "fresh" to "a" and drops the one from "a" to "b", so the file is found at /d/a.
  fs.SimulateCrash(0b01);
  EXPECT_TRUE(fs.FileExists("/d/a"));
  EXPECT_FALSE(fs.FileExists("/d/b"));
  EXPECT_EQ(fs.PendingEntryChanges(), 0u);
}

TEST(MemoryFileSystem, OpenFilesDieInACrash) {
  MemoryFileSystem fs;
  auto f = fs.OpenWrite("/x");
  fs.SimulateCrash();
  // A handle opened before the crash does not come back to life; writing through it throws.
  EXPECT_THROW(f->Write(B("a")), FileSystemError);
}

TEST(FaultPlan, FailsTheNthOperationOfAKind) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  // The count runs over writes alone, so the open does not use up a place: "a" is the first write
  // and "b" the failing second.
  fs.Plan().FailNth(FileOp::Write, 2, FaultKind::DiskFull);
  auto f = fs.OpenWrite("/x");
  f->Write(B("a"));
  try {
    f->Write(B("b"));
    FAIL() << "no failure";
  } catch (const FileSystemError& e) {
    EXPECT_EQ(e.Kind(), FileErrorKind::DiskFull);
    EXPECT_STREQ(e.what(), "Disk full. Path /x");
  }
  f->Write(B("c"));  // only the second
  f->Close();
  // The failed write left no bytes behind and the handle stayed usable, hence "ac".
  EXPECT_EQ(memory.FileBytes("/x"), B("ac"));
  // Five calls were made, an open, three writes and a close, of which the plan counts four.
  EXPECT_EQ(fs.Plan().Operations(), 4);
}

TEST(FaultPlan, GlobsAlwaysAndHalt) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  fs.Plan().FailAlways(FileOp::OpenWrite, FaultKind::AccessDenied, "/locked/*");
  fs.CreateDirectories("/locked");
  EXPECT_EQ(KindOf([&] { fs.OpenWrite("/locked/a"); }), FileErrorKind::AccessDenied);
  EXPECT_EQ(KindOf([&] { fs.OpenWrite("/locked/b"); }), FileErrorKind::AccessDenied);
  EXPECT_NO_THROW(fs.OpenWrite("/free"));

  fs.Plan().Clear();
  // Counting starts afresh here despite the earlier operations: the delete is number one and the
  // open of /c is number two. With halt set, later operations fail as well, as the listing shows.
  fs.Plan().FailNthOperation(2, FaultKind::IoError, /*halt=*/true);
  EXPECT_NO_THROW(fs.Delete("/free"));
  EXPECT_EQ(KindOf([&] { fs.OpenWrite("/c"); }), FileErrorKind::Io);
  EXPECT_EQ(KindOf([&] { fs.List("/"); }), FileErrorKind::Io);  // stopped for good
  EXPECT_TRUE(fs.DirectoryExists("/locked"));                 // queries are not operations
}

TEST(FileSystem, CurrentCanBeReplacedForTests) {
  MemoryFileSystem memory;
  FileSystem& real = FileSystem::Current();
  {
    ScopedFileSystem scope(memory);
    EXPECT_EQ(&FileSystem::Current(), &memory);
  }
  // Addresses are compared because the point is which object is current, not what it contains.
  EXPECT_EQ(&FileSystem::Current(), &real);
}

}  // namespace
}  // namespace host

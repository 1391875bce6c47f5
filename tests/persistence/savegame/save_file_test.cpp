#include "persistence/savegame/save_file.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "persistence/savegame/save_game_serialization.h"

namespace fernwake::persistence {
namespace {

using host::FaultKind;
using host::FileOp;

class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() : faulty(memory), scope(faulty) { SaveFile::ResetDamagedFilesForTesting(); }
  ~SaveFileTest() override { SaveFile::ResetDamagedFilesForTesting(); }

  static SaveObject Tree(int32_t level) {
    SaveObject o;
    o.Set("Level", level);
    o.Set("Name", "Zed");
    return o;
  }
  std::vector<uint8_t> BytesOf(int32_t level) const { return Tree(level).ToBytes(); }
  static int32_t LevelOf(const std::shared_ptr<SaveFile>& file) { return file->Root()->Get("Level", int32_t{-1}); }

  host::MemoryFileSystem memory;
  host::FaultyFileSystem faulty;
  host::ScopedFileSystem scope;
  host::LogCapture log;
  const std::string path = "/data/pkg/progress.dat";
};

TEST_F(SaveFileTest, MissingFileLoadsEmptyAndWritesNothing) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::None);
  ASSERT_NE(file->Root(), nullptr);
  EXPECT_EQ(file->Root()->Count(), 0u);
  EXPECT_EQ(file->FilePath(), path);
  EXPECT_FALSE(memory.DirectoryExists("/data"));
}

TEST_F(SaveFileTest, SaveWritesThroughTempAndLeavesOnlyTheFile) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TrySave(path, Tree(1), file), SaveError::None);  // folders created on the way
  EXPECT_EQ(memory.FileBytes(path), BytesOf(1));
  file->Root()->Set("Level", 2);
  EXPECT_EQ(file->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"), std::vector<std::string>{"progress.dat"});

  std::shared_ptr<SaveFile> loaded;
  EXPECT_EQ(SaveFile::TryLoad(path, loaded), SaveError::None);
  EXPECT_EQ(LevelOf(loaded), 2);
}

TEST_F(SaveFileTest, RecoversTheStatesAStoppedSaveLeaves) {
  // Only a backup and a temporary file: the save stopped between its renames.
  memory.PutFile(path + "_back", BytesOf(1));
  memory.PutFile(path + "_temp", std::vector<uint8_t>{0x7B, 0x05});
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::None);
  EXPECT_EQ(LevelOf(file), 1);
  EXPECT_FALSE(memory.FileExists(path + "_back"));

  // The new file beside a stale backup: the file is read, the next save removes the backup.
  memory.PutFile(path, BytesOf(2));
  memory.PutFile(path + "_back", BytesOf(1));
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::None);
  EXPECT_EQ(LevelOf(file), 2);
  EXPECT_EQ(file->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"), std::vector<std::string>{"progress.dat"});
}

TEST_F(SaveFileTest, DamagedFileIsReportedKeptAndSetAsideBySave) {
  const std::vector<uint8_t> garbage{0x7B, 0x01, 0x24, 0x01, 0x76, 0x78};
  memory.PutFile(path, garbage);
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::Unknown);
  EXPECT_EQ(file->Root(), nullptr);
  EXPECT_EQ(memory.FileBytes(path), garbage);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "Unable to load /data/pkg/progress.dat: Unknown type (x) encountered."));
  // Saving a file with no root fails on the missing map and changes nothing.
  EXPECT_EQ(file->Save(), SaveError::Unknown);
  EXPECT_EQ(memory.FileBytes(path), garbage);

  // The owner starts over; its save replaces the damaged file but keeps a copy of it.
  auto fresh = SaveFile::New(path);
  fresh->Root()->Set("Level", 3);
  EXPECT_EQ(fresh->Save(), SaveError::None);
  EXPECT_EQ(memory.FileBytes(path + "_damaged"), garbage);
  std::shared_ptr<SaveFile> loaded;
  EXPECT_EQ(SaveFile::TryLoad(path, loaded), SaveError::None);
  EXPECT_EQ(LevelOf(loaded), 3);

  // A second damaged generation gets its own name; later good saves set nothing aside.
  memory.PutFile(path, garbage);
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::Unknown);
  EXPECT_EQ(SaveFile::New(path)->Save(), SaveError::None);
  EXPECT_TRUE(memory.FileExists(path + "_damaged2"));
  EXPECT_EQ(loaded->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"),
            (std::vector<std::string>{"progress.dat", "progress.dat_damaged", "progress.dat_damaged2"}));
}

TEST_F(SaveFileTest, FailedSerializationKeepsThePreviousFile) {
  std::shared_ptr<SaveFile> file;
  ASSERT_EQ(SaveFile::TrySave(path, Tree(1), file), SaveError::None);
  auto loop = std::make_shared<SaveMap>();
  loop->insert_or_assign("self", SaveValue(loop));
  file->Root()->Set("loop", SaveObject(loop));
  EXPECT_EQ(file->Save(), SaveError::Unknown);
  EXPECT_EQ(memory.FileBytes(path), BytesOf(1));
  EXPECT_TRUE(memory.FileExists(path + "_temp"));  // partial, ignored by loads
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "contains itself"));
  loop->clear();
  file->Root()->Remove("loop");
  file->Root()->Set("Level", 2);
  EXPECT_EQ(file->Save(), SaveError::None);
  EXPECT_FALSE(memory.FileExists(path + "_temp"));
  EXPECT_EQ(memory.FileBytes(path), BytesOf(2));
}

TEST_F(SaveFileTest, ClassifiesFailures) {
  SaveObject big;
  big.Set("blob", std::string(200000, 'x'));  // larger than one write buffer: fails inside the serializer
  const struct {
    FileOp op;
    FaultKind fault;
    SaveObject data;
    SaveError expected;
    const char* logged;
  } cases[] = {
      {FileOp::Write, FaultKind::DiskFull, Tree(1), SaveError::DiskFull,
       "Failed while writing to file stream. ---> Disk full. Path /data/pkg/progress.dat_temp"},
      {FileOp::Write, FaultKind::DiskFull, big, SaveError::DiskFull,
       "Failed while writing to file stream. ---> SerializeObject exception of object of type string ---> Disk full."},
      {FileOp::OpenWrite, FaultKind::AccessDenied, Tree(1), SaveError::CreateDirectoryUnauthorizedException,
       "Failed to open '/data/pkg/progress.dat_temp' to write. ---> Access denied."},
      {FileOp::CreateDirectory, FaultKind::AccessDenied, Tree(1), SaveError::CreateDirectoryUnauthorizedException,
       "Access denied. Path /data"},
      {FileOp::Rename, FaultKind::IoError, Tree(1), SaveError::Unknown, "Failed to rename '"},
      {FileOp::SyncFile, FaultKind::IoError, Tree(1), SaveError::Unknown, "Failed while writing to file stream."},
  };
  for (const auto& c : cases) {
    host::MemoryFileSystem fresh;
    host::FaultyFileSystem failing(fresh);
    host::ScopedFileSystem use(failing);
    failing.Plan().FailAlways(c.op, c.fault);
    log.Clear();
    std::shared_ptr<SaveFile> file;
    EXPECT_EQ(SaveFile::TrySave(path, c.data, file), c.expected) << c.logged;
    EXPECT_EQ(file->Error(), c.expected);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, std::string("Unable to save ") + path + ": ")) << c.logged;
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, c.logged)) << c.logged;
  }
  // Loads are classified the same way.
  faulty.Plan().Clear();
  memory.PutFile(path, BytesOf(1));
  faulty.Plan().FailAlways(FileOp::OpenRead, FaultKind::AccessDenied);
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file), SaveError::CreateDirectoryUnauthorizedException);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Failed to open '/data/pkg/progress.dat' to read."));
}

TEST_F(SaveFileTest, ArgumentErrors) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TrySave("", Tree(1), file), SaveError::Unknown);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "filePath"));
  EXPECT_EQ(SaveFile::TryLoad("", file), SaveError::Unknown);
}

// ---------------------------------------------------------------------------------------------
// For every step N of a save: make the Nth file operation fail and stop the process there, then
// lose power. The next load
// must give the previous or the new content: never nothing, never garbage. Any subset of the folder
// changes that were not yet durable may have reached the disk.

struct Outcome {
  bool failed = false;          // the fault fired
  size_t pendingChanges = 0;    // folder changes not durable at the crash
};

class SaveCrashTest : public ::testing::TestWithParam<bool> {};

TEST_P(SaveCrashTest, EveryStepOfASaveSurvivesAStopAndAPowerLoss) {
  const bool hadPrevious = GetParam();
  const std::string path = "/data/pkg/progress.dat";
  auto tree = [](int32_t level) {
    SaveObject o;
    o.Set("Level", level);
    o.Set("Blob", std::string(static_cast<size_t>(level) * 1000, 'b'));
    return o;
  };

  auto run = [&](int nth, uint64_t kept, int32_t& loadedLevel) {
    SaveFile::ResetDamagedFilesForTesting();
    host::MemoryFileSystem memory;
    host::FaultyFileSystem faulty(memory);
    host::ScopedFileSystem scope(faulty);
    host::LogCapture quiet;
    std::shared_ptr<SaveFile> file;
    if (hadPrevious) {
      EXPECT_EQ(SaveFile::TrySave(path, tree(1), file), SaveError::None);
      memory.SimulateCrash(~uint64_t{0});  // settle: everything on disk
    }
    faulty.Plan().Clear();
    faulty.Plan().FailNthOperation(nth, FaultKind::IoError, /*halt=*/true);
    const SaveError result = SaveFile::TrySave(path, tree(2), file);
    Outcome outcome{result != SaveError::None, memory.PendingEntryChanges()};
    memory.SimulateCrash(kept);
    faulty.Plan().Clear();

    std::shared_ptr<SaveFile> loaded;
    EXPECT_EQ(SaveFile::TryLoad(path, loaded), SaveError::None) << "N=" << nth << " kept=" << kept;
    loadedLevel = loaded->Root() ? loaded->Root()->Get("Level", int32_t{0}) : -1;
    if (loadedLevel == 1 || loadedLevel == 2) {
      EXPECT_EQ(loaded->Root()->Get("Blob", std::optional<std::string>())->size(),
                static_cast<size_t>(loadedLevel) * 1000);
    }
    // Saving again after the recovery works and loads back.
    loaded = loaded->Root() ? loaded : SaveFile::New(path);
    loaded->Root()->Set("Level", 3);
    EXPECT_EQ(loaded->Save(), SaveError::None);
    std::shared_ptr<SaveFile> again;
    EXPECT_EQ(SaveFile::TryLoad(path, again), SaveError::None);
    EXPECT_EQ(again->Root()->Get("Level", int32_t{0}), 3);
    return outcome;
  };

  int steps = 0;
  for (int nth = 1;; ++nth) {
    int32_t level = 0;
    const Outcome first = run(nth, 0, level);
    ASSERT_LT(first.pendingChanges, 16u);
    for (uint64_t kept = 0; kept < (uint64_t{1} << first.pendingChanges); ++kept) {
      if (kept > 0) run(nth, kept, level);
      if (hadPrevious) {
        EXPECT_TRUE(level == 1 || level == 2) << "N=" << nth << " kept=" << kept << " loaded " << level;
      } else {
        EXPECT_TRUE(level == 0 || level == 2) << "N=" << nth << " kept=" << kept << " loaded " << level;
      }
    }
    if (!first.failed) break;  // N is past the last operation of a save
    ++steps;
  }
  EXPECT_GE(steps, 6);  // open, write, sync, renames, folder sync, ...
}

INSTANTIATE_TEST_SUITE_P(StartingState, SaveCrashTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OverPreviousSave" : "FirstSave"; });

}  // namespace
}  // namespace fernwake::persistence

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
  SaveFileTest() : faulty(memory) {}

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
  host::FileSystem* fs = &faulty;
  host::LogCapture log;
  const std::string path = "/data/pkg/progress.dat";
};

TEST_F(SaveFileTest, MissingFileLoadsEmptyAndWritesNothing) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::None);
  ASSERT_NE(file->Root(), nullptr);
  EXPECT_EQ(file->Root()->Count(), 0u);
  EXPECT_EQ(file->FilePath(), path);
  EXPECT_FALSE(memory.DirectoryExists("/data"));
}

TEST_F(SaveFileTest, SaveWritesThroughTempAndLeavesOnlyTheFile) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TrySave(path, Tree(1), file, fs), SaveError::None);  // folders created on the way
  EXPECT_EQ(memory.FileBytes(path), BytesOf(1));
  file->Root()->Set("Level", 2);
  EXPECT_EQ(file->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"), std::vector<std::string>{"progress.dat"});

  std::shared_ptr<SaveFile> loaded;
  EXPECT_EQ(SaveFile::TryLoad(path, loaded, fs), SaveError::None);
  EXPECT_EQ(LevelOf(loaded), 2);
}

TEST_F(SaveFileTest, RecoversTheStatesAStoppedSaveLeaves) {
  // Only a backup and a temporary file: the save stopped between its renames.
  memory.PutFile(path + "_back", BytesOf(1));
  memory.PutFile(path + "_temp", std::vector<uint8_t>{0x7B, 0x05});
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::None);
  EXPECT_EQ(LevelOf(file), 1);
  EXPECT_FALSE(memory.FileExists(path + "_back"));

  // The new file beside a stale backup: the file is read, the next save removes the backup.
  memory.PutFile(path, BytesOf(2));
  memory.PutFile(path + "_back", BytesOf(1));
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::None);
  EXPECT_EQ(LevelOf(file), 2);
  EXPECT_EQ(file->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"), std::vector<std::string>{"progress.dat"});
}

TEST_F(SaveFileTest, DamagedFileIsReportedKeptAndSetAsideBySave) {
  const std::vector<uint8_t> garbage{0x7B, 0x01, 0x24, 0x01, 0x76, 0x78};
  memory.PutFile(path, garbage);
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::Unknown);
  EXPECT_EQ(file->Root(), nullptr);
  EXPECT_EQ(memory.FileBytes(path), garbage);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                           "Unable to load /data/pkg/progress.dat: Unknown type (x) encountered."));
  // Saving a file with no root fails on the missing map and changes nothing.
  EXPECT_EQ(file->Save(), SaveError::Unknown);
  EXPECT_EQ(memory.FileBytes(path), garbage);

  // The owner starts over; its save replaces the damaged file but keeps a copy of it.
  auto fresh = SaveFile::New(path, fs);
  fresh->Root()->Set("Level", 3);
  EXPECT_EQ(fresh->Save(), SaveError::None);
  EXPECT_EQ(memory.FileBytes(path + "_damaged"), garbage);
  std::shared_ptr<SaveFile> loaded;
  EXPECT_EQ(SaveFile::TryLoad(path, loaded, fs), SaveError::None);
  EXPECT_EQ(LevelOf(loaded), 3);

  // A second damaged generation gets its own name; later good saves set nothing aside.
  memory.PutFile(path, garbage);
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::Unknown);
  EXPECT_EQ(SaveFile::New(path, fs)->Save(), SaveError::None);
  EXPECT_TRUE(memory.FileExists(path + "_damaged2"));
  EXPECT_EQ(loaded->Save(), SaveError::None);
  EXPECT_EQ(memory.List("/data/pkg"),
            (std::vector<std::string>{"progress.dat", "progress.dat_damaged", "progress.dat_damaged2"}));
}

// The owner starts over after every failed load; its next save must not cost the last good
// content that the load could not use.
TEST_F(SaveFileTest, StartingOverAfterAFailedLoadKeepsEveryEarlierSave) {
  const std::vector<uint8_t> garbage{0x7B, 0x01, 0x24, 0x01, 0x76, 0x78};
  struct Case {
    const char* name;
    std::optional<std::vector<uint8_t>> file, backup;
    std::optional<FileOp> failsOnce;  // an I/O error while loading
    std::vector<std::pair<std::string, std::vector<uint8_t>>> keptAside;
  };
  const Case cases[] = {
      // A save stopped between its renames, and the load's recovery rename failed once.
      {"unrecovered backup", std::nullopt, BytesOf(1), FileOp::Rename, {{"_back_damaged", BytesOf(1)}}},
      // A damaged file beside an older backup: both are kept, each under its own name.
      {"damaged file and backup", garbage, BytesOf(1), std::nullopt,
       {{"_damaged", garbage}, {"_back_damaged", BytesOf(1)}}},
      // A good file that could not be read this time is kept too.
      {"unreadable file", BytesOf(1), std::nullopt, FileOp::OpenRead, {{"_damaged", BytesOf(1)}}},
  };
  for (const Case& c : cases) {
    host::MemoryFileSystem disk;
    host::FaultyFileSystem failing(disk);
    if (c.file) disk.PutFile(path, *c.file);
    if (c.backup) disk.PutFile(path + "_back", *c.backup);
    if (c.failsOnce) failing.Plan().FailNth(*c.failsOnce, 1, FaultKind::IoError);
    std::shared_ptr<SaveFile> file;
    ASSERT_NE(SaveFile::TryLoad(path, file, &failing), SaveError::None) << c.name;
    file = SaveFile::New(path, &failing);
    file->Root()->Set("Level", 5);
    file->Root()->Set("Name", "Zed");
    ASSERT_EQ(file->Save(), SaveError::None) << c.name;
    EXPECT_EQ(disk.FileBytes(path), BytesOf(5)) << c.name;
    EXPECT_FALSE(disk.FileExists(path + "_back")) << c.name;
    for (const auto& [suffix, bytes] : c.keptAside) {
      EXPECT_EQ(disk.FileBytes(path + suffix), bytes) << c.name << suffix;
      EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "set aside as " + path + suffix)) << c.name << suffix;
    }
    EXPECT_EQ(disk.List("/data/pkg").size(), 1 + c.keptAside.size()) << c.name;
  }
}

TEST_F(SaveFileTest, SaveFilesOnDifferentFileSystemsShareNoState) {
  host::MemoryFileSystem other;
  other.PutFile(path, BytesOf(1));
  memory.PutFile(path, std::vector<uint8_t>{0x7B, 0x01, 0x24, 0x01, 0x76, 0x78});
  std::shared_ptr<SaveFile> damaged, good;
  ASSERT_EQ(SaveFile::TryLoad(path, damaged, fs), SaveError::Unknown);
  ASSERT_EQ(SaveFile::TryLoad(path, good, &other), SaveError::None);
  EXPECT_EQ(good->Save(), SaveError::None);
  EXPECT_EQ(other.List("/data/pkg"), std::vector<std::string>{"progress.dat"});
  EXPECT_FALSE(memory.FileExists(path + "_damaged"));
}

TEST_F(SaveFileTest, TheLoggedFailureOfADamagedFileIsPrintable) {
  // Records whose type byte is a control character or no UTF-8 at all.
  const struct {
    std::vector<uint8_t> bytes;
    const char* logged;
  } cases[] = {
      {{0x7B, 0x01, 0x24, 0x01, 0x76, 0x0A}, "Unknown type (\\n) encountered."},
      {{0x7B, 0x01, 0x24, 0x01, 0x76, 0xFF}, "Unknown type (\\xFF) encountered."},
  };
  for (const auto& c : cases) {
    memory.PutFile(path, c.bytes);
    log.Clear();
    std::shared_ptr<SaveFile> file;
    EXPECT_NE(SaveFile::TryLoad(path, file, fs), SaveError::None);
    const auto warnings = log.Texts(host::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find_first_of("\n\xFF"), std::string::npos) << warnings[0];
  }
}

TEST_F(SaveFileTest, FailedSerializationKeepsThePreviousFile) {
  std::shared_ptr<SaveFile> file;
  ASSERT_EQ(SaveFile::TrySave(path, Tree(1), file, fs), SaveError::None);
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
    failing.Plan().FailAlways(c.op, c.fault);
    log.Clear();
    std::shared_ptr<SaveFile> file;
    EXPECT_EQ(SaveFile::TrySave(path, c.data, file, &failing), c.expected) << c.logged;
    EXPECT_EQ(file->Error(), c.expected);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, std::string("Unable to save ") + path + ": ")) << c.logged;
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, c.logged)) << c.logged;
  }
  // Loads are classified the same way.
  faulty.Plan().Clear();
  memory.PutFile(path, BytesOf(1));
  faulty.Plan().FailAlways(FileOp::OpenRead, FaultKind::AccessDenied);
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TryLoad(path, file, fs), SaveError::CreateDirectoryUnauthorizedException);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Failed to open '/data/pkg/progress.dat' to read."));
}

TEST_F(SaveFileTest, ArgumentErrors) {
  std::shared_ptr<SaveFile> file;
  EXPECT_EQ(SaveFile::TrySave("", Tree(1), file, fs), SaveError::Unknown);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "filePath"));
  EXPECT_EQ(SaveFile::TryLoad("", file, fs), SaveError::Unknown);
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

enum class Before { Nothing, OwnSave, UnreadFile };

class SaveCrashTest : public ::testing::TestWithParam<Before> {};

TEST_P(SaveCrashTest, EveryStepOfASaveSurvivesAStopAndAPowerLoss) {
  const Before before = GetParam();
  const bool hadPrevious = before != Before::Nothing;
  const std::string path = "/data/pkg/progress.dat";
  auto tree = [](int32_t level) {
    SaveObject o;
    o.Set("Level", level);
    o.Set("Blob", std::string(static_cast<size_t>(level) * 1000, 'b'));
    return o;
  };

  auto run = [&](int nth, uint64_t kept, int32_t& loadedLevel) {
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
    SaveError result;
    if (before == Before::OwnSave) {
      // The owner saves again through the object that wrote the file.
      file->Root()->Set("Level", 2);
      file->Root()->Set("Blob", std::string(2000, 'b'));
      result = file->Save();
    } else {
      // A new object over a file it never read: the earlier file is set aside, not deleted.
      result = SaveFile::TrySave(path, tree(2), file);
    }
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

INSTANTIATE_TEST_SUITE_P(StartingState, SaveCrashTest,
                         ::testing::Values(Before::Nothing, Before::OwnSave, Before::UnreadFile),
                         [](const auto& info) {
                           switch (info.param) {
                             case Before::Nothing: return "FirstSave";
                             case Before::OwnSave: return "OverOwnSave";
                             default: return "OverUnreadFile";
                           }
                         });

}  // namespace
}  // namespace fernwake::persistence

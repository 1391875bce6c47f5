/*
 * Drives Storage through save, reload and prune cycles against an in-memory file system and checks
 * which numbered file ends up there, what the tree holds and what is logged. The tests move the
 * clock by hand, because the distance from the creation stamp decides whether a save rewrites the
 * current file or starts the next number. Files, preferences and clock outlive the storages opened
 * on them, so opening another one stands for a restart. Faults come from a FaultyFileSystem around
 * the same memory, and the result can then be read without them. Further tests cover tree copies,
 * version comparison, error classes and folder paths.
 */
#include "persistence/storage/storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/values/base64.h"
#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/chunked_copy.h"
#include "persistence/storage/storage_dictionary.h"
#include "storage_fixture.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using host::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counted in the same ticks as the fixture's `now`, so it can be added to the clock directly.
constexpr int64_t kDay = Storage::TimestampGranularity;
const std::string kFolder = "/data/FERNStorage";

std::string FileIn(const std::string& name) { return kFolder + "/" + name; }

// The clock handed to a storage reads `now` through a pointer to this fixture. Moving the clock is
// therefore seen by a storage that is already open, and the fixture must stay in place for as long
// as its storages live.
struct StorageFixture : StorageFixtureBase {
  // A null `fs` means the fixture's own memory. A test passes a faulty wrapper around that memory
  // when the storage should meet errors while the test still reads the files directly.
  std::unique_ptr<Storage> Open(host::FileSystem* fs = nullptr) {
    return std::make_unique<Storage>(kFolder, Clock(), fs ? fs : &files, &prefs);
  }
  // Data1 holds day "one", Data2 (a day later) day "two".
  void SaveOnTwoDays() {
    auto s = Open();
    s->Root()->insert_or_assign("day", SaveValue("one"));
    // A failed ASSERT leaves only this helper, not the test, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(s->Save());
    now += kDay;
    s->Root()->insert_or_assign("day", SaveValue("two"));
    ASSERT_TRUE(s->Save());
  }
  // Keeps the order of ListSaveFiles, lowest number first, so ElementsAre checks order as well as
  // presence. The + 1 skips the slash: "/data/FERNStorage/Data2" becomes "Data2".
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const std::string& p : Storage::ListSaveFiles(kFolder, &files)) out.push_back(p.substr(kFolder.size() + 1));
    return out;
  }
};

void Put(Storage& s, const std::string& key, const std::string& value) {
  s.Root()->insert_or_assign(key, SaveValue(value));
}

// A missing key and a value of another kind come back as different marker texts, so a failed
// comparison prints which of the two happened.
std::string Get(const Storage& s, const std::string& key) {
  auto it = s.Root()->find(key);
  if (it == s.Root()->end()) return "<missing>";
  auto v = it->second.If<std::string>();
  return v ? *v : "<not text>";
}

TEST(Storage, NewFolderStartsEmptyAndFirstSaveIsData1WithItsHash) {
  StorageFixture fx;
  auto s = fx.Open();
  EXPECT_TRUE(s->Root()->empty());
  // No file was loaded, so there is nothing to compare a hash with.
  EXPECT_EQ(s->GetHashState(), HashState::NotGenerated);

  Put(*s, "k", "v");
  ASSERT_TRUE(s->Save());
  EXPECT_THAT(fx.Names(), ElementsAre("Data1"));
  EXPECT_EQ(s->Version(), 1);
  EXPECT_EQ(s->CreationTimestamp().Ticks(), fx.now);
  EXPECT_EQ(s->UpdateTimestamp().Ticks(), fx.now);
  auto bytes = fx.files.FileBytes(FileIn("Data1"));
  ASSERT_TRUE(bytes);
  // The hash covers the bytes exactly as they lie in the file and is kept outside it, in the
  // preferences under "Storage_" plus the file name. The reopened storage below compares against
  // this entry.
  EXPECT_EQ(fx.prefs.GetString("Storage_Data1"), Storage::CreateFileHash(*bytes));
  EXPECT_FALSE(fx.files.FileExists(FileIn("tmp_Data1")));

  // The stamps are plain UTC ticks stored as longs in the root.
  auto stored = SaveGameSerialization::FromBytes(*bytes);
  // The stamp must be held as a 64-bit value: for any other kind `If<int64_t>` gives nothing to
  // dereference.
  EXPECT_EQ(*stored->at("~Version~").If<int64_t>(), 1);
  EXPECT_EQ(*stored->at("~Creation~").If<int64_t>(), fx.now);

  auto again = fx.Open();
  EXPECT_EQ(Get(*again, "k"), "v");
  EXPECT_EQ(again->GetHashState(), HashState::Match);
}

// Offsets count from the first save. At kDay - 1 the file is still version 1; at kDay version 2
// starts and takes that moment as its own creation stamp. One and a half days is then only half a
// day away, so it stays 2. The last step returns to offset 0, a full day before the stamp of
// version 2, and because distance counts in both directions version 3 starts.
TEST(Storage, ANewVersionStartsOnlyADayAwayFromTheCreationStamp) {
  StorageFixture fx;
  auto s = fx.Open();
  const int64_t start = fx.now;
  struct Step {
    int64_t offset;
    int64_t version;
  } steps[] = {
      {0, 1},
      {kDay - 1, 1},          // still the same file
      {kDay, 2},              // a day after the first creation
      {kDay + kDay / 2, 2},
      {kDay - kDay, 3},       // the clock turned back a day
  };
  for (const Step& step : steps) {
    fx.now = start + step.offset;
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(s->Version(), step.version) << step.offset;
  }
  EXPECT_THAT(fx.Names(), ElementsAre("Data1", "Data2", "Data3"));
}

TEST(Storage, KeepsFourteenVersionsAndDropsThePrunedHashes) {
  StorageFixture fx;
  auto s = fx.Open();
  for (int day = 0; day < 14; ++day) {
    // The clock moves before each save, so each of the fourteen passes is a full day after the
    // last and writes a file of its own, Data1 to Data14.
    fx.now += kDay;
    ASSERT_TRUE(s->Save());
  }
  EXPECT_EQ(fx.Names().size(), 14u);
  // Fourteen files are within the limit, so the oldest and its hash are still there. The fifteenth
  // save is the first that has to drop one.
  EXPECT_TRUE(fx.prefs.HasKey("Storage_Data1"));
  fx.now += kDay;
  ASSERT_TRUE(s->Save());
  auto names = fx.Names();
  ASSERT_EQ(names.size(), 14u);
  EXPECT_EQ(names.front(), "Data2");
  EXPECT_EQ(names.back(), "Data15");
  // The hash goes with its file; otherwise the preferences would gather entries for files that are
  // gone.
  EXPECT_FALSE(fx.prefs.HasKey("Storage_Data1"));
  // Rewriting the current version deletes nothing.
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(fx.Names().size(), 14u);
}

TEST(Storage, PruningNeverDeletesTheLoadedSaveBeforeANewOneIsWritten) {
  // Fourteen versions of which only the oldest can be read.
  StorageFixture fx;
  {
    auto s = fx.Open();
    Put(*s, "state", "good");
    for (int day = 0; day < 14; ++day) {
      ASSERT_TRUE(s->Save());
      fx.now += kDay;
    }
  }
  // The reader knows no such tag, so each of the thirteen overwritten files fails to load and
  // opening has to walk back from Data14 to Data1.
  const std::vector<uint8_t> damaged{'Z'};
  for (int v = 2; v <= 14; ++v) fx.files.PutFile(FileIn("Data" + std::to_string(v)), damaged);
  host::LogCapture quiet;
  {
    host::FaultyFileSystem faulty(fx.files);
    auto s = fx.Open(&faulty);
    ASSERT_EQ(Get(*s, "state"), "good");
    ASSERT_EQ(s->Version(), 1);
    Put(*s, "state", "next");
    // Data1 is now both the loaded save and the oldest file, the first that pruning would take. If
    // it were deleted before the new file was written, this failing write would leave nothing
    // readable in the folder.
    faulty.Plan().FailAlways(host::FileOp::Write, host::FaultKind::IoError);
    EXPECT_FALSE(s->Save());
  }
  EXPECT_TRUE(fx.files.FileExists(FileIn("Data1")));
  EXPECT_EQ(Get(*fx.Open(), "state"), "good");

  // Once a save of the run is written, the old file is pruned as usual.
  auto s = fx.Open();
  Put(*s, "state", "next");
  fx.now += kDay;
  ASSERT_TRUE(s->Save());
  ASSERT_TRUE(s->Save());
  fx.now += kDay;
  ASSERT_TRUE(s->Save());
  // The test does not fix which of the three saves removes Data1, only that it is gone after them
  // and that a reload finds the new state.
  EXPECT_FALSE(fx.files.FileExists(FileIn("Data1")));
  EXPECT_EQ(Get(*fx.Open(), "state"), "next");
}

TEST(Storage, ListingSortsByNumberAndReadsBadNumbersAsZero) {
  StorageFixture fx;
  const std::vector<uint8_t> none;
  // Put in unsorted on purpose. Data2 must come before Data10, which sorting as text would
  // reverse, while "tmp_Data3" and "Other" must not be listed at all.
  for (const char* name : {"Data10", "Data2", "Dataxyz", "Data", "tmp_Data3", "Other", "Data1"})
    fx.files.PutFile(FileIn(name), none);
  host::LogCapture log;
  // "Data" and "Dataxyz" both count as version 0, in either order.
  auto names = fx.Names();
  ASSERT_EQ(names.size(), 5u);
  // Both names sort as 0, so their order between themselves is left open here.
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 2),
              ::testing::UnorderedElementsAre("Data", "Dataxyz"));
  EXPECT_THAT(std::vector<std::string>(names.begin() + 2, names.end()), ElementsAre("Data1", "Data2", "Data10"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to parse fileVersion of Dataxyz: "));
  // Exactly one error: a bare "Data" has no number to misread and counts as 0 silently, while the
  // text after "Dataxyz" is reported.
  EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Unable to parse fileVersion of Dataxyz"));
  EXPECT_TRUE(Storage::ListSaveFiles("/nowhere", &fx.files).empty());
  EXPECT_TRUE(Storage::HasStorageAt(kFolder, &fx.files));
  EXPECT_FALSE(Storage::HasStorageAt("/nowhere", &fx.files));
}

TEST(Storage, BadNewestVersionFallsBackToTheNextOlder) {
  StorageFixture fx;
  ASSERT_NO_FATAL_FAILURE(fx.SaveOnTwoDays());
  struct Case {
    const char* what;
    std::vector<uint8_t> newest;
    // A null root is read without an error but gives no tree, so it brings only the fallback
    // warning. In the other cases reading itself fails or yields something that is not a map, and
    // an error names the file too.
    bool logsError;
  } cases[] = {
      {"empty file", {}, true},
      {"truncated", {'{', 0x05, '$'}, true},
      {"not a map", {'i', 0, 0, 0, 1}, true},
      {"null root", {'n'}, false},
      {"unknown tag", {'Z'}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only Data2 is replaced, and the storages opened in this loop do not save, so Data1 and its
    // hash stay as the helper left them for each case.
    fx.files.PutFile(FileIn("Data2"), c.newest);
    host::LogCapture log;
    auto s = fx.Open();
    EXPECT_EQ(Get(*s, "day"), "one");
    EXPECT_EQ(s->Version(), 1);
    // The state belongs to the file that was really loaded, Data1, and not to the newest one,
    // whose stored hash no longer fits its bytes.
    EXPECT_EQ(s->GetHashState(), HashState::Match);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre("Failed to load file! Will try to load a backup!"));
    EXPECT_EQ(log.Contains(LogLevel::Error, "Unable to load dictionary to " + FileIn("Data2") + ": "), c.logsError);
    // A damaged file is a lost version, not a failing disk: saving goes on.
    EXPECT_FALSE(s->SavesRefused());
  }
}

TEST(Storage, NothingReadableGivesAnEmptyTree) {
  StorageFixture fx;
  fx.files.PutFile(FileIn("Data1"), std::vector<uint8_t>{'x'});
  fx.files.PutFile(FileIn("Data2"), std::vector<uint8_t>{});
  host::LogCapture log;
  auto s = fx.Open();
  EXPECT_TRUE(s->Root()->empty());
  EXPECT_EQ(s->GetHashState(), HashState::NotGenerated);
  // One warning for each file that was tried and given up, here Data2 and then Data1.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(Storage, AChangedFileIsAMismatchAndAMissingHashNotFound) {
  StorageFixture fx;
  {
    auto s = fx.Open();
    Put(*s, "k", "v");
    ASSERT_TRUE(s->Save());
  }
  auto bytes = *fx.files.FileBytes(FileIn("Data1"));
  bytes.push_back(0);  // trailing bytes are not read but are part of the file
  fx.files.PutFile(FileIn("Data1"), bytes);
  // The hash is taken over the file and not over the tree read from it, so one byte after the root
  // is enough for a mismatch.
  EXPECT_EQ(fx.Open()->GetHashState(), HashState::Mismatch);
  fx.prefs.DeleteKey("Storage_Data1");
  // With the preference entry gone there is nothing to compare with. That is kept apart from
  // Mismatch, and from NotGenerated, the state when no file was loaded.
  EXPECT_EQ(fx.Open()->GetHashState(), HashState::NotFound);
}

TEST(Storage, AnUnreadableDiskAtStartUpSuspendsSaving) {
  StorageFixture fx;
  ASSERT_NO_FATAL_FAILURE(fx.SaveOnTwoDays());
  const auto newest = *fx.files.FileBytes(FileIn("Data2"));
  host::FaultyFileSystem faulty(fx.files);
  // Here the disk fails, not the contents: Data2 is intact but cannot be opened this once. The
  // storage falls back to version 1, and a save from there could write over newer progress in
  // Data2. That is why saving is refused for the whole run.
  faulty.Plan().FailNth(host::FileOp::OpenRead, 1, host::FaultKind::IoError, FileIn("Data2"));
  host::LogCapture log;
  auto s = fx.Open(&faulty);
  EXPECT_EQ(Get(*s, "day"), "one");  // the older version still loads
  EXPECT_TRUE(s->SavesRefused());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Saving is suspended for this run"));
  fx.now += kDay;
  // The single fault is already used up, so the refusal comes from what the storage remembers of
  // its start, not from a second disk error.
  EXPECT_FALSE(s->Save());
  EXPECT_EQ(s->GetStorageWarning(), StorageWarning::Unknown);
  EXPECT_EQ(*fx.files.FileBytes(FileIn("Data2")), newest);
  EXPECT_THAT(fx.Names(), ElementsAre("Data1", "Data2"));
}

// The warning depends on the operation as well as the fault: a full disk gives DiskFull while
// writing but Unknown on rename. The log level follows the fault alone, Warning for a full disk
// and Error for the rest.
TEST(Storage, FailuresAreClassifiedAndNeverReadAsSuccess) {
  struct Case {
    const char* what;
    host::FileOp op;
    host::FaultKind kind;
    StorageWarning warning;
    LogLevel level;
  } cases[] = {
      {"full disk while writing", host::FileOp::Write, host::FaultKind::DiskFull, StorageWarning::DiskFull,
       LogLevel::Warning},
      {"denied folder", host::FileOp::CreateDirectory, host::FaultKind::AccessDenied,
       StorageWarning::CreateDirectoryUnauthorizedException, LogLevel::Error},
      {"I/O error while writing", host::FileOp::Write, host::FaultKind::IoError, StorageWarning::Unknown,
       LogLevel::Error},
      {"I/O error while flushing", host::FileOp::SyncFile, host::FaultKind::IoError, StorageWarning::Unknown,
       LogLevel::Error},
      {"full disk on rename", host::FileOp::Rename, host::FaultKind::DiskFull, StorageWarning::Unknown,
       LogLevel::Warning},
      {"denied rename", host::FileOp::Rename, host::FaultKind::AccessDenied, StorageWarning::Unknown,
       LogLevel::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StorageFixture fx;
    host::FaultyFileSystem faulty(fx.files);
    auto s = fx.Open(&faulty);
    // Set only after opening, so loading does not meet the fault. A fault during loading would
    // suspend saving and hide the failure this case is about.
    faulty.Plan().FailAlways(c.op, c.kind);
    host::LogCapture log;
    EXPECT_FALSE(s->Save());
    EXPECT_EQ(s->GetStorageWarning(), c.warning);
    EXPECT_TRUE(log.Contains(c.level, "Unable to save dictionary to " + FileIn("Data1") + ": "));
    EXPECT_FALSE(fx.files.FileExists(FileIn("Data1")));
    // A later successful save leaves the warning as it was.
    faulty.Plan().Clear();
    // Unlike a read error at start-up, a failed save does not suspend the storage: the same object
    // can save once the fault is gone.
    EXPECT_TRUE(s->Save());
    EXPECT_EQ(s->GetStorageWarning(), c.warning);
  }
}

TEST(Storage, AStampOfAnotherKindFailsTheSaveWithoutThrowingOrTouchingFiles) {
  struct Case {
    std::string_view key;
    SaveValue value;
  } cases[] = {
      {Storage::VersionKey, SaveValue(int32_t{1})},
      {Storage::CreationTimestampKey, SaveValue(std::string("yesterday"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    StorageFixture fx;
    auto s = fx.Open();
    Put(*s, "state", "good");
    ASSERT_TRUE(s->Save());
    const auto before = fx.files.ReadAllBytes(FileIn("Data1"));
    // A tree from elsewhere that holds the stamp as another kind.
    s->Root()->insert_or_assign(std::string(c.key), c.value);
    Put(*s, "state", "next");
    // A full day on, a new version would be due, so a save that carried on despite the bad stamp
    // would show up as a Data2.
    fx.now += kDay;
    host::LogCapture log;
    // Starts as true so that a save which throws, and so assigns nothing, also fails the check
    // after it.
    bool saved = true;
    EXPECT_NO_THROW(saved = s->Save());
    EXPECT_FALSE(saved);
    EXPECT_EQ(s->GetStorageWarning(), StorageWarning::Unknown);
    // The message names the folder, not Data1 as for the disk faults above: the stamps are needed
    // before the target file is settled.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to save dictionary to " + kFolder + ": "));
    EXPECT_THAT(fx.Names(), ElementsAre("Data1"));
    EXPECT_EQ(fx.files.ReadAllBytes(FileIn("Data1")), before);
  }
}

TEST(Storage, WithoutAFolderNothingTouchesDisk) {
  host::MemoryFileSystem memory;
  host::FaultyFileSystem faulty(memory);
  Storage s(std::nullopt, {}, &faulty);
  EXPECT_TRUE(s.Root()->empty());
  s.Root()->insert_or_assign("k", SaveValue(true));
  EXPECT_FALSE(s.Save());
  // The plan has counted since before the storage was built, so this covers opening as well as
  // saving.
  EXPECT_EQ(faulty.Plan().Operations(), 0);
  // Having nowhere to save is not a disk failure. False from Save alone therefore does not mean
  // there is a warning to show.
  EXPECT_EQ(s.GetStorageWarning(), StorageWarning::None);
}

TEST(Storage, GetDictionaryAttachesChildMapsButNotForAnEmptyKey) {
  StorageFixture fx;
  auto s = fx.Open();
  // An empty key gives a usable map that hangs on nothing, so whatever is written to it is not
  // part of a save.
  auto detached = s->GetDictionary("");
  EXPECT_TRUE(s->Root()->empty());
  auto child = s->GetDictionary("Child");
  EXPECT_EQ(s->GetDictionary("Child"), child);
  s->Root()->insert_or_assign("Odd", SaveValue(int32_t{3}));
  host::LogCapture log;
  // The number stored under "Odd" is lost: a new map takes its place in the root, and the error
  // log names the key.
  auto replaced = s->GetDictionary("Odd");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Odd"));
  EXPECT_EQ(s->Root()->at("Odd").AsMap(), replaced.get());
}

TEST(Storage, NewGameDeletesTheFilesButKeepsTheTree) {
  StorageFixture fx;
  auto s = fx.Open();
  Put(*s, "k", "v");
  ASSERT_TRUE(s->Save());
  int raised = 0;
  s->NewGameEvent.Subscribe([&] { ++raised; });
  s->NewGame();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(fx.Names().empty());
  // Only the files go. The old entries are still in memory and would be written again by the next
  // save unless the tree is changed first.
  EXPECT_EQ(Get(*s, "k"), "v");
}

TEST(Storage, TextFormAndDeepCopies) {
  auto tree = std::make_shared<SaveMap>();
  auto list = std::make_shared<SaveList>();
  auto inner = std::make_shared<SaveMap>();
  inner->insert_or_assign("n", SaveValue(int32_t{1}));
  list->items = {SaveValue(inner), SaveValue(), SaveValue("s")};
  tree->insert_or_assign("list", SaveValue(list));
  tree->insert_or_assign("array", SaveValue(std::make_shared<SaveArray>(SaveArray{{SaveValue(2.5)}})));

  const std::string text = Storage::DictToString(*tree);
  EXPECT_EQ(text, foundation::Base64Encode(SaveGameSerialization::ToBytes(*tree)));
  auto back = Storage::StringToDict(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(SaveValue(back), SaveValue(tree));
  // Null is reserved for a null root; text that cannot be decoded and roots of another kind throw
  // instead. Callers have to handle both outcomes.
  EXPECT_EQ(Storage::StringToDict("bg=="), nullptr);  // a null root
  EXPECT_ANY_THROW(Storage::StringToDict("not base64!"));
  EXPECT_ANY_THROW(Storage::StringToDict("aQAAAAE="));  // an int root is no tree

  SaveValue copy = Storage::CloneObject(SaveValue(tree));
  EXPECT_EQ(copy, SaveValue(tree));
  SaveMap* copied = copy.AsMap();
  // Equality compares contents and would also hold for a copy that shares its children, so the
  // pointers are checked at each level.
  EXPECT_NE(copied, tree.get());
  EXPECT_NE(copied->at("list").AsList(), list.get());
  EXPECT_NE(copied->at("list").AsList()->items[0].AsMap(), inner.get());
  EXPECT_NE(copied->at("array").AsArray(), tree->at("array").AsArray());
}

// A copy's entries are appended as they come: a map large enough to be indexed must still find
// every key, keep the source's order, and grow and change apart from its source; a copy carved from
// a builder's chunks stays whole after the builder has gone.
TEST(Storage, DeepCopyOfALargeMapKeepsOrderAndLookups) {
  for (const bool chunked : {false, true}) {
    // Sizes at the index threshold and just past it are both tried. The list and the array added
    // below come on top, so a size of 1 gives a map of three entries.
    for (const size_t size : {size_t{1}, SaveMap::kIndexThreshold, SaveMap::kIndexThreshold + 1, size_t{40}}) {
      SCOPED_TRACE(::testing::Message() << (chunked ? "chunked, " : "") << size << " entries");
      auto source = std::make_shared<SaveMap>();
      // Keys out of any sorted order, some longer than a short text; lists and arrays inside.
      for (size_t i = 0; i < size; ++i)
        source->insert_or_assign((i % 2 ? "odd-" : "a-rather-long-even-key-") + std::to_string(size - i),
                                 SaveValue(static_cast<int32_t>(i)));
      auto list = std::make_shared<SaveList>();
      list->items = {SaveValue(std::make_shared<SaveMap>(SaveMap{{"n", SaveValue(int32_t{7})}})), SaveValue("s")};
      source->insert_or_assign("list", SaveValue(list));
      source->insert_or_assign("array", SaveValue(std::make_shared<SaveArray>(SaveArray{{SaveValue(2.5)}})));
      SaveValue copy;
      if (chunked) {
        save_detail::TreeBuilder builder;
        copy = CloneObject(SaveValue(source), builder);
      } else {
        copy = Storage::CloneObject(SaveValue(source));
      }
      EXPECT_EQ(copy, SaveValue(source));
      SaveMap& copied = *copy.AsMap();
      ASSERT_EQ(copied.size(), source->size());
      // Walks by position and by key, since order and lookup could break independently of each
      // other in a copy.
      for (size_t i = 0; i < source->size(); ++i) {
        const auto& [key, value] = *source->nth(i);
        EXPECT_EQ(copied.nth(i)->first, key);
        ASSERT_TRUE(copied.contains(key)) << key;
        EXPECT_EQ(copied.at(key), value) << key;
      }
      EXPECT_NE(copied.at("list").AsList(), list.get());
      EXPECT_NE(copied.at("list").AsList()->items[0].AsMap(), list->items[0].AsMap());
      copied.insert_or_assign("added", SaveValue(true));
      copied.at(source->front().first) = SaveValue("changed");
      copied.at("list").AsList()->items.push_back(SaveValue(int32_t{3}));
      EXPECT_TRUE(copied.contains("added"));
      // The last key, "array", must still be found after the copy has grown by one entry.
      EXPECT_EQ(copied.at(source->back().first), source->back().second);
      EXPECT_FALSE(source->contains("added"));
      // The first key was stored with i = 0, so a 0 here shows that "changed" reached the copy
      // only.
      EXPECT_EQ(source->front().second, SaveValue(int32_t{0}));
      EXPECT_EQ(list->items.size(), 2u);
    }
  }
}

// The wanted version is 2.3.4 with a fourth number of 2. Earlier parts decide first and compare as
// numbers, so 2.3.5 and 10.0.0 pass and 2.3.3 fails. At 2.3.4 the number after the letter or dash
// decides: none and p1 are too low, f2 is just enough, -3 is above. Text without three numbers,
// such as "garbage" or "2.3", counts as new enough.
TEST(Storage, EngineVersionComparison) {
  struct Case {
    const char* version;
    bool atLeast;
  } cases[] = {
      {"2.3.4", false},  {"2.3.5", true},  {"2.3.3", false}, {"2.4.0", true},    {"1.9.9", false},  {"2.3.4f2", true},
      {"2.3.4p1", false}, {"2.3.4-3", true}, {"garbage", true}, {"2.3", true},    {"10.0.0", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Storage::EngineVersionIsAtLeast(c.version, 2, 3, 4, 2), c.atLeast) << c.version;
  EXPECT_EQ(Storage::GetTypeFullName("A.B, Assembly, Version=1"), "A.B");
  EXPECT_EQ(Storage::GetTypeFullName("Plain"), "Plain");
}

TEST(Storage, FailureClassification) {
  const host::FileSystemError full(host::FileErrorKind::DiskFull, "/x");
  const host::FileSystemError denied(host::FileErrorKind::AccessDenied, "/x");
  const host::FileSystemError io(host::FileErrorKind::Io, "/x");
  const std::runtime_error plain("something else");
  EXPECT_TRUE(Storage::IsDiskFullException(&full));
  EXPECT_FALSE(Storage::IsDiskFullException(nullptr));
  EXPECT_EQ(Storage::GetStorageWarning(&full), StorageWarning::DiskFull);
  // The classifier sees the error but not the operation, so denied access gives the folder warning
  // here, although a denied rename during a save ends as Unknown.
  EXPECT_EQ(Storage::GetStorageWarning(&denied), StorageWarning::CreateDirectoryUnauthorizedException);
  EXPECT_EQ(Storage::GetStorageWarning(&io), StorageWarning::Unknown);
  EXPECT_EQ(Storage::GetStorageWarning(&plain), StorageWarning::Unknown);
  try {
    try {
      throw full;
    } catch (...) {
      // The outer error says nothing about the disk; the full disk is found only by following the
      // nested exception.
      std::throw_with_nested(std::runtime_error("wrapped"));
    }
  } catch (const std::exception& e) {
    EXPECT_TRUE(Storage::IsDiskFullException(&e));
  }
}

// The player text matters only for some lifecycles: Zodurod and Purchases ignore it. A value
// outside the enum is treated as Game, and Session has no path, which fits a Storage opened
// without a folder. In "../x" the dots and the slash are percent-encoded, so it stays a single
// folder name.
TEST(Lifecycles, FoldersPerLifecycle) {
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Zodurod, "x"), "/p/Storage");
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Player, "Player"), "/p/Storage/Player");
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Game, "Player"), "/p/Storage/Player/Game");
  EXPECT_EQ(Lifecycles::GetPath("/p", static_cast<StorageLifecycle>(9), "a"), "/p/Storage/a/Game");
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Session, "a"), std::nullopt);
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Purchases, "a"), "/p/Storage/P");
  // A player text never leaves its folder.
  EXPECT_EQ(Lifecycles::GetPath("/p", StorageLifecycle::Player, "../x"), "/p/Storage/%2E%2E%2Fx");
}

// The last good save survives a failure of any single file operation, and a power loss at any
// point of a save, both when a save rewrites today's file and when it starts a new version.
struct Outcome {
  bool saved = false;
  // Counts opening and saving together. A value below n means the planned fault was not reached.
  int operations = 0;
  // Folder entry changes that a power loss could still undo after the save; a crash may keep any
  // number from 0 up to this.
  size_t pending = 0;
  std::string state;
};

// Builds everything anew, so equal arguments give equal runs. The caller relies on this when it
// takes `pending` from a run without a crash and repeats that run once for each possible crash.
// With `crashKeeping` unset no crash is simulated.
Outcome RunWithFault(int64_t laterBy, int n, bool halt, std::optional<size_t> crashKeeping) {
  StorageFixture fx;
  {
    auto good = fx.Open();
    Put(*good, "state", "good");
    EXPECT_TRUE(good->Save());
  }
  fx.now += laterBy;
  Outcome out;
  host::FaultyFileSystem faulty(fx.files);
  // Planned before opening, so n = 1 hits the first operation of loading, and larger values move
  // on into the save.
  faulty.Plan().FailNthOperation(n, host::FaultKind::IoError, halt);
  host::LogCapture quiet;
  {
    auto s = fx.Open(&faulty);
    Put(*s, "state", "next");
    out.saved = s->Save();
  }
  out.operations = faulty.Plan().Operations();
  out.pending = fx.files.PendingEntryChanges();
  if (crashKeeping) fx.files.SimulateCrash(*crashKeeping);
  // Reads the bare memory without the faulty layer, so `state` is what a later start would find on
  // disk.
  Storage reloaded(kFolder, fx.Clock(), &fx.files, &fx.prefs);
  out.state = Get(reloaded, "state");
  return out;
}

TEST(Storage, NoFaultOrCrashLosesTheLastGoodSave) {
  // One tick later the save rewrites Data1; a day later it starts Data2 and leaves Data1 in place.
  for (int64_t laterBy : {int64_t{1}, kDay}) {
    for (bool halt : {false, true}) {
      bool pastTheEnd = false;
      // n grows until a run finishes in fewer than n operations, which means that each operation
      // has had its turn to fail. The bound of 100 only stops a runaway loop, and the check after
      // the loop fails if it is reached first.
      for (int n = 1; !pastTheEnd && n < 100; ++n) {
        const std::string where = "later by " + std::to_string(laterBy) + (halt ? ", halted" : ", one fault") +
                                  " at operation " + std::to_string(n);
        const Outcome plain = RunWithFault(laterBy, n, halt, std::nullopt);
        pastTheEnd = plain.operations < n;
        // The first operation belongs to opening. A storage that could not read its folder must
        // refuse to save, not report success.
        if (n == 1) {
          EXPECT_FALSE(plain.saved) << where;
        }
        // After a failed save either state is acceptable. Losing data would show as "<missing>".
        EXPECT_TRUE(plain.state == "good" || plain.state == "next") << where << ": " << plain.state;
        if (plain.saved) {
          EXPECT_EQ(plain.state, "next") << where;
        }
        if (pastTheEnd) {
          EXPECT_TRUE(plain.saved) << where;
        }
        // Runs from keeping none of the open changes to keeping all of them, so both ends are
        // included.
        for (size_t kept = 0; kept <= plain.pending; ++kept) {
          const Outcome crashed = RunWithFault(laterBy, n, halt, kept);
          EXPECT_TRUE(crashed.state == "good" || crashed.state == "next")
              << where << ", crash keeping " << kept << ": " << crashed.state;
          // A save reported as done is on disk, whatever the crash keeps.
          if (crashed.saved) {
            EXPECT_EQ(crashed.state, "next") << where << ", crash keeping " << kept;
          }
        }
      }
      EXPECT_TRUE(pastTheEnd);
    }
  }
}

}  // namespace
}  // namespace fernwake::persistence
